#include "bridge/answer_script.hpp"

#include <gtest/gtest.h>

#include "bridge/tests/fake_script_runner.hpp"

namespace vellix::bridge {
namespace {

using testing::AnswerParts;
using testing::take_answer_apart;

AnswerParts parts_of(const std::string& script) {
  auto parts = take_answer_apart(script);
  if (auto* problem = std::get_if<std::string>(&parts)) {
    ADD_FAILURE() << *problem << ": " << script.substr(0, 200);
    return {};
  }
  return std::get<AnswerParts>(parts);
}

TEST(AnswerScript, CallsTheCallbackWithTheValueOrWarnsWhenItIsGone) {
  const auto script = answer_script(3641822112u, nlohmann::json{{"a", 1}});
  EXPECT_EQ(script,
            R"(typeof window["_3641822112"]==="function"?window["_3641822112"]({"a":1}))"
            R"(:console.warn("[Vellix] callback 3641822112 was not found; the page was reloaded)"
            R"( before its answer arrived");)");
  EXPECT_EQ(parts_of(answer_script(0, nullptr)).callback, 0u);
  EXPECT_EQ(parts_of(answer_script(4294967295u, nullptr)).callback, 4294967295u);
}

TEST(AnswerScript, SmallAndScalarAnswersAreLiterals) {
  struct Case {
    nlohmann::json value;
    std::string literal;
  };
  const Case cases[] = {
      {"0.1.0", R"("0.1.0")"},
      {nullptr, "null"},
      {nlohmann::json::array({1, "it's"}), R"([1,"it's"])"},
      // A long string does not start with "{" or "[", so it stays a literal.
      {std::string(20000, 'x'), "\"" + std::string(20000, 'x') + "\""},
  };
  for (const auto& c : cases) {
    const auto script = answer_script(1, c.value);
    EXPECT_EQ(script.find("JSON.parse"), std::string::npos);
    EXPECT_EQ(parts_of(script).json_text, c.literal);
  }
}

TEST(AnswerScript, LargeObjectsAndArraysGoThroughTheJsonParserUnchanged) {
  nlohmann::json rows = nlohmann::json::array();
  for (int i = 0; i < 400; ++i)
    rows.push_back({{"id", i}, {"content", R"(it's a \ note with 'quotes' and "double" ones)"}});
  const auto text = to_json_text(rows);
  ASSERT_GT(text.size(), kLiteralAnswerLimit);
  const auto script = answer_script(9, rows);
  EXPECT_NE(script.find("window[\"_9\"](JSON.parse('"), std::string::npos);
  EXPECT_EQ(parts_of(script).json_text, text);
  EXPECT_EQ(nlohmann::json::parse(parts_of(script).json_text), rows);
}

TEST(AnswerScript, EveryQuoteAndBackslashIsEscapedWhereverItStands) {
  // Each piece at every position within and around an eight-byte word.
  const std::string pieces[] = {"'", "\\", "''", "\\'", "'\\", "a'b'c\\d"};
  for (const auto& piece : pieces) {
    nlohmann::json texts = nlohmann::json::array();
    for (int offset = 0; offset < 18; ++offset)
      texts.push_back(std::string(offset, 'x') + piece + std::string(9, 'y'));
    const nlohmann::json value = {{"padding", std::string(kLiteralAnswerLimit, '-')},
                                  {"texts", texts}};
    const auto script = answer_script(5, value);
    ASSERT_NE(script.find("JSON.parse('"), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(parts_of(script).json_text), value) << piece;
  }
}

TEST(AnswerScript, JsonTextGivesTheSameScriptAsItsDocument) {
  nlohmann::json big = nlohmann::json::array();
  for (int i = 0; i < 300; ++i) big.push_back({{"text", "a'b\\c\"d\u2028e"}, {"n", i}});
  const nlohmann::json values[] = {
      nullptr, 1, "x'y", nlohmann::json::array(), big, nlohmann::json{{"k", big}}};
  for (const auto& value : values) {
    EXPECT_EQ(answer_script_for_json_text(77, to_json_text(value)), answer_script(77, value));
  }
}

TEST(AnswerScript, InvalidUtf8IsReplacedRatherThanFailing) {
  std::string bad =
      "a\xff"
      "b";
  EXPECT_NO_THROW(answer_script(1, bad));
  EXPECT_NE(to_json_text(bad).find("\xEF\xBF\xBD"), std::string::npos);
}

TEST(ConsoleScript, QuotesTheTextAsAJsonString) {
  EXPECT_EQ(console_script("error", "JSON error: missing field `callback`"),
            R"(console.error("JSON error: missing field `callback`");)");
  EXPECT_EQ(console_script("warn", "a\"b</script>"), R"(console.warn("a\"b</script>");)");
}

}  // namespace
}  // namespace vellix::bridge
