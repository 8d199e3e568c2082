#pragma once

#include <optional>
#include <string>

namespace vellix::app {

// Runs the program: start-up, the event loop, and the services' exit notification. `file` (an
// absolute path) is a collection file the user named to import: the page opens its Import dialog
// with it, or the program already running on the data folder is handed it.
// Returns the exit status; throws std::exception when start-up fails.
int run_host(const std::optional<std::string>& file);

}  // namespace vellix::app
