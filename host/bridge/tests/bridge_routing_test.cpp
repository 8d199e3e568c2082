/*
 * Drives a real Bridge and EventHub with the JSON a page would post and inspects the scripts that
 * arrive at a fake runner. The fixture registers an echo service and a core dispatcher that
 * records its calls, so a test can see which route a message took as well as what was answered.
 * Success is sent to callback 1 and failure to callback 2. The later tests cover exceptions,
 * replies that are dropped or come late, and the exit notification.
 */
#include "bridge/bridge.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

#include "bridge/tests/fake_script_runner.hpp"

namespace vellix::bridge {
namespace {

using testing::decode_answer;
using testing::DecodedAnswer;
using testing::FakeScriptRunner;

constexpr const char* kPage = "vellix://localhost/collection";

// Answers "echo" with its message and refuses anything else like a real service would.
class EchoService : public service::Service {
 public:
  std::string name() const override { return "echo"; }
  void handle(const std::string& command, const nlohmann::json& message,
              service::Reply reply) override {
    // Recorded before the command is judged, so refused commands show up too, and an empty list
    // proves that the service was not reached.
    commands.push_back(command);
    // A message without "value" is echoed as null.
    if (command == "echo") return reply.ok(message.value("value", nlohmann::json()));
    // Answers with text that is already serialized, which takes the other branch in
    // Bridge::reply_for than "echo" does.
    if (command == "text")
      return reply(service::Outcome::success(
          service::JsonText{message.value("value", nlohmann::json()).dump()}));
    reply.fail("command " + command + " not found");
  }
  void on_exit() override { exited = true; }

  std::vector<std::string> commands;
  bool exited = false;
};

class BridgeRouting : public ::testing::Test {
 protected:
  // The service and core_calls are declared after the bridge, yet they are ready here, since all
  // members are initialized before the constructor body runs. The dispatcher touches core_calls
  // only when a message arrives.
  BridgeRouting()
      : events(runner, {"__d"}),
        bridge(runner, events,
               [this](const std::string& module, const nlohmann::json& message,
                      const std::string& label, service::Reply reply) {
                 core_calls.push_back({module, message, label});
                 reply.ok("core:" + module);
               }) {
    bridge.register_service(service);
  }

  // Sends a message and returns the one answer it produced (callback 1 = success, 2 = error).
  DecodedAnswer send(nlohmann::json message, const std::string& url = kPage) {
    message["callback"] = 1;
    message["error"] = 2;
    // Comparing the count before and after makes a missing or a second answer fail in each test
    // that sends through here.
    const auto before = runner.scripts().size();
    bridge.receive(message.dump(), url, "main");
    const auto scripts = runner.scripts();
    EXPECT_EQ(scripts.size(), before + 1) << message.dump();
    auto answer = decode_answer(scripts.back().second);
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(DecodedAnswer{0, nullptr});
  }

  struct CoreCall {
    std::string module;
    nlohmann::json message;
    std::string label;
  };

  // The order matters: the bridge holds references to the runner and the hub, so they are built
  // before it and destroyed after it.
  FakeScriptRunner runner;
  EventHub events;
  Bridge bridge;
  std::shared_ptr<EchoService> service = std::make_shared<EchoService>();
  std::vector<CoreCall> core_calls;
};

TEST_F(BridgeRouting, ServiceCommandsReachTheirServiceAndAnswerTheSuccessCallback) {
  auto answer = send({{"cmd", "plugin:echo|echo"}, {"value", {1, "two"}}});
  EXPECT_EQ(answer.callback, 1u);
  EXPECT_EQ(answer.value, nlohmann::json({1, "two"}));
  EXPECT_EQ(service->commands, std::vector<std::string>{"echo"});
}

TEST_F(BridgeRouting, AnswersGivenAsJsonTextReachThePageAsTheSameValue) {
  nlohmann::json rows = nlohmann::json::array();
  // Quotes, a backslash, a line break and U+2028 would show any damage done between the service's
  // text and the page's value.
  for (int i = 0; i < 300; ++i) rows.push_back({{"id", i}, {"text", "it's \\ \"x\"\n\u2028"}});
  const nlohmann::json values[] = {nullptr, "text", nlohmann::json::array(), rows};
  for (const auto& value : values) {
    auto answer = send({{"cmd", "plugin:echo|text"}, {"value", value}});
    EXPECT_EQ(answer.callback, 1u);
    EXPECT_EQ(answer.value, value);
  }
}

TEST_F(BridgeRouting, RefusalsAnswerTheErrorCallbackWithTheirTexts) {
  struct Case {
    nlohmann::json message;
    std::string url;
    std::string text;
  };
  const Case cases[] = {
      {{{"cmd", "plugin:echo"}}, kPage, "command  not found"},
      {{{"cmd", "plugin:sql|load"}}, kPage, "plugin sql not found"},
      {{{"cmd", "plugin:|x"}}, kPage, "plugin  not found"},
      {{{"cmd", "greet"}}, kPage, "not implemented"},
      {{{"cmd", "plugin:echo|echo"}},
       "https://example.com/",
       "Remote URLs are not allowed to access the IPC"},
      {{{"cmd", "plugin:echo|echo"}},
       "vellix://elsewhere/",
       "Remote URLs are not allowed to access the IPC"},
      {{{"cmd", "core"}, {"__module", "App"}}, kPage, "missing field `message`"},
  };
  for (const auto& c : cases) {
    auto answer = send(c.message, c.url);
    EXPECT_EQ(answer.callback, 2u) << c.message.dump();
    EXPECT_EQ(answer.value, c.text) << c.message.dump();
  }
  // The App message without its inner object was turned away before the dispatcher was called.
  EXPECT_TRUE(core_calls.empty());
}

TEST_F(BridgeRouting, CoreCommandsGoToTheCoreModulesWithTheirInnerMessageAndSender) {
  // The module key is looked at before the cmd, so "core" is not itself matched against anything.
  auto answer =
      send({{"cmd", "core"}, {"__module", "App"}, {"message", {{"cmd", "getAppVersion"}}}});
  EXPECT_EQ(answer.value, "core:App");
  ASSERT_EQ(core_calls.size(), 1u);
  EXPECT_EQ(core_calls[0].message, nlohmann::json({{"cmd", "getAppVersion"}}));
  EXPECT_EQ(core_calls[0].label, "main");
}

TEST_F(BridgeRouting, TheEventModuleIsHandledByTheBridgeItself) {
  // The space and the "!" make the name invalid, so the answer must carry the event hub's own
  // text.
  auto answer = send({{"cmd", "core"},
                      {"__module", "Event"},
                      {"message", {{"cmd", "emit"}, {"event", "bad name!"}}}});
  EXPECT_EQ(answer.callback, 2u);
  EXPECT_EQ(answer.value,
            "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.");
  EXPECT_TRUE(core_calls.empty());
}

TEST_F(BridgeRouting, UnparseableMessagesOnlyLogToTheConsole) {
  // Without a callback id there is nothing to answer to, so the problem can only go to the console
  // of the window that sent the message.
  bridge.receive(R"({"cmd":"plugin:echo|echo","error":2})", kPage, "main");
  ASSERT_EQ(runner.scripts().size(), 1u);
  EXPECT_EQ(runner.last_script(), R"(console.error("JSON error: missing field `callback`");)");
  EXPECT_TRUE(service->commands.empty());
}

TEST_F(BridgeRouting, ThePageLoadNoticeGetsNoAnswer) {
  // The bridge returns before it makes a reply for this notice, because a reply dropped without an
  // answer would itself report an error.
  bridge.receive(R"({"cmd":"__initialized","callback":1,"error":2,"url":"vellix://localhost/x"})",
                 kPage, "main");
  EXPECT_TRUE(runner.scripts().empty());
  EXPECT_TRUE(service->commands.empty());
}

TEST_F(BridgeRouting, APageLoadNoticeFromAnotherOriginIsRefusedLikeAnyCommand) {
  // The notice is silent only for the host's own origin; from elsewhere it runs into the same
  // refusal as other commands.
  auto answer =
      send({{"cmd", "__initialized"}, {"url", "vellix://localhost/"}}, "https://example.com/");
  EXPECT_EQ(answer.callback, 2u);
  EXPECT_EQ(answer.value, "Remote URLs are not allowed to access the IPC");
}

TEST_F(BridgeRouting, APageLoadNoticeWhoseUrlIsNoTextIsTakenWithoutAnAnswer) {
  // The bridge does not read "url", so no kind of JSON value there, nor its absence, may cause an
  // answer or a console line.
  const nlohmann::json urls[] = {nullptr,      true,    5, -1, 1e300, 18446744073709551615ULL,
                                 {{"a", "b"}}, {1, "x"}};
  for (const auto& url : urls) {
    const nlohmann::json notice = {
        {"cmd", "__initialized"}, {"callback", 0}, {"error", 0}, {"url", url}};
    bridge.receive(notice.dump(), kPage, "main");
  }
  bridge.receive(R"({"cmd":"__initialized","callback":0,"error":0})", kPage, "main");
  EXPECT_TRUE(runner.scripts().empty());
  // Still answering.
  EXPECT_EQ(send({{"cmd", "plugin:echo|echo"}, {"value", 3}}).value, 3);
}

TEST_F(BridgeRouting, AFailureNoRouteCatchesIsLoggedAndAnsweredAndTheBridgeGoesOn) {
  // Exceptions from services are caught while routing, but those from the core dispatcher pass
  // through to receive(), which is the path tested here.
  Bridge throwing(runner, events,
                  [](const std::string&, const nlohmann::json&, const std::string&,
                     service::Reply) { throw std::runtime_error("lost\nits way"); });
  ::testing::internal::CaptureStderr();
  throwing.receive(
      R"({"cmd":"core","callback":1,"error":2,"__module":"App","message":{"cmd":"getAppName"}})",
      kPage, "main");
  const std::string logged = ::testing::internal::GetCapturedStderr();
  // The line break in the exception's text has become a space, so one failure stays one line in
  // the log.
  EXPECT_EQ(logged, "Vellix: a page message core failed: lost its way\n");
  // The dispatcher's own copy of the reply is destroyed as the exception leaves it, and that must
  // not add a second answer.
  ASSERT_EQ(runner.scripts().size(), 1u);
  const auto answer = decode_answer(runner.last_script());
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->callback, 2u);
  EXPECT_EQ(answer->value, "the host could not handle this command: lost its way");
}

TEST(BridgeLifetime, AReplyAnsweredAfterTheBridgeIsGoneIsDroppedSafely) {
  // As in the program: the runner outlives the bridge, and a worker still holds a reply when the
  // bridge goes (a file read under way when the window closes).
  FakeScriptRunner runner;
  EventHub events(runner, {"__d"});
  std::optional<service::Reply> held;
  auto bridge = std::make_unique<Bridge>(
      runner, events,
      [&held](const std::string&, const nlohmann::json&, const std::string&, service::Reply reply) {
        // Keeps the reply beyond receive(), as a worker would that has not finished yet.
        held = std::move(reply);
      });
  bridge->receive(
      R"({"cmd":"core","callback":1,"error":2,"__module":"Fs","message":{"cmd":"readFile"}})",
      kPage, "main");
  ASSERT_TRUE(held);
  // The destructor closes the outbox, while the held reply keeps the outbox object itself alive.
  bridge.reset();

  // Answers from another thread, as a file worker does; the join makes sure the attempt is over
  // before the scripts are checked.
  std::thread worker([&] { held->ok("late"); });
  worker.join();
  // Destroying the last reply must not reach the runner either.
  held.reset();
  EXPECT_TRUE(runner.scripts().empty());
}

TEST_F(BridgeRouting, ExceptionsFromAServiceBecomeItsAnswer) {
  // The overrides can be private because the bridge calls them through the Service base class.
  class Throwing : public service::Service {
    std::string name() const override { return "boom"; }
    void handle(const std::string&, const nlohmann::json&, service::Reply) override {
      throw std::runtime_error("command boom missing required key x");
    }
  };
  bridge.register_service(std::make_shared<Throwing>());
  auto answer = send({{"cmd", "plugin:boom|go"}});
  EXPECT_EQ(answer.callback, 2u);
  // The text arrives without the "could not handle" prefix, which shows that the exception was
  // caught at the service call and not in receive().
  EXPECT_EQ(answer.value, "command boom missing required key x");
}

TEST_F(BridgeRouting, ADroppedReplyStillSettlesThePromise) {
  class Forgetful : public service::Service {
    std::string name() const override { return "forgetful"; }
    // The reply is destroyed unanswered when this returns, and that alone has to settle the page's
    // promise with an error.
    void handle(const std::string&, const nlohmann::json&, service::Reply) override {}
  };
  bridge.register_service(std::make_shared<Forgetful>());
  auto answer = send({{"cmd", "plugin:forgetful|go"}});
  EXPECT_EQ(answer.callback, 2u);
}

TEST_F(BridgeRouting, ExitReachesEveryService) {
  bridge.notify_exit();
  EXPECT_TRUE(service->exited);
}

}  // namespace
}  // namespace vellix::bridge
