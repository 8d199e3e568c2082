// Feeds arbitrary texts to the bridge as if a page had posted them, with the services and core
// modules stubbed to echo what they were given. Checks that every routed message gets exactly
// one answer and that every answer script carries a well-formed value (so a hostile value can
// never end the literal and run as code).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge/bridge.hpp"
#include "bridge/command_message.hpp"
#include "bridge/tests/fake_script_runner.hpp"

namespace {

using vellix::bridge::Reply;

class EchoService : public vellix::bridge::Service {
 public:
  explicit EchoService(std::string name) : name_(std::move(name)) {}
  std::string name() const override { return name_; }
  void handle(const std::string& command, const nlohmann::json& message, Reply reply) override {
    if (command == "throw") throw std::runtime_error("thrown by " + name_);
    if (command == "drop") return;  // dropped replies must still answer
    reply.ok({{"command", command}, {"message", message}});
  }

 private:
  std::string name_;
};

[[noreturn]] void fail(const char* what, const std::string& script) {
  std::fprintf(stderr, "%s\n%s\n", what, script.c_str());
  std::abort();
}

// Undoes the single-quoted literal of a JSON.parse('…') answer; aborts if a quote is unescaped.
std::string unquote(std::string_view literal, const std::string& script) {
  std::string out;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] == '\'') fail("unescaped quote in an answer literal", script);
    if (literal[i] == '\\') {
      if (++i == literal.size()) fail("dangling backslash in an answer literal", script);
    }
    out.push_back(literal[i]);
  }
  return out;
}

// The answer script's value must be one JSON text (or JSON.parse of one quoted JSON text).
void check_answer(const std::string& script) {
  const std::string_view head = "(function(){var f=window[\"_";
  const std::string_view call = "\"];if(typeof f===\"function\"){f(";
  const std::string_view tail = ");}else{console.warn(";
  const auto call_at = script.find(call);
  const auto tail_at = script.rfind(tail);
  if (call_at == std::string::npos || tail_at == std::string::npos || tail_at < call_at)
    fail("answer script has an unexpected shape", script);
  for (std::size_t i = head.size(); i < call_at; ++i)
    if (script[i] < '0' || script[i] > '9') fail("callback id is not a number", script);
  std::string_view expression(script);
  expression = expression.substr(call_at + call.size(), tail_at - call_at - call.size());
  std::string json_text(expression);
  const std::string_view parse_head = "JSON.parse('";
  if (expression.starts_with(parse_head)) {
    if (!expression.ends_with("')")) fail("JSON.parse literal is not closed", script);
    json_text = unquote(
        expression.substr(parse_head.size(), expression.size() - parse_head.size() - 2), script);
  }
  if (!nlohmann::json::accept(json_text)) fail("answer value is not JSON", script);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kPages[] = {"vellix://localhost/", "vellix://localhost/collection",
                                       "https://example.com/", "about:blank"};
  const std::string page = kPages[data[0] % 4];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  vellix::bridge::testing::FakeScriptRunner runner;
  vellix::bridge::EventHub events(runner, {"__d", "__r"});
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
    if (script.starts_with("(function(){var f=window[\"_")) {
      ++answers;
      check_answer(script);
    }
  }
  const auto parsed = vellix::bridge::parse_command_message(text);
  const auto* message = std::get_if<vellix::bridge::CommandMessage>(&parsed);
  const bool routed = message && message->cmd != vellix::bridge::kPageLoadCommand;
  if (answers != (routed ? 1 : 0)) {
    std::fprintf(stderr, "%d answers for a message that needs %d\n", answers, routed ? 1 : 0);
    std::abort();
  }
  return 0;
}
