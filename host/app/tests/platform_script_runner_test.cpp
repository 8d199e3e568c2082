#include "app/platform_script_runner.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "core/tests/core_fakes.hpp"

namespace vellix::app {
namespace {

using core::testing::FakeMainThread;
using core::testing::FakeWindow;
using core::testing::FakeWindows;

class ScriptRunnerOrder : public ::testing::Test {
 protected:
  ScriptRunnerOrder() : main_window(windows.add("main")), other_window(windows.add("other")) {}

  enum class From { MainThread, Worker };
  enum class To { Main, Everywhere, Closed };

  void ask(From from, To to, const std::string& script) {
    auto run = [&] {
      if (to == To::Everywhere) return runner.run_script_everywhere(script);
      runner.run_script(to == To::Main ? "main" : "closed", script);
    };
    if (from == From::MainThread) return run();
    std::thread(run).join();
  }

  FakeWindows windows;
  FakeWindow& main_window;
  FakeWindow& other_window;
  FakeMainThread main_thread;
  PlatformScriptRunner runner{main_thread, windows};
};

TEST_F(ScriptRunnerOrder, ScriptsRunOnTheMainThreadInTheOrderAskedFor) {
  // Each step asks for one script (or lets the main loop run its queue), then names every
  // script the main window has run so far.
  struct Step {
    enum { Ask, Loop } action;
    From from;
    To to;
    std::string script;
    std::vector<std::string> ran;
  };
  const Step steps[] = {
      // Nothing queued: a script asked for on the main thread runs at once.
      {Step::Ask, From::MainThread, To::Main, "a", {"a"}},
      {Step::Ask, From::MainThread, To::Everywhere, "b", {"a", "b"}},
      // From another thread it waits for the main loop...
      {Step::Ask, From::Worker, To::Main, "c", {"a", "b"}},
      // ...and so does every script after it, even one asked for on the main thread.
      {Step::Ask, From::MainThread, To::Main, "d", {"a", "b"}},
      {Step::Ask, From::MainThread, To::Everywhere, "e", {"a", "b"}},
      {Step::Ask, From::Worker, To::Everywhere, "f", {"a", "b"}},
      {Step::Loop, From::MainThread, To::Main, "", {"a", "b", "c", "d", "e", "f"}},
      // The queue is empty again.
      {Step::Ask, From::MainThread, To::Main, "g", {"a", "b", "c", "d", "e", "f", "g"}},
      // A script for a window that is not open is dropped, at once or from the queue.
      {Step::Ask, From::MainThread, To::Closed, "h", {"a", "b", "c", "d", "e", "f", "g"}},
      {Step::Ask, From::Worker, To::Closed, "i", {"a", "b", "c", "d", "e", "f", "g"}},
      {Step::Ask, From::MainThread, To::Main, "j", {"a", "b", "c", "d", "e", "f", "g"}},
      {Step::Loop, From::MainThread, To::Main, "", {"a", "b", "c", "d", "e", "f", "g", "j"}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE("after " + (step.action == Step::Loop ? std::string("the loop") : step.script));
    if (step.action == Step::Ask) {
      ask(step.from, step.to, step.script);
    } else {
      main_thread.run_pending();
    }
    std::vector<std::string> expected;
    for (const auto& script : step.ran) expected.push_back("eval " + script);
    EXPECT_EQ(main_window.calls, expected);
  }
  EXPECT_EQ(other_window.calls, (std::vector<std::string>{"eval b", "eval e", "eval f"}));
  EXPECT_EQ(main_thread.run_pending(), 0u);
}

}  // namespace
}  // namespace vellix::app
