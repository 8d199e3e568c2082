// Window "manage": actions reach the addressed window on the main thread, queries answer its
// real values in the page's JSON shapes.

#include "core_fakes.hpp"

namespace vellix::core::testing {
namespace {

// The tests use two routes: value_of, error_of and call hand back a finished answer, while
// dispatch_core leaves the posted work waiting until the test runs the main loop itself.
class WindowManage : public CoreHarness {
 protected:
  // Builds the nested message the module expects. For example manage("center") gives
  // {"cmd":"manage","data":{"cmd":{"type":"center"},"label":"main"}}. Passing nullopt leaves the
  // label key out, while an empty string is sent as it is.
  static nlohmann::json manage(const std::string& type,
                               std::optional<std::string> label = std::string("main")) {
    nlohmann::json data = {{"cmd", {{"type", type}}}};
    if (label) data["label"] = *label;
    return {{"cmd", "manage"}, {"data", data}};
  }
};

TEST_F(WindowManage, ActionsRunOnTheMainThreadAndAnswerNull) {
  // Each pair holds the name the page sends and the name the fake window records. Both spellings
  // of toggleMaximize must end in the same window method.
  const std::vector<std::pair<std::string, std::string>> actions = {
      {"center", "center"},
      {"maximize", "maximize"},
      {"unmaximize", "unmaximize"},
      {"toggleMaximize", "toggle_maximize"},
      {"minimize", "minimize"},
      {"unminimize", "unminimize"},
      {"show", "show"},
      {"hide", "hide"},
      {"close", "close"},
      {"setFocus", "set_focus"},
      {"startDragging", "start_dragging"},
      {"print", "print"},
      {"__toggleMaximize", "toggle_maximize"}};
  for (const auto& [type, call_name] : actions) {
    SCOPED_TRACE(type);
    main_window.calls.clear();
    ReplyProbe probe;
    // Dispatched by hand so that the state between posting and running can be examined.
    dispatch_core("Window", manage(type), "main", ctx, probe.reply());
    // Nothing happens until the main loop runs the posted work.
    EXPECT_TRUE(main_window.calls.empty());
    EXPECT_FALSE(probe.answered());
    // Exactly one piece of work is queued per message, and it both acts and answers.
    EXPECT_EQ(main_thread.run_pending(), 1u);
    const auto answer = probe.wait();
    EXPECT_TRUE(answer.outcome.ok);
    EXPECT_TRUE(answer.outcome.value.is_null());
    EXPECT_EQ(main_window.calls, std::vector<std::string>{call_name});
  }
}

// Each query goes through the same queue as the toggles, so it sees the state the toggle before it
// left behind.
TEST_F(WindowManage, ToggleMaximizeFlipsEitherWay) {
  value_of("Window", manage("toggleMaximize"));
  EXPECT_TRUE(value_of("Window", manage("isMaximized")).get<bool>());
  value_of("Window", manage("toggleMaximize"));
  EXPECT_FALSE(value_of("Window", manage("isMaximized")).get<bool>());
}

// The sender is "other" and not "main", so code that fell back to the main window would be caught
// by the last two checks.
TEST_F(WindowManage, MissingOrEmptyLabelAddressesTheSender) {
  FakeWindow& other = windows.add("other");
  for (const auto& label : {std::optional<std::string>{}, std::optional<std::string>("")}) {
    other.calls.clear();
    main_window.calls.clear();
    ReplyProbe probe;
    dispatch_core("Window", manage("minimize", label), "other", ctx, probe.reply());
    main_thread.run_pending();
    EXPECT_TRUE(probe.wait().outcome.ok);
    EXPECT_EQ(other.calls, std::vector<std::string>{"minimize"});
    EXPECT_TRUE(main_window.calls.empty());
  }
}

// The reverse of the case above: the sender is "main" and the label names another window, so the
// label must win.
TEST_F(WindowManage, NamedLabelAddressesThatWindowNotTheSender) {
  FakeWindow& other = windows.add("other");
  EXPECT_TRUE(call("Window", manage("minimize", "other"), "main").outcome.ok);
  EXPECT_EQ(other.calls, std::vector<std::string>{"minimize"});
  EXPECT_TRUE(main_window.calls.empty());
}

// A wrong label is an error and does not fall back to the sender, so the main window stays
// untouched.
TEST_F(WindowManage, UnknownLabelIsRefused) {
  EXPECT_EQ(error_of("Window", manage("close", "ghost")),
            "webview not found: invalid label or it was closed");
  EXPECT_TRUE(main_window.calls.empty());
}

// With no label the target is the sender's own name, which no window bears. The lookup happens in
// the posted work, so the error arrives only after run_pending.
TEST_F(WindowManage, SenderThatIsGoneIsRefused) {
  ReplyProbe probe;
  dispatch_core("Window", manage("minimize", std::nullopt), "closed-one", ctx, probe.reply());
  main_thread.run_pending();
  const auto answer = probe.wait();
  EXPECT_FALSE(answer.outcome.ok);
  EXPECT_EQ(answer.outcome.value, "webview not found: invalid label or it was closed");
}

// Inner and outer values differ on purpose, so a query wired to the wrong getter fails. The
// negative x shows that positions are signed.
TEST_F(WindowManage, QueriesAnswerRealValuesInThePagesShapes) {
  main_window.scale = 1.5;
  main_window.inner_pos = {10, 20};
  main_window.outer_pos = {-5, 7};
  main_window.inner = {800, 600};
  main_window.outer = {810, 640};
  main_window.colour_theme = "dark";
  main_window.current = platform::Monitor{"HDMI-1", {0, 0}, {1920, 1080}, 2.0};
  // An absent monitor must answer null as a whole, unlike the unnamed monitor below, which keeps
  // its object and has only its name set to null.
  main_window.primary = std::nullopt;
  main_window.monitors = {platform::Monitor{"HDMI-1", {0, 0}, {1920, 1080}, 2.0},
                          platform::Monitor{std::nullopt, {1920, 0}, {1280, 1024}, 1.0}};

  const nlohmann::json hdmi = {{"name", "HDMI-1"},
                               {"position", {{"x", 0}, {"y", 0}}},
                               {"size", {{"width", 1920}, {"height", 1080}}},
                               {"scaleFactor", 2.0}};
  const nlohmann::json unnamed = {{"name", nullptr},
                                  {"position", {{"x", 1920}, {"y", 0}}},
                                  {"size", {{"width", 1280}, {"height", 1024}}},
                                  {"scaleFactor", 1.0}};
  // The is... flags are not set above, so their expected values are the fake window's starting
  // state.
  const std::vector<std::pair<std::string, nlohmann::json>> expected = {
      {"scaleFactor", 1.5},
      {"innerPosition", {{"x", 10}, {"y", 20}}},
      {"outerPosition", {{"x", -5}, {"y", 7}}},
      {"innerSize", {{"width", 800}, {"height", 600}}},
      {"outerSize", {{"width", 810}, {"height", 640}}},
      {"isFullscreen", false},
      {"isMaximized", false},
      {"isDecorated", false},
      {"isResizable", true},
      {"isVisible", true},
      {"currentMonitor", hdmi},
      {"primaryMonitor", nullptr},
      {"availableMonitors", nlohmann::json::array({hdmi, unnamed})},
      {"theme", "dark"}};
  for (const auto& [type, value] : expected) {
    SCOPED_TRACE(type);
    EXPECT_EQ(value_of("Window", manage(type)), value);
  }
  // Queries must not act on the window, and after all of them the fake has recorded no action.
  EXPECT_TRUE(main_window.calls.empty());
}

// The error has to name the refused command, and the list of windows must be the same as before.
TEST_F(WindowManage, CreatingWindowsIsRefused) {
  const auto text = error_of("Window", {{"cmd", "createWebview"}, {"options", {{"label", "x"}}}});
  EXPECT_NE(text.find("createWebview"), std::string::npos);
  EXPECT_EQ(windows.labels(), std::vector<std::string>{"main"});
}

// All three messages are queued before the main loop runs once, so the recorded calls show the
// order of the queue.
TEST_F(WindowManage, OperationsRunInArrivalOrder) {
  ReplyProbe first, second, third;
  dispatch_core("Window", manage("maximize"), "main", ctx, first.reply());
  dispatch_core("Window", manage("minimize"), "main", ctx, second.reply());
  dispatch_core("Window", manage("center"), "main", ctx, third.reply());
  main_thread.run_pending();
  third.wait();
  EXPECT_EQ(main_window.calls, (std::vector<std::string>{"maximize", "minimize", "center"}));
}

}  // namespace
}  // namespace vellix::core::testing
