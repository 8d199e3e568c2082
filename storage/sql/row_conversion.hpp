#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "storage/sqlite/statement.hpp"

namespace vellix::storage {

// The current result row as a JSON object: one member per result column, named as SQLite
// names the column, holding the value converted from its stored type: NULL -> null,
// INTEGER -> integer, REAL -> number (null when not finite), TEXT -> string (null when not
// valid UTF-8), BLOB -> array of byte values. Of columns with the same name the last one wins.
nlohmann::json row_to_json(const sqlite::Statement& statement);

bool is_valid_utf8(std::string_view text) noexcept;

}  // namespace vellix::storage
