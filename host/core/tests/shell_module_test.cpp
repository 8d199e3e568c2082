// Shell "open": only mail, phone and web addresses reach the system's default handler.

#include "core/shell_open_rule.hpp"

#include "core_fakes.hpp"

namespace vellix::core::testing {
namespace {

// The table pins down that the scheme is matched in lower case and from the very first character,
// so a leading space or "HTTPS" fails. A line break later in the text also fails, even after a
// good address, and "tel:+49" fails because "+" is not a word character.
TEST(ShellOpenRule, AcceptsOnlyMailPhoneAndWebAddresses) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://example.com", true},
      {"http://example.com/a?b=c#d", true},
      {"mailto:someone@example.com", true},
      {"tel:0123456", true},
      {"https://a", false},  // needs a character after the first word character
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"javascript:alert(1)", false},
      {"HTTPS://example.com", false},
      {"ftp://example.com", false},
      {"mailto:", false},
      {" https://example.com", false},
      {"https://example.com\nfile:///etc/passwd", false},
      {"tel:+49", false},
  };
  for (const auto& [path, allowed] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(may_open_with_system(path), allowed);
  }
}

// A matcher that recurses once per character can run out of stack on 200000 of them.
TEST(ShellOpenRule, LongAddressesAreJudgedWholeWithoutExhaustingTheStack) {
  const std::string long_tail(200000, 'a');
  EXPECT_TRUE(may_open_with_system("https://example.com/" + long_tail));
  EXPECT_TRUE(may_open_with_system("https://" + long_tail));
  // The line break comes after the long tail, so this is refused only if the text is examined to
  // its end.
  EXPECT_FALSE(may_open_with_system("https://example.com/" + long_tail + "\nfile:///etc"));
  EXPECT_FALSE(may_open_with_system("file:///" + long_tail));
}

using ShellModule = CoreHarness;

TEST_F(ShellModule, OpenHandsMatchingAddressesToTheSystem) {
  EXPECT_TRUE(value_of("Shell", {{"cmd", "open"}, {"path", "https://example.com"}}).is_null());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, "https://example.com");
  // No program was named in the message, so the handler receives nullopt beside the address.
  EXPECT_EQ(opened[0].second, std::nullopt);
}

TEST_F(ShellModule, OpenRefusesOtherPathsAndNamedPrograms) {
  EXPECT_NE(error_of("Shell", {{"cmd", "open"}, {"path", "file:///etc/passwd"}}).find("refused"),
            std::string::npos);
  // The address alone would be accepted, so the refusal here can only come from the "with"
  // argument.
  EXPECT_NE(error_of("Shell", {{"cmd", "open"}, {"path", "https://example.com"}, {"with", "sh"}})
                .find("named program"),
            std::string::npos);
  EXPECT_TRUE(opened.empty());
}

TEST_F(ShellModule, HandlerFailureIsReportedNotSwallowed) {
  // The address passes the rule, so the error comes from the handler and not from a refusal.
  open_succeeds = false;
  EXPECT_NE(error_of("Shell", {{"cmd", "open"}, {"path", "mailto:me@example.com"}}).find("failed"),
            std::string::npos);
}

}  // namespace
}  // namespace vellix::core::testing
