/*
 * Fixes the exact error texts, the handling of null and the integer limits of required_arg and
 * optional_arg. Lookups that should fail go through error_of, which turns the ArgumentError into a
 * string to compare; the others compare the returned value directly.
 */
#include "service/args.hpp"

#include <gtest/gtest.h>

namespace vellix::service {
namespace {

std::string error_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const ArgumentError& e) {
    return e.what();
  }
  // The marker differs from the expected error texts, so a result other than it proves that an
  // ArgumentError was thrown. Exceptions of other types are not caught here and fail the test.
  return "<no error>";
}

TEST(Args, MissingAndMistypedArgumentsUseTheBridgeTexts) {
  const nlohmann::json m = {{"db", 5}, {"values", "x"}, {"n", -1}};
  EXPECT_EQ(error_of([&] { required_arg<std::string>(m, "execute", "query"); }),
            "command execute missing required key query");
  EXPECT_EQ(
      error_of([&] { required_arg<std::string>(m, "execute", "db"); }),
      "invalid args `db` for command `execute`: invalid type: integer `5`, expected a string");
  EXPECT_EQ(error_of([&] { required_arg<nlohmann::json::array_t>(m, "execute", "values"); }),
            "invalid args `values` for command `execute`: invalid type: string \"x\", expected a "
            "sequence");
  EXPECT_EQ(error_of([&] { required_arg<std::uint32_t>(m, "c", "n"); }),
            "invalid args `n` for command `c`: invalid type: integer `-1`, expected u32");
}

TEST(Args, OptionalArgumentsMayBeMissingOrNull) {
  const nlohmann::json m = {{"db", nullptr}, {"code", 3}};
  EXPECT_FALSE(optional_arg<std::string>(m, "close", "db").has_value());
  EXPECT_FALSE(optional_arg<std::string>(m, "close", "other").has_value());
  EXPECT_EQ(optional_arg<std::int32_t>(m, "exit", "code"), 3);
  // Null counts as absent for optional_arg, but when the requested type is JSON itself a present
  // null is a value and is returned.
  EXPECT_EQ(required_arg<nlohmann::json>(m, "x", "db"), nullptr);
}

TEST(Args, IntegerRangesAreChecked) {
  // 4294967296 is one more than the largest uint32, -2147483649 one less than the smallest int32,
  // and 1.5 has a fraction that no integer type can hold.
  const nlohmann::json m = {{"big", 4294967296LL}, {"neg", -2147483649LL}, {"f", 1.5}};
  EXPECT_NE(error_of([&] { required_arg<std::uint32_t>(m, "c", "big"); }), "<no error>");
  EXPECT_NE(error_of([&] { required_arg<std::int32_t>(m, "c", "neg"); }), "<no error>");
  EXPECT_NE(error_of([&] { required_arg<std::int64_t>(m, "c", "f"); }), "<no error>");
  // The number rejected as uint32 fits here, so the limit comes from the requested type.
  EXPECT_EQ(required_arg<std::int64_t>(m, "c", "big"), 4294967296LL);
}

}  // namespace
}  // namespace vellix::service
