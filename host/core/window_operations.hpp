#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/platform.hpp"

namespace vellix::core {

// One offered operation of the window module's "manage": an action answering null or a query
// answering its value as JSON. Runs on the main thread.
using WindowOperation = nlohmann::json (*)(platform::Window&);

// The offered operation of that name, or nullptr for every other name (all of which are refused).
WindowOperation find_window_operation(std::string_view type);

}  // namespace vellix::core
