#include "bridge/event_hub.hpp"

#include <gtest/gtest.h>

#include "bridge/tests/fake_script_runner.hpp"

namespace vellix::bridge {
namespace {

using testing::FakeScriptRunner;

struct Captured {
  std::optional<service::Outcome> outcome;
  service::Reply reply() {
    return service::Reply([this](service::Outcome o) { outcome = std::move(o); });
  }
};

TEST(EventNames, AreRandomPerRunAndUsableAsPropertyNames) {
  auto a = EventNames::random();
  auto b = EventNames::random();
  EXPECT_NE(a.dispatch, b.dispatch);
  EXPECT_NE(a.registry, b.registry);
  EXPECT_TRUE(a.dispatch.starts_with("__vellixDispatch_"));
}

TEST(EventNames, CharacterRule) {
  for (auto ok : {"store://change", "a-b_c/d:e", "X9"}) EXPECT_TRUE(is_valid_event_name(ok)) << ok;
  for (auto bad : {"", "a b", "a.b", "ä", "a\"b", "a;alert(1)"})
    EXPECT_FALSE(is_valid_event_name(bad)) << bad;
}

class EventHubTest : public ::testing::Test {
 protected:
  FakeScriptRunner runner;
  EventHub hub{runner, {"__d", "__r"}};
};

TEST_F(EventHubTest, ListenRegistersInThePageAndAnswersAFreshId) {
  Captured first, second;
  hub.handle(
      {{"cmd", "listen"}, {"event", "store://change"}, {"windowLabel", nullptr}, {"handler", 77}},
      "main", first.reply());
  hub.handle({{"cmd", "listen"}, {"event", "store://change"}, {"handler", 78}}, "main",
             second.reply());
  ASSERT_TRUE(first.outcome && second.outcome);
  EXPECT_TRUE(first.outcome->ok);
  EXPECT_NE(first.outcome->value, second.outcome->value);
  auto scripts = runner.scripts();
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[0].first, "main");
  EXPECT_NE(scripts[0].second.find(R"(handler:window["_77"])"), std::string::npos);
  EXPECT_NE(scripts[0].second.find(R"("__r")"), std::string::npos);
  EXPECT_NE(scripts[0].second.find("a.push(l)"), std::string::npos);
}

TEST_F(EventHubTest, WindowCreatedListenersGoBeforeTheLastEntry) {
  Captured c;
  hub.handle({{"cmd", "listen"}, {"event", std::string(kWindowCreatedEvent)}, {"handler", 1}},
             "main", c.reply());
  EXPECT_NE(runner.last_script().find("a.splice(a.length-1,0,l)"), std::string::npos);
}

TEST_F(EventHubTest, EmitDeliversToEveryWindowOrTheNamedOne) {
  runner.labels = {"main", "other"};
  hub.emit("store://change", std::nullopt, {{"key", "page-width"}});
  hub.emit("store://change", "other", 1);
  auto scripts = runner.scripts();
  ASSERT_EQ(scripts.size(), 3u);
  EXPECT_EQ(scripts[0].first, "main");
  EXPECT_EQ(scripts[1].first, "other");
  EXPECT_EQ(scripts[2].first, "other");
  EXPECT_NE(scripts[0].second.find(R"(window["__d"])"), std::string::npos);
  EXPECT_NE(scripts[0].second.find(
                R"({"event":"store://change","payload":{"key":"page-width"},"windowLabel":null})"),
            std::string::npos);
}

TEST_F(EventHubTest, NameAndLabelRulesRefuseWithTheirTexts) {
  struct Case {
    nlohmann::json message;
    const char* text;
  };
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
    hub.handle(c.message, "main", captured.reply());
    ASSERT_TRUE(captured.outcome) << c.message.dump();
    EXPECT_FALSE(captured.outcome->ok);
    EXPECT_EQ(captured.outcome->value, c.text) << c.message.dump();
  }
  EXPECT_TRUE(runner.scripts().empty());
}

TEST_F(EventHubTest, HostListenersHearEmittedEventsUntilUnlistened) {
  std::vector<nlohmann::json> heard;
  auto id = hub.listen_host("x", [&](const nlohmann::json& record) { heard.push_back(record); });
  hub.emit("x", std::nullopt, 5);
  Captured c;
  hub.handle({{"cmd", "unlisten"}, {"event", "x"}, {"eventId", id}}, "main", c.reply());
  hub.emit("x", std::nullopt, 6);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0]["payload"], 5);
}

}  // namespace
}  // namespace vellix::bridge
