#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "storage/sqlite/connection.hpp"
#include "storage/sqlite/statement.hpp"

namespace vellix::storage::testing {

// The rows the written JSON text must equal, built as JSON documents one value at a time: a
// second, plain implementation of the conversion that RowJsonWriter does in one pass.

// The current result row as a JSON object: one member per result column, named as SQLite names
// the column, holding the value converted from its stored type. Of columns with the same name
// the last one wins.
nlohmann::json row_to_json(const sqlite::Statement& statement);

// Every row the statements of `query` produce, each with `values` bound.
nlohmann::json select_rows(sqlite::Connection& connection, std::string_view query,
                           const nlohmann::json::array_t& values);

}  // namespace vellix::storage::testing
