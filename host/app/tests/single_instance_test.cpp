// Later starts on the same data folder, over the real channel: a file handed over is offered and
// announced once the window is in front; a request the running program cannot trust changes
// nothing.
#include "app/single_instance.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "core/tests/core_fakes.hpp"
#include "tests/support/temp_dir.hpp"

namespace vellix::app {
namespace {

using namespace std::chrono_literals;

class LaterStarts : public ::testing::Test {
 protected:
  LaterStarts() : window(windows.add("main")) {}

  std::vector<std::string> offers() {
    std::lock_guard lock(mutex);
    return offered;
  }

  test_support::TempDir folder;
  core::testing::FakeWindows windows;
  core::testing::FakeWindow& window;
  core::testing::FakeMainThread main_thread;
  std::mutex mutex;
  std::vector<std::string> offered;
  int announced = 0;
  std::unique_ptr<instance::Listener> listener = serve_later_starts(
      folder.path(), main_thread, windows, "main",
      [this](const std::string& path) {
        std::lock_guard lock(mutex);
        offered.push_back(path);
      },
      [this] { ++announced; });
};

TEST_F(LaterStarts, AHandedFileIsOfferedThenAnnouncedWithTheWindowInFront) {
  ASSERT_NE(listener, nullptr);
  const std::string file = "/home/me/Résumé notes.vellix";
  EXPECT_EQ(hand_over_to_running_program(folder.path(), file), 0);
  EXPECT_EQ(offers(), std::vector<std::string>{file});
  EXPECT_EQ(announced, 0);  // the announcement waits for the main thread
  main_thread.run_pending();
  EXPECT_EQ(window.calls, (std::vector<std::string>{"unminimize", "show"}));
  EXPECT_EQ(announced, 1);

  // A start without a file only brings the window to the front.
  window.calls.clear();
  EXPECT_EQ(hand_over_to_running_program(folder.path(), std::nullopt), 0);
  main_thread.run_pending();
  EXPECT_EQ(window.calls, (std::vector<std::string>{"unminimize", "show"}));
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(offers().size(), 1u);
}

TEST_F(LaterStarts, ARequestThatCannotBeTrustedChangesNothing) {
  ASSERT_NE(listener, nullptr);
  constexpr auto kOpenFile = static_cast<std::uint8_t>(instance::Request::kOpenFile);
  constexpr auto kActivate = static_cast<std::uint8_t>(instance::Request::kActivate);
  const instance::Message refused[] = {
      {kOpenFile, "notes.vellix"},     {kOpenFile, ""},
      {kOpenFile, "/tmp/\xff.vellix"}, {kOpenFile, "/" + std::string(instance::kMaxPathBytes, 'n')},
      {kActivate, "/tmp/a.vellix"},    {77, "/tmp/a.vellix"},
  };
  for (const auto& message : refused) {
    SCOPED_TRACE(message.payload.substr(0, 40));
    EXPECT_NE(instance::send_to_running_program(folder.path(), message, 1s), std::nullopt);
  }
  // The sending start checks the path too, and gives up without reaching the running program.
  EXPECT_EQ(hand_over_to_running_program(folder.path(), "relative.vellix"), 1);
  EXPECT_EQ(main_thread.run_pending(), 0u);
  EXPECT_TRUE(offers().empty());
  EXPECT_TRUE(window.calls.empty());
}

}  // namespace
}  // namespace vellix::app
