#pragma once

#include <atomic>
#include <cstddef>

#include "bridge/script_runner.hpp"
#include "platform/platform.hpp"

namespace vellix::app {

// Runs bridge scripts in the platform's windows, always on the main thread and in the order
// asked for. A script asked for on the main thread while none is waiting in the queue runs at
// once: most answers are made there, and a trip through the main loop would only delay them.
class PlatformScriptRunner : public bridge::ScriptRunner {
 public:
  PlatformScriptRunner(platform::MainThread& main_thread, platform::Windows& windows)
      : main_thread_(main_thread), windows_(windows) {}

  void run_script(const std::string& window_label, std::string script) override {
    if (can_run_now()) return run_in(window_label, script);
    queued_.fetch_add(1);
    main_thread_.post([this, window_label, script = std::move(script)] {
      queued_.fetch_sub(1);
      run_in(window_label, script);
    });
  }

  void run_script_everywhere(std::string script) override {
    if (can_run_now()) return run_everywhere(script);
    queued_.fetch_add(1);
    main_thread_.post([this, script = std::move(script)] {
      queued_.fetch_sub(1);
      run_everywhere(script);
    });
  }

 private:
  // A script queued earlier must run first; one queued later by another thread is asked for
  // after this one anyway.
  bool can_run_now() const { return main_thread_.is_current() && queued_.load() == 0; }

  void run_in(const std::string& window_label, const std::string& script) {
    if (auto* window = windows_.find(window_label)) window->evaluate_script(script);
  }

  void run_everywhere(const std::string& script) {
    for (const auto& label : windows_.labels())
      if (auto* window = windows_.find(label)) window->evaluate_script(script);
  }

  platform::MainThread& main_thread_;
  platform::Windows& windows_;
  std::atomic<std::size_t> queued_{0};  // scripts posted to the main thread and not yet run
};

}  // namespace vellix::app
