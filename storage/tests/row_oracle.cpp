/*
 * Builds query results as JSON values through the JSON library. select_rows() walks the query text
 * one statement at a time, row_to_json() makes an object of the current row, and column_value()
 * picks the JSON form from the type SQLite stored.
 */
#include "storage/tests/row_oracle.hpp"

#include <cmath>
#include <string>

#include "service/utf8.hpp"
#include "storage/sql/parameter_binding.hpp"

namespace vellix::storage::testing {

namespace {

nlohmann::json column_value(const sqlite::Statement& statement, int column) {
  switch (statement.column_type(column)) {
    case sqlite::ColumnType::Integer:
      return statement.column_int64(column);
    case sqlite::ColumnType::Real: {
      const double value = statement.column_double(column);
      // JSON has no infinity or NaN, so these become null.
      return std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(nullptr);
    }
    case sqlite::ColumnType::Text: {
      const auto text = statement.column_text(column);
      // JSON text must be valid UTF-8; other bytes give null for the whole value.
      return service::is_valid_utf8(text) ? nlohmann::json(std::string(text))
                                          : nlohmann::json(nullptr);
    }
    case sqlite::ColumnType::Blob: {
      // A blob becomes an array of byte values: x'00ff' gives [0,255], and an empty blob gives []
      // rather than null.
      auto bytes = nlohmann::json::array();
      for (const unsigned char byte : statement.column_blob(column)) bytes.push_back(byte);
      return bytes;
    }
    case sqlite::ColumnType::Null:
      break;
  }
  return nullptr;
}

}  // namespace

nlohmann::json row_to_json(const sqlite::Statement& statement) {
  auto row = nlohmann::json::object();
  const int count = statement.column_count();
  for (int column = 0; column < count; ++column)
    row[std::string(statement.column_name(column))] = column_value(statement, column);
  return row;
}

nlohmann::json select_rows(sqlite::Connection& connection, std::string_view query,
                           const nlohmann::json::array_t& values) {
  auto rows = nlohmann::json::array();
  for (std::string_view rest = query; !rest.empty();) {
    auto statement = connection.prepare_uncached(rest);
    const auto used = statement->consumed();
    // Text that holds no statement, such as a trailing comment, is stepped over without binding or
    // running.
    if (!statement->empty()) {
      bind_values(*statement, values);
      while (statement->step()) rows.push_back(row_to_json(*statement));
    }
    // If nothing was consumed, rest would stay the same and the loop would not end.
    if (used == 0) break;
    rest.remove_prefix(used);
  }
  return rows;
}

}  // namespace vellix::storage::testing
