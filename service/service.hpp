#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "service/reply.hpp"

namespace vellix::service {

// A host service reached by the pages as "plugin:" + name() + "|" + command.
//
// handle() is called on the main thread, in the order the messages arrived, and must not block:
// a service hands the work to its own executor (which is how a service keeps its commands in
// arrival order) and answers through `reply` exactly once, from any thread.
class Service {
 public:
  virtual ~Service() = default;

  virtual std::string name() const = 0;

  // `message` is the whole command message object; arguments are read from it by name.
  virtual void handle(const std::string& command, const nlohmann::json& message, Reply reply) = 0;

  // The event loop ended because the window closed. Called on the main thread before exit;
  // may block until the service's pending work is done.
  virtual void on_exit() {}
};

}  // namespace vellix::service
