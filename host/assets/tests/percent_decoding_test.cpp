#include "assets/percent_decoding.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace vellix::assets {
namespace {

struct Case {
  std::string_view in;
  std::string_view out;
};

TEST(PercentDecode, DecodesHexPairsAndLeavesOtherPercentSignsAlone) {
  const auto cases = std::to_array<Case>({
      {"%5Fapp", "_app"},
      {"%5f", "_"},
      {"a%2Fb", "a/b"},
      {"caf%C3%A9", "caf\xC3\xA9"},
      {"%", "%"},
      {"%4", "%4"},
      {"100%", "100%"},
      {"%zz1", "%zz1"},
      {"%%41", "%A"},
      {"%4g", "%4g"},
      {"%25", "%"},
      {"%2525", "%25"},  // one pass only
  });
  for (const Case& c : cases) EXPECT_EQ(percent_decode(c.in), c.out) << c.in;
  EXPECT_EQ(percent_decode("a%00b"), std::string_view("a\0b", 3));
}

// n replacement characters (U+FFFD)
std::string replacements(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "\xEF\xBF\xBD";
  return out;
}

TEST(Utf8Lossy, KeepsValidTextAndReplacesEachIllFormedSubsequence) {
  struct LossyCase {
    std::string_view in;
    std::string out;
  };
  const auto cases = std::to_array<LossyCase>({
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"\x80", replacements(1)},  // lone continuation byte
      {"\xE2\x82"
       "A",
       replacements(1) + "A"},  // truncated sequence: one mark
      {"\xF0\x9F\x98"
       "x",
       replacements(1) + "x"},                         // truncated four-byte sequence
      {"\xC3\xC3\xA9", replacements(1) + "\xC3\xA9"},  // lead cut short by another lead
      {"\xC0\xAF", replacements(2)},                   // overlong lead, lone continuation
      {"\xE0\x80\x80", replacements(3)},               // overlong three-byte form
      {"\xED\xA0\x80", replacements(3)},               // surrogate code point
      {"\xF4\x90\x80\x80", replacements(4)},           // above U+10FFFF
      {"a\xFF", "a" + replacements(1)},
      {"\xE2\x82", replacements(1)},  // truncated at the very end
  });
  for (const LossyCase& c : cases) EXPECT_EQ(utf8_lossy(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace vellix::assets
