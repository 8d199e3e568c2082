#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "storage/sqlite/statement.hpp"

struct sqlite3_value;

namespace vellix::storage {

struct Blob {
  std::vector<unsigned char> bytes;
  bool operator==(const Blob&) const = default;
};

// One stored value, as SQLite holds it: NULL, integer, real, text or blob.
using RowValue = std::variant<std::monostate, std::int64_t, double, std::string, Blob>;

// The values of a row's primary key columns, in the table's order.
using RowKey = std::vector<RowValue>;

// A row of a table, named by its primary key.
struct TableRow {
  std::string table;
  RowKey key;
};

RowValue value_of(sqlite3_value* value);
RowValue column_value(const sqlite::Statement& statement, int column);
// Throws sqlite::Error.
void bind_value(sqlite::Statement& statement, int index, const RowValue& value);
// As select answers values: blobs as arrays of bytes, a real that is not finite and text that
// is not UTF-8 as null.
nlohmann::json to_json(const RowValue& value);

}  // namespace vellix::storage
