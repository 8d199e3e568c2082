#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "storage/sqlite/connection.hpp"

namespace vellix::storage {

struct ExecuteResult {
  std::uint64_t rows_affected = 0;
  std::int64_t last_insert_id = 0;
};

// Both run every statement of `query` in turn, each with `values` bound (see bind_values), and
// throw sqlite::Error or CommandError at the first failing statement.

// Rows changed by the statements themselves (not by cascades) and the connection's last
// insert row id.
ExecuteResult execute_query(sqlite::Connection& connection, std::string_view query,
                            const nlohmann::json::array_t& values);

// Every row the statements produce, written straight into compact JSON text: an array of
// objects (see RowJsonWriter).
std::string select_rows_json(sqlite::Connection& connection, std::string_view query,
                             const nlohmann::json::array_t& values);

}  // namespace vellix::storage
