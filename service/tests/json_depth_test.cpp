/*
 * Runs nests_deeper_than over a table of texts and limits, and prints the text of a failing row.
 */
#include "service/json_depth.hpp"

#include <string>

#include <gtest/gtest.h>

namespace vellix::service {
namespace {

TEST(JsonDepth, CountsOnlyBracketsOutsideStrings) {
  struct Case {
    std::string text;
    std::size_t limit;
    bool deeper;
  };
  // The text used twice opens four levels, which is deeper than 3 but not than 4. In the string
  // rows an escaped quote keeps the string open, while the quote after an escaped backslash ends
  // it.
  const Case cases[] = {
      {"", 0, false},
      {"{}", 0, true},
      {"{}", 1, false},
      {R"({"a":[{"b":[]}]})", 3, true},
      {R"({"a":[{"b":[]}]})", 4, false},
      {R"(["[[[[", "\\", "]"])", 1, false},
      {R"(["\"[[[["])", 1, false},
      {"]]]]{}", 1, false},  // stray closers never go below zero
      {"[[[", 2, true},      // unclosed text still counts
  };
  for (const auto& c : cases) EXPECT_EQ(nests_deeper_than(c.text, c.limit), c.deeper) << c.text;
}

}  // namespace
}  // namespace vellix::service
