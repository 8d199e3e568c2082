// Feeds arbitrary texts to the bridge as if a page had posted them, with the services and core
// modules stubbed to echo what they were given. Checks that every routed message gets exactly
// one answer, that every answer script carries a well-formed value and that every event is one
// call of the dispatch function with JSON arguments (so a hostile value can never end the
// literal and run as code).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge/bridge.hpp"
#include "bridge/command_message.hpp"
#include "bridge/origin.hpp"
#include "bridge/tests/fake_script_runner.hpp"

namespace {

using vellix::service::Reply;

class EchoService : public vellix::service::Service {
 public:
  explicit EchoService(std::string name) : name_(std::move(name)) {}
  std::string name() const override { return name_; }
  void handle(const std::string& command, const nlohmann::json& message, Reply reply) override {
    if (command == "throw") throw std::runtime_error("thrown by " + name_);
    if (command == "drop") return;  // dropped replies must still answer
    // An answer given as ready JSON text, as the sql service gives its rows.
    if (command == "text") {
      return reply(vellix::service::Outcome::success(vellix::service::JsonText{
          message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)}));
    }
    reply.ok({{"command", command}, {"message", message}});
  }

 private:
  std::string name_;
};

[[noreturn]] void fail(const char* what, const std::string& script) {
  std::fprintf(stderr, "%s\n%s\n", what, script.c_str());
  std::abort();
}

// The answer script must call the answer function with the callback id and one JSON text (or
// JSON.parse of one quoted JSON text).
void check_answer(const std::string& script) {
  auto parts = vellix::bridge::testing::take_answer_apart(script);
  if (auto* problem = std::get_if<std::string>(&parts)) fail(problem->c_str(), script);
  const auto& json_text = std::get<vellix::bridge::testing::AnswerParts>(parts).json_text;
  if (!nlohmann::json::accept(json_text)) fail("answer value is not JSON", script);
}

// An event script must be exactly window["__d"]?.(NAME,LABEL,PAYLOAD); with three JSON values.
void check_event(const std::string& script) {
  constexpr std::string_view kCall = R"(window["__d"]?.()";
  constexpr std::string_view kEnd = ");";
  if (!script.starts_with(kCall) || !script.ends_with(kEnd)) fail("not a dispatch call", script);
  const auto arguments = script.substr(kCall.size(), script.size() - kCall.size() - kEnd.size());
  const auto values = nlohmann::json::parse("[" + arguments + "]", nullptr, false);
  if (values.is_discarded() || values.size() != 3 || !values[0].is_string())
    fail("dispatch arguments are not three JSON values", script);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kPages[] = {"vellix://localhost/", "vellix://localhost/collection",
                                       "https://example.com/", "about:blank"};
  const std::string page = kPages[data[0] % 4];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  vellix::bridge::testing::FakeScriptRunner runner;
  vellix::bridge::EventHub events(runner, {"__d"});
  vellix::bridge::Bridge bridge(runner, events,
                                [](const std::string& module, const nlohmann::json& message,
                                   const std::string&, Reply reply) {
                                  reply.ok({{"module", module}, {"message", message}});
                                });
  bridge.register_service(std::make_shared<EchoService>("sql"));
  bridge.register_service(std::make_shared<EchoService>("store"));

  bridge.receive(text, page, "main");

  int answers = 0;
  for (const auto& [label, script] : runner.scripts()) {
    if (vellix::bridge::testing::is_answer_script(script)) {
      ++answers;
      check_answer(script);
    } else if (!script.starts_with("console.")) {
      check_event(script);
    }
  }
  // Every message gets one answer but the load notice of an own page.
  const auto parsed = vellix::bridge::parse_command_message(text);
  const auto* message = std::get_if<vellix::bridge::CommandMessage>(&parsed);
  const bool own_page = vellix::bridge::origin_of(page) == vellix::assets::kOwnOrigin;
  const bool routed = message && !(own_page && message->cmd == vellix::bridge::kPageLoadCommand);
  if (answers != (routed ? 1 : 0)) {
    std::fprintf(stderr, "%d answers for a message that needs %d\n", answers, routed ? 1 : 0);
    std::abort();
  }
  return 0;
}
