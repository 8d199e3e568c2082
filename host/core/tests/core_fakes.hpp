#pragma once

// Fakes of the platform interface and a harness that runs core commands against them.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/core_context.hpp"
#include "core/dispatch_core.hpp"
#include "tests/support/temp_dir.hpp"

namespace vellix::core::testing {

// Records every action; queries answer the values set in its public fields.
class FakeWindow : public platform::Window {
 public:
  explicit FakeWindow(std::string label) : label_(std::move(label)) {}

  std::vector<std::string> calls;
  bool maximized = false;
  double scale = 1.0;
  platform::Position inner_pos{}, outer_pos{};
  platform::Size inner{}, outer{};
  std::optional<platform::Monitor> current, primary;
  std::vector<platform::Monitor> monitors;
  std::string colour_theme = "light";

  std::optional<platform::OpenDialogOptions> open_options;
  std::optional<platform::SaveDialogOptions> save_options;
  std::function<void(std::optional<std::vector<std::string>>)> open_done;
  std::function<void(std::optional<platform::SavePick>)> save_done;
  int save_dialogs_shown = 0;

  std::string label() const override { return label_; }
  void minimize() override { calls.emplace_back("minimize"); }
  void unminimize() override { calls.emplace_back("unminimize"); }
  void maximize() override {
    calls.emplace_back("maximize");
    maximized = true;
  }
  void unmaximize() override {
    calls.emplace_back("unmaximize");
    maximized = false;
  }
  void toggle_maximize() override {
    calls.emplace_back("toggle_maximize");
    maximized = !maximized;
  }
  void show() override { calls.emplace_back("show"); }
  void hide() override { calls.emplace_back("hide"); }
  void close() override { calls.emplace_back("close"); }
  void set_focus() override { calls.emplace_back("set_focus"); }
  void center() override { calls.emplace_back("center"); }
  void start_dragging() override { calls.emplace_back("start_dragging"); }
  void print() override { calls.emplace_back("print"); }

  double scale_factor() const override { return scale; }
  platform::Position inner_position() const override { return inner_pos; }
  platform::Position outer_position() const override { return outer_pos; }
  platform::Size inner_size() const override { return inner; }
  platform::Size outer_size() const override { return outer; }
  bool is_fullscreen() const override { return false; }
  bool is_maximized() const override { return maximized; }
  bool is_decorated() const override { return false; }
  bool is_resizable() const override { return true; }
  bool is_visible() const override { return true; }
  std::optional<platform::Monitor> current_monitor() const override { return current; }
  std::optional<platform::Monitor> primary_monitor() const override { return primary; }
  std::vector<platform::Monitor> available_monitors() const override { return monitors; }
  std::string theme() const override { return colour_theme; }

  void open_dialog(const platform::OpenDialogOptions& options,
                   std::function<void(std::optional<std::vector<std::string>>)> done) override {
    open_options = options;
    open_done = std::move(done);
  }
  void save_dialog(const platform::SaveDialogOptions& options,
                   std::function<void(std::optional<platform::SavePick>)> done) override {
    ++save_dialogs_shown;
    save_options = options;
    save_done = std::move(done);
  }
  void evaluate_script(const std::string& script) override { calls.push_back("eval " + script); }

 private:
  std::string label_;
};

class FakeWindows : public platform::Windows {
 public:
  FakeWindow& add(const std::string& label) {
    return *windows_.emplace(label, std::make_unique<FakeWindow>(label)).first->second;
  }
  platform::Window* find(const std::string& label) override {
    const auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : it->second.get();
  }
  std::vector<std::string> labels() const override {
    std::vector<std::string> out;
    for (const auto& [label, w] : windows_) out.push_back(label);
    return out;
  }

 private:
  std::map<std::string, std::unique_ptr<FakeWindow>> windows_;
};

// Queues posted tasks; the test decides when the "main loop" runs them. The thread that made it
// is its main thread.
class FakeMainThread : public platform::MainThread {
 public:
  void post(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  bool is_current() const override { return std::this_thread::get_id() == owner_; }
  std::size_t run_pending() {
    std::size_t ran = 0;
    for (;;) {
      std::function<void()> task;
      {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) return ran;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
      ++ran;
    }
  }

 private:
  const std::thread::id owner_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

// The answer a command produced, with the thread it was delivered on.
struct Answer {
  service::Outcome outcome;
  std::thread::id thread;
};

class ReplyProbe {
 public:
  // `on_answer` runs on the answering thread just before the answer is recorded: it sees the
  // state the page would see when its promise settles.
  explicit ReplyProbe(std::function<void()> on_answer = {})
      : future_(promise_->get_future().share()), on_answer_(std::move(on_answer)) {}

  service::Reply reply() {
    return service::Reply([promise = promise_, hook = on_answer_](service::Outcome o) {
      if (hook) hook();
      promise->set_value(Answer{std::move(o), std::this_thread::get_id()});
    });
  }
  bool answered() const {
    return future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }
  // Waits for the answer; a command that never answers fails the test instead of hanging it.
  Answer wait() const {
    if (future_.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << "no answer arrived";
      return Answer{service::Outcome::error("<no answer>"), {}};
    }
    return future_.get();
  }

 private:
  std::shared_ptr<std::promise<Answer>> promise_ = std::make_shared<std::promise<Answer>>();
  std::shared_future<Answer> future_;
  std::function<void()> on_answer_;
};

using test_support::read_bytes;
using test_support::TempDir;
using test_support::write_bytes;

// Everything a core command needs, with a "main" window open.
class CoreHarness : public ::testing::Test {
 protected:
  CoreHarness() : main_window(windows.add("main")) {}

  // Sends a core command as the window `sender` and runs what it posted to the main thread.
  Answer call(const std::string& module, const nlohmann::json& message,
              const std::string& sender = "main") {
    ReplyProbe probe;
    dispatch_core(module, message, sender, ctx, probe.reply());
    main_thread.run_pending();
    return probe.wait();
  }

  // As call, but expects a failure and gives its text.
  std::string error_of(const std::string& module, const nlohmann::json& message) {
    const auto answer = call(module, message);
    EXPECT_FALSE(answer.outcome.ok) << answer.outcome.value.dump();
    return answer.outcome.value.is_string() ? answer.outcome.value.get<std::string>()
                                            : answer.outcome.value.dump();
  }

  // As call, but expects success and gives the value.
  nlohmann::json value_of(const std::string& module, const nlohmann::json& message) {
    const auto answer = call(module, message);
    EXPECT_TRUE(answer.outcome.ok) << answer.outcome.value.dump();
    return answer.outcome.value;
  }

  FakeWindows windows;
  FakeWindow& main_window;
  FakeMainThread main_thread;
  FileScope scope;
  ImportOffer import_offer{scope};
  std::vector<std::pair<std::string, std::optional<std::string>>> opened;
  bool open_succeeds = true;
  std::vector<int> exit_codes;
  service::Executor workers{2};  // after what its tasks use: joined before those go
  CoreContext ctx{windows,
                  main_thread,
                  workers,
                  scope,
                  import_offer,
                  [this](const std::string& uri, const std::optional<std::string>& with) {
                    opened.emplace_back(uri, with);
                    return open_succeeds;
                  },
                  [this](int code) { exit_codes.push_back(code); },
                  "Vellix",
                  "0.1.0",
                  "vellix-host 0.1.0"};
};

}  // namespace vellix::core::testing
