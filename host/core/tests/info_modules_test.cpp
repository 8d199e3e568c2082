// App, Process and Notification: fixed answers and the exit code.

#include "core_fakes.hpp"

namespace vellix::core::testing {
namespace {

using InfoModules = CoreHarness;

TEST_F(InfoModules, AppAnswersIdentity) {
  EXPECT_EQ(value_of("App", {{"cmd", "getAppVersion"}}), "0.1.0");
  EXPECT_EQ(value_of("App", {{"cmd", "getAppName"}}), "Vellix");
  EXPECT_EQ(value_of("App", {{"cmd", "getHostVersion"}}), "vellix-host 0.1.0");
}

// The query answers the JSON boolean false, while the request answers the string "denied", so the
// two cannot share one expected value.
TEST_F(InfoModules, NotificationsAreNeverPermitted) {
  EXPECT_EQ(value_of("Notification", {{"cmd", "isNotificationPermissionGranted"}}), false);
  EXPECT_EQ(value_of("Notification", {{"cmd", "requestNotificationPermission"}}), "denied");
}

TEST_F(InfoModules, ExitPassesTheCodeDefaultingToZero) {
  // A missing exitCode and an explicit null both mean 0. Negative codes and the largest 32-bit
  // value, 2147483647, pass through unchanged.
  const std::vector<std::pair<nlohmann::json, int>> cases = {
      {{{"cmd", "exit"}, {"exitCode", 1}}, 1},
      {{{"cmd", "exit"}}, 0},
      {{{"cmd", "exit"}, {"exitCode", nullptr}}, 0},
      {{{"cmd", "exit"}, {"exitCode", -3}}, -3},
      {{{"cmd", "exit"}, {"exitCode", 2147483647}}, 2147483647},
  };
  for (const auto& [message, code] : cases) {
    SCOPED_TRACE(message.dump());
    // Without this, codes from earlier cases would stay in the list and the comparison with a
    // one-element vector would fail from the second case on.
    exit_codes.clear();
    call("Process", message);
    EXPECT_EQ(exit_codes, std::vector<int>{code});
  }
}

// 2147483648 is one past the largest code accepted in the test above. The string "1" is refused
// too, so nothing is converted to a number on the way.
TEST_F(InfoModules, ExitRefusesCodesThatAreNotA32BitInteger) {
  const std::vector<std::pair<nlohmann::json, std::string>> cases = {
      {1.5, "invalid type: floating point `1.5`, expected i32"},
      {"1", "invalid type: string \"1\", expected i32"},
      {true, "invalid type: boolean `true`, expected i32"},
      {2147483648LL, "invalid type: integer `2147483648`, expected i32"},
  };
  for (const auto& [code, description] : cases) {
    SCOPED_TRACE(code.dump());
    EXPECT_EQ(error_of("Process", {{"cmd", "exit"}, {"exitCode", code}}),
              "invalid args `exitCode` for command `exit`: " + description);
  }
  // One check after the loop is enough: the list is not cleared between cases, so an exit from a
  // single refused code would still show.
  EXPECT_TRUE(exit_codes.empty());
}

}  // namespace
}  // namespace vellix::core::testing
