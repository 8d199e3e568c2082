#pragma once

#include "bridge/script_runner.hpp"
#include "platform/platform.hpp"

namespace vellix::app {

// Runs bridge scripts in the platform's windows, always on the main thread.
class PlatformScriptRunner : public bridge::ScriptRunner {
 public:
  PlatformScriptRunner(platform::MainThread& main_thread, platform::Windows& windows)
      : main_thread_(main_thread), windows_(windows) {}

  void run_script(const std::string& window_label, std::string script) override {
    main_thread_.post([this, window_label, script = std::move(script)] {
      if (auto* window = windows_.find(window_label)) window->evaluate_script(script);
    });
  }

  void run_script_everywhere(std::string script) override {
    main_thread_.post([this, script = std::move(script)] {
      for (const auto& label : windows_.labels())
        if (auto* window = windows_.find(label)) window->evaluate_script(script);
    });
  }

 private:
  platform::MainThread& main_thread_;
  platform::Windows& windows_;
};

}  // namespace vellix::app
