#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/core_context.hpp"
#include "service/reply.hpp"

namespace vellix::core {

// Runs one core command. Called on the main thread for every module key except "Event", which
// the bridge router answers itself. `message` is the object under "message"; `sender_label`
// names the window that sent it. Answers through `reply` exactly once, possibly later and from
// another thread; "close" and "exit" may end the process before the answer arrives.
void dispatch_core(const std::string& module, const nlohmann::json& message,
                   const std::string& sender_label, CoreContext& ctx, service::Reply reply);

}  // namespace vellix::core
