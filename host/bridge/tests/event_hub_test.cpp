/*
 * Drives EventHub with a FakeScriptRunner in place of real windows and looks at its two outputs:
 * the answer to each request passed to handle, and the scripts that emit runs per window label.
 * Captured collects the answers. The tests read an outcome right after handle returns, so they
 * rely on the hub answering before it returns.
 */
#include "bridge/event_hub.hpp"

#include <gtest/gtest.h>

#include "bridge/tests/fake_script_runner.hpp"

namespace vellix::bridge {
namespace {

using testing::FakeScriptRunner;

// The callback made by reply() keeps a pointer to this object, so a Captured must stay in place
// until the request is answered. An empty outcome means no answer has come yet.
struct Captured {
  std::optional<service::Outcome> outcome;
  service::Reply reply() {
    return service::Reply([this](service::Outcome o) { outcome = std::move(o); });
  }
};

TEST(EventNames, AreRandomPerRun) {
  auto a = EventNames::random();
  auto b = EventNames::random();
  EXPECT_NE(a.dispatch, b.dispatch);
  EXPECT_TRUE(a.dispatch.starts_with("__vellixDispatch_"));
}

TEST(EventNames, CharacterRule) {
  // Both letter cases, digits and the four marks `-`, `/`, `:` and `_` pass. An empty name, a dot
  // and a letter outside ASCII do not.
  for (auto ok : {"store://change", "a-b_c/d:e", "X9"}) EXPECT_TRUE(is_valid_event_name(ok)) << ok;
  for (auto bad : {"", "a b", "a.b", "ä", "a\"b", "a;alert(1)"})
    EXPECT_FALSE(is_valid_event_name(bad)) << bad;
}

class EventHubTest : public ::testing::Test {
 protected:
  // Declared before hub, which is built from it: members are constructed in this order and
  // destroyed in reverse.
  FakeScriptRunner runner;
  // A fixed dispatch name instead of a random one lets the tests spell out whole scripts.
  EventHub hub{runner, {"__d"}};
};

TEST_F(EventHubTest, ListenAndUnlistenAnswerWithoutRunningAnythingInThePage) {
  // The bridge script keeps the listeners; the host only checks and numbers them.
  Captured first, second, stopped;
  // A null windowLabel is accepted just like the absent one in the second request.
  hub.handle(
      {{"cmd", "listen"}, {"event", "store://change"}, {"windowLabel", nullptr}, {"handler", 77}},
      first.reply());
  hub.handle({{"cmd", "listen"}, {"event", "store://change"}, {"handler", 78}}, second.reply());
  ASSERT_TRUE(first.outcome && second.outcome);
  EXPECT_TRUE(first.outcome->ok);
  EXPECT_TRUE(second.outcome->ok);
  // Two listeners on the same event still get different ids, so unlisten can single one out.
  EXPECT_NE(first.outcome->value, second.outcome->value);
  hub.handle({{"cmd", "unlisten"}, {"event", "store://change"}, {"eventId", first.outcome->value}},
             stopped.reply());
  ASSERT_TRUE(stopped.outcome);
  EXPECT_TRUE(stopped.outcome->ok);
  EXPECT_TRUE(runner.scripts().empty());
}

TEST_F(EventHubTest, EmitDeliversToEveryWindowOrTheNamedOne) {
  runner.labels = {"main", "other"};
  // Without a target, one script goes to each of the two labels in their order; the targeted emit
  // below adds only one, for three in all.
  hub.emit("store://change", std::nullopt, {{"key", "page-width"}});
  hub.emit("store://change", "other", 1);
  auto scripts = runner.scripts();
  ASSERT_EQ(scripts.size(), 3u);
  EXPECT_EQ(scripts[0].first, "main");
  EXPECT_EQ(scripts[1].first, "other");
  EXPECT_EQ(scripts[2].first, "other");
  // The `?.` makes the call a no-op in a page that has not defined the function. The second
  // argument carries the target label, or null when there is none.
  EXPECT_EQ(scripts[0].second, R"(window["__d"]?.("store://change",null,{"key":"page-width"});)");
  EXPECT_EQ(scripts[2].second, R"(window["__d"]?.("store://change","other",1);)");
}

TEST_F(EventHubTest, NameAndLabelRulesRefuseWithTheirTexts) {
  struct Case {
    nlohmann::json message;
    const char* text;
  };
  // Texts are compared whole, so a change of wording fails here. The last row shows that an id
  // sent as the string "1" is not converted to a number.
  const Case cases[] = {
      {{{"cmd", "listen"}, {"event", "a b"}, {"handler", 1}},
       "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`."},
      {{{"cmd", "listen"}, {"event", "ok"}, {"windowLabel", "m ain"}, {"handler", 1}},
       "Window label must include only alphanumeric characters, `-`, `/`, `:` and `_`."},
      {{{"cmd", "emit"}, {"event", "x"}, {"windowLabel", "<b>"}},
       "Window label must include only alphanumeric characters, `-`, `/`, `:` and `_`."},
      {{{"cmd", "listen"}, {"event", "ok"}}, "command listen missing required key handler"},
      {{{"cmd", "unlisten"}, {"event", "ok"}, {"eventId", "1"}},
       "invalid args `eventId` for command `unlisten`: invalid type: string \"1\", expected i64"},
  };
  for (const auto& c : cases) {
    Captured captured;
    hub.handle(c.message, captured.reply());
    // Must stop the test when no answer came, because the next lines dereference the outcome.
    ASSERT_TRUE(captured.outcome) << c.message.dump();
    EXPECT_FALSE(captured.outcome->ok);
    EXPECT_EQ(captured.outcome->value, c.text) << c.message.dump();
  }
  EXPECT_TRUE(runner.scripts().empty());
}

TEST_F(EventHubTest, AnEmittedNameOrPayloadCannotBreakOutOfTheDispatchCall) {
  hub.emit("x", std::nullopt, "\");alert(1);//</script>\u2028");
  const auto script = runner.last_script();
  const std::string prefix = R"(window["__d"]?.("x",null,)";
  // Checked before the cut below, whose offsets hold only if the prefix and the closing ");" are
  // really there.
  ASSERT_TRUE(script.starts_with(prefix)) << script;
  ASSERT_TRUE(script.ends_with(");")) << script;
  const auto argument = script.substr(prefix.size(), script.size() - prefix.size() - 2);
  // Parsing accepts nothing after the value, so a quote left unescaped would end the string early
  // and make this throw.
  EXPECT_EQ(nlohmann::json::parse(argument), "\");alert(1);//</script>\u2028");
}

}  // namespace
}  // namespace vellix::bridge
