#include "bridge/answer_script.hpp"

#include <gtest/gtest.h>

namespace vellix::bridge {
namespace {

// Undoes the single-quoted literal's escaping, as the page's script parser would.
std::string unescape_literal(const std::string& script) {
  auto start = script.find("JSON.parse('");
  EXPECT_NE(start, std::string::npos);
  std::string out;
  for (auto i = start + 12; i < script.size(); ++i) {
    if (script[i] == '\\') {
      out.push_back(script[++i]);
    } else if (script[i] == '\'') {
      break;
    } else {
      out.push_back(script[i]);
    }
  }
  return out;
}

TEST(AnswerScript, CallsTheCallbackWithTheValueOrWarnsWhenItIsGone) {
  auto script = answer_script(3641822112u, nlohmann::json{{"a", 1}});
  EXPECT_NE(script.find(R"(window["_3641822112"])"), std::string::npos);
  EXPECT_NE(script.find(R"(f({"a":1}))"), std::string::npos);
  EXPECT_NE(script.find("console.warn("), std::string::npos);
  EXPECT_NE(script.find("3641822112 was not found"), std::string::npos);
}

TEST(AnswerScript, SmallAndScalarAnswersAreLiterals) {
  EXPECT_NE(answer_script(1, "0.1.0").find(R"(f("0.1.0"))"), std::string::npos);
  EXPECT_NE(answer_script(1, nullptr).find("f(null)"), std::string::npos);
  // A long string does not start with "{" or "[", so it stays a literal.
  std::string long_text(20000, 'x');
  EXPECT_EQ(answer_script(1, long_text).find("JSON.parse"), std::string::npos);
}

TEST(AnswerScript, LargeObjectsAndArraysGoThroughTheJsonParserUnchanged) {
  nlohmann::json rows = nlohmann::json::array();
  for (int i = 0; i < 400; ++i)
    rows.push_back({{"id", i}, {"content", "it's a \\ note with 'quotes' and \"double\" ones"}});
  const auto text = to_json_text(rows);
  ASSERT_GT(text.size(), kLiteralAnswerLimit);
  const auto script = answer_script(9, rows);
  EXPECT_EQ(unescape_literal(script), text);
  EXPECT_EQ(nlohmann::json::parse(unescape_literal(script)), rows);
}

TEST(AnswerScript, InvalidUtf8IsReplacedRatherThanFailing) {
  std::string bad = "a\xff" "b";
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
