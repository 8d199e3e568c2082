#include "service/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellix::service {
namespace {

TEST(Utf8, AcceptsWellFormedAndRejectsEveryMalformedKind) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true},
      {"plain ascii", true},
      {std::string("nul\0inside", 10), true},
      {"\xC3\xA9", true},                              // é
      {"\xE2\x9C\x93", true},                          // ✓
      {"\xF0\x9F\x98\x80", true},                      // emoji
      {"\xF4\x8F\xBF\xBF", true},                      // U+10FFFF
      {"\xEF\xBB\xBF", true},                          // byte-order mark
      {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", true},  // ä € 😀 in a row
      {"caf\xE9", false},                              // Latin-1
      {"\x80", false},                                 // lone continuation
      {"\xC3", false},                                 // cut off
      {"\xC3\x28", false},                             // bad continuation
      {"\xE2\x9C", false},                             // cut off
      {"\xC0\xAF", false},                             // overlong "/"
      {"\xE0\x80\xAF", false},                         // overlong
      {"\xF0\x80\x80\xAF", false},                     // overlong
      {"\xED\xA0\x80", false},                         // surrogate
      {"\xF4\x90\x80\x80", false},                     // above U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\xFF", false},
      {"\xE2\x28\xA1", false},      // bad second byte
      {"\xF0\x9F\x98", false},      // cut off 4-byte
      {"\xF0\x9F\x98\x28", false},  // bad last byte
  };
  for (const auto& [bytes, valid] : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    EXPECT_EQ(is_valid_utf8(bytes), valid);
  }
}

}  // namespace
}  // namespace vellix::service
