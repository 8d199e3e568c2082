// Every operation this program does not offer is answered with an error and does nothing; unknown
// modules and commands get the decoder's description.

#include "core_fakes.hpp"

namespace vellix::core::testing {
namespace {

struct RefusalCase {
  std::string module;
  nlohmann::json message;
  std::string error;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.module << " " << c.message;
}

class Refusals : public CoreHarness, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, AnswerTheirErrorAndTouchNothing) {
  const auto& c = GetParam();
  EXPECT_EQ(error_of(c.module, c.message), c.error);
  EXPECT_TRUE(main_window.calls.empty());
  EXPECT_FALSE(main_window.open_options || main_window.save_options);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(exit_codes.empty());
}

nlohmann::json manage(const std::string& type) {
  return {{"cmd", "manage"}, {"data", {{"label", "main"}, {"cmd", {{"type", type}}}}}};
}

std::vector<RefusalCase> refusal_table() {
  std::vector<RefusalCase> cases = {
      {"App", {{"cmd", "show"}}, "app > show not in the allowlist"},
      {"App", {{"cmd", "hide"}}, "app > hide not in the allowlist"},
      {"Process", {{"cmd", "relaunch"}}, "process > relaunch not in the allowlist"},
      {"Shell",
       {{"cmd", "execute"}, {"program", "sh"}, {"args", {"-c", "true"}}},
       "shell > execute or shell > sidecar not in the allowlist"},
      {"Shell",
       {{"cmd", "stdinWrite"}, {"pid", 1}, {"buffer", "x"}},
       "shell > execute or shell > sidecar not in the allowlist"},
      {"Shell",
       {{"cmd", "killChild"}, {"pid", 1}},
       "shell > execute or shell > sidecar not in the allowlist"},
      {"Dialog",
       {{"cmd", "messageDialog"}, {"message", "hi"}},
       "dialog > message not in the allowlist"},
      {"Dialog", {{"cmd", "askDialog"}, {"message", "hi"}}, "dialog > ask not in the allowlist"},
      {"Dialog",
       {{"cmd", "confirmDialog"}, {"message", "hi"}},
       "dialog > confirm not in the allowlist"},
      {"Notification",
       {{"cmd", "notification"}, {"options", {{"title", "x"}}}},
       "notification not in the allowlist"},
      {"Window", {{"cmd", "setTitle"}, {"title", "x"}}, "window > setTitle not in the allowlist"},
      {"Window", manage("frobnicate"), "window > frobnicate not in the allowlist"},
      {"Custom",
       {{"cmd", "x"}},
       "The `Custom` module is not enabled. You must enable one of its APIs in the allowlist."},
      {"fs",
       {{"cmd", "readTextFile"}},
       "The `fs` module is not enabled. You must enable one of its APIs in the allowlist."},
  };
  for (const char* fs :
       {"readDir", "copyFile", "createDir", "removeDir", "removeFile", "renameFile", "exists"})
    cases.push_back({"Fs",
                     {{"cmd", fs}, {"path", "/tmp"}},
                     std::string("fs > ") + fs + " not in the allowlist"});
  for (const char* type :
       {"requestUserAttention", "setResizable", "setTitle", "setDecorations", "setAlwaysOnTop",
        "setSize", "setMinSize", "setMaxSize", "setPosition", "setFullscreen", "setIcon",
        "setSkipTaskbar", "setCursorGrab", "setCursorVisible", "setCursorIcon", "setCursorPosition",
        "setIgnoreCursorEvents"})
    cases.push_back(
        {"Window", manage(type), std::string("window > ") + type + " not in the allowlist"});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, Refusals, ::testing::ValuesIn(refusal_table()));

class Decoding : public CoreHarness, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Decoding, FailuresDescribeWhatWasWrong) {
  const auto& c = GetParam();
  EXPECT_EQ(error_of(c.module, c.message), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Decoding,
    ::testing::Values(
        RefusalCase{"App",
                    {{"cmd", "greet"}},
                    "unknown variant `greet`, expected one of `getAppVersion`, `getAppName`, "
                    "`getHostVersion`, `takeImportFile`, `show`, `hide`"},
        RefusalCase{"Process",
                    {{"cmd", "restart"}},
                    "unknown variant `restart`, expected `exit` or `relaunch`"},
        RefusalCase{"Fs",
                    {{"cmd", "deleteEverything"}},
                    "unknown variant `deleteEverything`, expected one of `readTextFile`, "
                    "`readFile`, `writeFile`, `readDir`, `copyFile`, `createDir`, `removeDir`, "
                    "`removeFile`, `renameFile`, `exists`"},
        RefusalCase{"Notification",
                    {{"cmd", "x"}},
                    "unknown variant `x`, expected one of `isNotificationPermissionGranted`, "
                    "`requestNotificationPermission`, `notification`"},
        RefusalCase{"App", {{"version", 1}}, "missing field `cmd`"},
        RefusalCase{"App", {{"cmd", 7}}, "invalid type: integer `7`, expected a string"},
        RefusalCase{"Shell", nullptr, "invalid type: null, expected a map"},
        RefusalCase{
            "Fs", {{"cmd", "readTextFile"}}, "command readTextFile missing required key path"},
        RefusalCase{"Fs",
                    {{"cmd", "readTextFile"}, {"path", 3}},
                    "invalid args `path` for command `readTextFile`: invalid type: integer `3`, "
                    "expected a string"},
        RefusalCase{"Window", {{"cmd", "manage"}}, "command manage missing required key data"},
        RefusalCase{"Window",
                    {{"cmd", "manage"}, {"data", {{"label", "main"}}}},
                    "command manage missing required key cmd"},
        RefusalCase{"Window",
                    {{"cmd", "manage"}, {"data", "main"}},
                    "invalid args `data` for command `manage`: invalid type: string \"main\", "
                    "expected a map"}));

using Dispatch = CoreHarness;

TEST_F(Dispatch, EventModuleIsLeftToTheRouter) {
  EXPECT_NE(error_of("Event", {{"cmd", "listen"}}).find("bridge router"), std::string::npos);
}

}  // namespace
}  // namespace vellix::core::testing
