/*
 * Turns the JSON of a batch into typed statements before any SQL runs. Decoding goes down one
 * level at a time, from the sequence to a statement to a value, and the statement's index travels
 * along, both to name the place of an error and to bound the insert id references. The first
 * problem throws, so the caller gets the complete list or nothing.
 */
#include "storage/sql/batch_statements.hpp"

#include <cstdint>
#include <string_view>

#include "service/args.hpp"

namespace vellix::storage {

namespace {

constexpr std::string_view kInvalid = "invalid args `statements` for command `batch`: ";
constexpr std::string_view kReference = "insertIdOf";

[[noreturn]] void refuse(const std::string& where, const std::string& problem) {
  throw service::ArgumentError(std::string(kInvalid) + where + ": " + problem);
}

std::string place(std::size_t statement) {
  return "statements[" + std::to_string(statement) + "]";
}

std::string place(std::size_t statement, std::size_t value) {
  return place(statement) + ".values[" + std::to_string(value) + "]";
}

BatchValue decode_value(const nlohmann::json& value, std::size_t statement, std::size_t index) {
  if (!value.is_object()) return value;
  const auto found = value.find(kReference);
  // The type is tested before the number is read. -1 is refused here, and so is an unsigned number
  // too large for int64, which turns negative in the conversion.
  if (value.size() != 1 || found == value.end() || !found->is_number_integer() ||
      found->get<std::int64_t>() < 0) {
    refuse(place(statement, index),
           service::describe_mismatch(value, "{\"insertIdOf\": index of an earlier statement}"));
  }
  const auto earlier = found->get<std::uint64_t>();
  // In statement 2 the references 0 and 1 pass, while 2 (itself) and above are refused, so
  // statement 0 can hold none. run_batch relies on this when it looks up the earlier result.
  if (earlier >= statement) {
    refuse(place(statement, index),
           "insertIdOf " + std::to_string(earlier) + " names no earlier statement");
  }
  return InsertIdOf{static_cast<std::size_t>(earlier)};
}

BatchStatement decode_statement(const nlohmann::json& entry, std::size_t statement) {
  if (!entry.is_object()) {
    refuse(place(statement), service::describe_mismatch(
                                 entry, "a map with a string `query` and a sequence `values`"));
  }
  const auto query = entry.find("query");
  if (query == entry.end()) refuse(place(statement), "missing required key query");
  if (!query->is_string())
    refuse(place(statement) + ".query", service::describe_mismatch(*query, "a string"));
  // The key must be there even for a query without parameters; an empty sequence is accepted.
  const auto values = entry.find("values");
  if (values == entry.end()) refuse(place(statement), "missing required key values");
  if (!values->is_array())
    refuse(place(statement) + ".values", service::describe_mismatch(*values, "a sequence"));

  BatchStatement decoded{query->get<std::string>(), {}};
  decoded.values.reserve(values->size());
  for (std::size_t index = 0; index < values->size(); ++index)
    decoded.values.push_back(decode_value((*values)[index], statement, index));
  return decoded;
}

}  // namespace

std::vector<BatchStatement> decode_batch_statements(const nlohmann::json& statements) {
  if (!statements.is_array()) {
    throw service::ArgumentError(std::string(kInvalid) +
                                 service::describe_mismatch(statements, "a sequence"));
  }
  std::vector<BatchStatement> decoded;
  decoded.reserve(statements.size());
  for (std::size_t statement = 0; statement < statements.size(); ++statement)
    decoded.push_back(decode_statement(statements[statement], statement));
  return decoded;
}

}  // namespace vellix::storage
