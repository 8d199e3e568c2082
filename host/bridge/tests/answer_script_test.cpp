/*
 * Checks the exact text of the scripts that carry answers and console lines to a page. Most cases
 * build a script, take it apart again with the helper from the fake runner's header and compare
 * the JSON inside with the value that went in, so both the outer shape and the content are
 * covered.
 */
#include "bridge/answer_script.hpp"

#include <gtest/gtest.h>

#include "bridge/tests/fake_script_runner.hpp"

namespace vellix::bridge {
namespace {

using testing::AnswerParts;
using testing::take_answer_apart;

// ADD_FAILURE records the problem without stopping the test, so empty parts are returned and the
// caller's own comparisons still run.
AnswerParts parts_of(const std::string& script) {
  auto parts = take_answer_apart(script);
  if (auto* problem = std::get_if<std::string>(&parts)) {
    ADD_FAILURE() << *problem << ": " << script.substr(0, 200);
    return {};
  }
  return std::get<AnswerParts>(parts);
}

TEST(AnswerScript, CallsTheAnswerFunctionWithTheIdAndTheValue) {
  EXPECT_EQ(answer_script(3641822112u, nlohmann::json{{"a", 1}}),
            R"(__vellixAnswer([3641822112,{"a":1}]);)");
  EXPECT_EQ(parts_of(answer_script(0, nullptr)).callback, 0u);
  // The largest id has ten digits, which exactly fills the digit buffer in
  // answer_script_for_json_text.
  EXPECT_EQ(parts_of(answer_script(4294967295u, nullptr)).callback, 4294967295u);
}

// The page's engine reads the answer as data only while the script is a global function called
// with JSON text: every value, however large or quoted, goes in unchanged.
TEST(AnswerScript, EveryValueIsItsJsonTextUnchanged) {
  nlohmann::json rows = nlohmann::json::array();
  for (int i = 0; i < 400; ++i)
    rows.push_back({{"id", i}, {"content", R"(it's a \ note with 'quotes' and "double" ones)"}});
  // Besides plain values there are quotes, backslashes, a long string and U+2028 beside a closing
  // script tag, none of which may change the script's form.
  const nlohmann::json values[] = {"0.1.0",
                                   nullptr,
                                   nlohmann::json::array({1, "it's"}),
                                   std::string(20000, 'x'),
                                   "a\u2028b</script>",
                                   rows};
  for (const auto& value : values) {
    const auto parts = parts_of(answer_script(1, value));
    EXPECT_EQ(parts.json_text, to_json_text(value));
    EXPECT_EQ(nlohmann::json::parse(parts.json_text), value);
  }
}

// Read as data, a key "__proto__" would set its object's prototype (and a second one would fail
// the answer): such answers go through the JSON parser, quotes and backslashes escaped.
TEST(AnswerScript, AnAnswerHoldingProtoGoesThroughTheJsonParser) {
  // The first value has the name as a key, the second only as a string in an array. The search
  // looks at the text, not the structure, so both take the JSON.parse form.
  const nlohmann::json values[] = {
      nlohmann::json::parse(R"({"__proto__":{"admin":true},"name":"it's a \\ key"})"),
      nlohmann::json::array({"__proto__", "it's 'quoted'"}),
  };
  for (const auto& value : values) {
    const auto script = answer_script(7, value);
    EXPECT_TRUE(script.starts_with("__vellixAnswer([7,JSON.parse('")) << script;
    EXPECT_EQ(nlohmann::json::parse(parts_of(script).json_text), value);
  }
  // A similar key without the underscores does not match and stays in the plain form.
  EXPECT_EQ(answer_script(7, nlohmann::json{{"proto", 1}}), R"(__vellixAnswer([7,{"proto":1}]);)");
}

TEST(AnswerScript, JsonTextGivesTheSameScriptAsItsDocument) {
  nlohmann::json big = nlohmann::json::array();
  for (int i = 0; i < 300; ++i) big.push_back({{"text", "a'b\\c\"d\u2028e"}, {"n", i}});
  const nlohmann::json values[] = {
      nullptr, 1, "x'y", nlohmann::json::array(), big, nlohmann::json{{"k", big}}};
  for (const auto& value : values) {
    // Holds the two entry points together: a caller that has serialized its value beforehand must
    // get the same script.
    EXPECT_EQ(answer_script_for_json_text(77, to_json_text(value)), answer_script(77, value));
  }
}

TEST(AnswerScript, InvalidUtf8IsReplacedRatherThanFailing) {
  // The literal is split because a hex escape takes in every hex digit that follows, and "b" is
  // one.
  std::string bad =
      "a\xff"
      "b";
  EXPECT_NO_THROW(answer_script(1, bad));
  // These three bytes are U+FFFD in UTF-8.
  EXPECT_NE(to_json_text(bad).find("\xEF\xBF\xBD"), std::string::npos);
}

TEST(ConsoleScript, QuotesTheTextAsAJsonString) {
  EXPECT_EQ(console_script("error", "JSON error: missing field `callback`"),
            R"(console.error("JSON error: missing field `callback`");)");
  EXPECT_EQ(console_script("warn", "a\"b</script>"), R"(console.warn("a\"b</script>");)");
}

}  // namespace
}  // namespace vellix::bridge
