#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "storage/sqlite/statement.hpp"

namespace vellix::storage {

// Writes result rows straight into JSON text, without building a JSON document per row: one
// object a row, one member per result column, named as SQLite names the column, with its
// members sorted by name (of columns with the same name the last one wins), holding the value
// converted from its stored type: NULL -> null, INTEGER -> integer, REAL -> number (null when
// not finite), TEXT -> string (null when not valid UTF-8), BLOB -> array of byte values. Made
// for one statement: its column names are read once.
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

}  // namespace vellix::storage
