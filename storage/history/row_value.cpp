/*
 * Moves single values between SQLite, RowValue and JSON. value_of and column_value read a raw
 * sqlite3_value or a result column into a RowValue, bind_value puts one back as a statement
 * parameter, and to_json makes the form for answers. The storage class is kept when reading and
 * binding, so integer 1 and real 1.0 stay different values when keys are compared.
 */
#include "storage/history/row_value.hpp"

#include <cmath>
#include <type_traits>

#include <sqlite3.h>

#include "service/utf8.hpp"

namespace vellix::storage {

RowValue value_of(sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      return sqlite3_value_int64(value);
    case SQLITE_FLOAT:
      return sqlite3_value_double(value);
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
      // The length must be read after the text: fetching the text may convert the value.
      const auto length = static_cast<std::size_t>(sqlite3_value_bytes(value));
      // Passing the length keeps text whole when it has a NUL byte inside.
      return std::string(text != nullptr ? text : "", text != nullptr ? length : 0);
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_value_blob(value));
      const auto length = static_cast<std::size_t>(sqlite3_value_bytes(value));
      // SQLite gives a null pointer for a blob of zero length. It stays an empty Blob, which is
      // not the same value as NULL.
      if (bytes == nullptr) return Blob{};
      return Blob{{bytes, bytes + length}};
    }
    default:
      return std::monostate{};
  }
}

RowValue column_value(const sqlite::Statement& statement, int column) {
  switch (statement.column_type(column)) {
    case sqlite::ColumnType::Integer:
      return statement.column_int64(column);
    case sqlite::ColumnType::Real:
      return statement.column_double(column);
    case sqlite::ColumnType::Text:
      return std::string(statement.column_text(column));
    case sqlite::ColumnType::Blob: {
      // The bytes are copied, so the value does not depend on the statement's current row.
      const auto bytes = statement.column_blob(column);
      return Blob{{bytes.begin(), bytes.end()}};
    }
    case sqlite::ColumnType::Null:
      break;
  }
  return std::monostate{};
}

// Parameter indexes start at 1. The final branch takes Blob, the one alternative not tested for by
// name.
void bind_value(sqlite::Statement& statement, int index, const RowValue& value) {
  std::visit(
      [&](const auto& held) {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
          statement.bind_null(index);
        } else if constexpr (std::is_same_v<Held, std::int64_t>) {
          statement.bind_int64(index, held);
        } else if constexpr (std::is_same_v<Held, double>) {
          statement.bind_double(index, held);
        } else if constexpr (std::is_same_v<Held, std::string>) {
          statement.bind_text(index, held);
        } else {
          statement.bind_blob(index, held.bytes);
        }
      },
      value);
}

nlohmann::json to_json(const RowValue& value) {
  return std::visit(
      [](const auto& held) -> nlohmann::json {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<Held, double>) {
          // JSON has no notation for infinity or NaN.
          return std::isfinite(held) ? nlohmann::json(held) : nlohmann::json(nullptr);
        } else if constexpr (std::is_same_v<Held, std::string>) {
          // As select answers it: JSON text cannot hold what is not UTF-8.
          return service::is_valid_utf8(held) ? nlohmann::json(held) : nlohmann::json(nullptr);
        } else if constexpr (std::is_same_v<Held, Blob>) {
          // Becomes an array of numbers: the bytes 0x01 and 0xFF give [1, 255].
          return held.bytes;
        } else {
          return held;
        }
      },
      value);
}

}  // namespace vellix::storage
