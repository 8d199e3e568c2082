#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "storage/sqlite/statement.hpp"

namespace vellix::storage {

// The current result row as a JSON object: one member per result column, named as SQLite
// names the column, holding the value converted from its stored type: NULL -> null,
// INTEGER -> integer, REAL -> number (null when not finite), TEXT -> string (null when not
// valid UTF-8), BLOB -> array of byte values. Of columns with the same name the last one wins.
nlohmann::json row_to_json(const sqlite::Statement& statement);

// Writes result rows straight into JSON text, each one exactly as row_to_json(...).dump() would
// give it (members in the same order, the same conversions), without building a JSON document
// per row. Made for one statement: its column names are read once.
class RowJsonWriter {
 public:
  explicit RowJsonWriter(const sqlite::Statement& statement);

  // Appends the statement's current row as a JSON object.
  void append_row(const sqlite::Statement& statement, std::string& out) const;

 private:
  struct Member {
    std::string key;  // the name as a JSON string, followed by ':'
    int column;
  };
  std::vector<Member> members_;
};

// Appends `text` as a JSON string when it is valid UTF-8; otherwise appends nothing and gives
// false.
bool append_json_string_if_utf8(std::string_view text, std::string& out);

bool is_valid_utf8(std::string_view text) noexcept;

}  // namespace vellix::storage
