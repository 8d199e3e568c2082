/*
 * Pins down what parse_command_message makes of a command's text: the fields it extracts, or the
 * exact wording of its refusal. The result is a variant, so the first test takes the
 * CommandMessage out directly while the others go through problem_of and compare strings. The
 * nesting test wraps generated brackets in an otherwise valid message to probe both sides of the
 * depth limit.
 */
#include "bridge/command_message.hpp"

#include <gtest/gtest.h>

#include "service/json_depth.hpp"

namespace vellix::bridge {
namespace {

// Folds both variant outcomes into one string, so a message that parses when it should be refused
// shows up as a plain mismatch against "<parsed>".
std::string problem_of(const std::string& text) {
  auto parsed = parse_command_message(text);
  auto* problem = std::get_if<std::string>(&parsed);
  return problem ? *problem : "<parsed>";
}

TEST(CommandMessage, ParsesCommandCallbacksModuleAndKeepsArguments) {
  auto parsed = parse_command_message(
      R"({"cmd":"core","callback":4294967295,"error":7,"__module":"App","message":{"cmd":"getAppVersion"}})");
  const auto& m = std::get<CommandMessage>(parsed);
  EXPECT_EQ(m.cmd, "core");
  // 4294967295 is the largest u32; one more is refused in the table of the next test.
  EXPECT_EQ(m.callback, 4294967295u);
  EXPECT_EQ(m.error, 7u);
  ASSERT_TRUE(m.module.has_value());
  EXPECT_EQ(*m.module, "App");
  EXPECT_EQ(m.body["message"]["cmd"], "getAppVersion");
}

TEST(CommandMessage, RefusesMalformedMessagesNamingTheProblem) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Each object row spoils a single field and keeps the others valid, so the expected text can
  // only come from that field. -1 and 4294967296 lie just outside the two ends of the u32 range.
  const Case cases[] = {
      {"not json", "expected a JSON object, found text that is not JSON"},
      {"[1,2]", "invalid type: sequence, expected struct InvokeMessage"},
      {R"({"callback":1,"error":2})", "missing field `cmd`"},
      {R"({"cmd":"x","error":2})", "missing field `callback`"},
      {R"({"cmd":"x","callback":1})", "missing field `error`"},
      {R"({"cmd":5,"callback":1,"error":2})", "invalid type: integer `5`, expected a string"},
      {R"({"cmd":"x","callback":-1,"error":2})", "invalid type: integer `-1`, expected u32"},
      {R"({"cmd":"x","callback":4294967296,"error":2})",
       "invalid type: integer `4294967296`, expected u32"},
      {R"({"cmd":"x","callback":1,"error":"2"})", "invalid type: string \"2\", expected u32"},
      {R"({"cmd":"x","callback":1,"error":2,"__module":3})",
       "invalid type: integer `3`, expected a string"},
  };
  for (const auto& c : cases) EXPECT_EQ(problem_of(c.text), c.expected) << c.text;
}

// nested(2) gives "[[0]]".
std::string nested(std::size_t depth, std::string_view inner = "0") {
  return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

TEST(CommandMessage, RefusesNestingThatWouldOverflowTheStackButKeepsDeepStrings) {
  const auto message = [](const std::string& value) {
    return R"({"cmd":"plugin:store|set","callback":1,"error":2,"value":)" + value + "}";
  };
  // The message object itself is one level, so the value may nest one less than the limit.
  EXPECT_EQ(problem_of(message(nested(service::kMaxJsonDepth - 1))), "<parsed>");
  // 1000 arrays plus the message object make 1001 levels, one too many; the line before stops at
  // exactly 1000.
  EXPECT_EQ(problem_of(message(nested(service::kMaxJsonDepth))),
            "JSON nested deeper than 1000 levels");
  EXPECT_EQ(problem_of(message(nested(300000))), "JSON nested deeper than 1000 levels");
  // Brackets inside strings (escaped quotes included) are text, not nesting.
  EXPECT_EQ(problem_of(message("\"\\\"" + std::string(5000, '[') + "\"")), "<parsed>");
}

}  // namespace
}  // namespace vellix::bridge
