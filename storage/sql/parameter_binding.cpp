/*
 * Maps each parameter SQLite reports for a statement to an element of the pages' values and binds
 * it. The parameter's name decides the element, and its SQLite index decides only where the value
 * goes.
 */
#include "storage/sql/parameter_binding.hpp"

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "storage/command_error.hpp"

namespace vellix::storage {

namespace {

constexpr std::string_view kInvalidData = "encountered unexpected or invalid data: ";

std::optional<std::size_t> parse_number(std::string_view digits) {
  std::size_t number = 0;
  const auto* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, number);
  // The whole text must be a number that fits: "12" gives 12, while "", "12a" and an overflowing
  // number give nothing.
  if (digits.empty() || error != std::errc() || stop != end) return std::nullopt;
  return number;
}

// Which element of `values` (counting from 1) a parameter takes.
std::size_t element_for(std::optional<std::string_view> name, std::size_t& next_plain) {
  // Only nameless parameters advance the counter; numbered ones leave it alone.
  if (!name) return ++next_plain;
  if (name->starts_with('?')) {
    // SQLite accepts only digits after "?", so this always parses.
    return parse_number(name->substr(1)).value_or(0);
  }
  if (name->starts_with('$')) {
    const auto rest = name->substr(1);
    if (auto number = parse_number(rest)) return *number;
    throw CommandError(
        std::string(kInvalidData) +
        "parameters with non-integer names are not currently supported: " + std::string(rest));
  }
  throw CommandError(std::string(kInvalidData) +
                     "unsupported SQL parameter format: " + std::string(*name));
}

void bind_value(sqlite::Statement& statement, int index, const nlohmann::json& value) {
  if (value.is_null()) {
    statement.bind_null(index);
  } else if (value.is_string()) {
    // Bound directly, since dump() would put quotes around the text.
    statement.bind_text(index, value.get_ref<const std::string&>());
  } else {
    statement.bind_text(index, value.dump());
  }
}

}  // namespace

void bind_values(sqlite::Statement& statement, const nlohmann::json::array_t& values) {
  std::size_t next_plain = 0;
  const int count = statement.parameter_count();
  for (int index = 1; index <= count; ++index) {
    // Index and element can differ: in `VALUES ($2, $1)` SQLite gives "$2" index 1, which takes
    // values[1].
    const std::size_t element = element_for(statement.parameter_name(index), next_plain);
    // Element 0, as from "$0", is skipped as well, which keeps element - 1 from wrapping around.
    if (element >= 1 && element <= values.size()) bind_value(statement, index, values[element - 1]);
  }
}

}  // namespace vellix::storage
