#pragma once

#include <string>

namespace vellix::bridge {

// Runs scripts in the pages of open windows. Callable from any thread: scripts are queued to the
// main thread and run there in the order queued. A script for a window that has closed is
// dropped.
class ScriptRunner {
 public:
  virtual ~ScriptRunner() = default;
  virtual void run_script(const std::string& window_label, std::string script) = 0;
  // Runs the script in every open window.
  virtual void run_script_everywhere(std::string script) = 0;
};

}  // namespace vellix::bridge
