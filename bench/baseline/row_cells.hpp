#pragma once

// The row of a stepped statement as values the program keeps, as the host's SQL bridge reads
// them before making its answer: what both plain-SQLite baselines do per row.

#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

using Cell = std::variant<std::monostate, long long, double, std::string>;

inline std::vector<Cell> read_row(sqlite3_stmt* statement) {
  const int columns = sqlite3_column_count(statement);
  std::vector<Cell> row(static_cast<std::size_t>(columns));
  for (int c = 0; c < columns; ++c) {
    auto& cell = row[static_cast<std::size_t>(c)];
    switch (sqlite3_column_type(statement, c)) {
      case SQLITE_INTEGER:
        cell = static_cast<long long>(sqlite3_column_int64(statement, c));
        break;
      case SQLITE_FLOAT:
        cell = sqlite3_column_double(statement, c);
        break;
      case SQLITE_NULL:
        break;
      default:
        cell = std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement, c)));
    }
  }
  return row;
}
