#include "storage/sql/row_conversion.hpp"

#include <cmath>
#include <cstddef>
#include <string>

namespace vellix::storage {

namespace {

nlohmann::json column_value(const sqlite::Statement& statement, int column) {
  switch (statement.column_type(column)) {
    case sqlite::ColumnType::Integer:
      return statement.column_int64(column);
    case sqlite::ColumnType::Real: {
      const double value = statement.column_double(column);
      return std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(nullptr);
    }
    case sqlite::ColumnType::Text: {
      const auto text = statement.column_text(column);
      return is_valid_utf8(text) ? nlohmann::json(std::string(text)) : nlohmann::json(nullptr);
    }
    case sqlite::ColumnType::Blob: {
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
  for (int column = 0; column < count; ++column) {
    row[std::string(statement.column_name(column))] = column_value(statement, column);
  }
  return row;
}

bool is_valid_utf8(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07u;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0u) != 0x80u) return false;
      code = (code << 6) | (next & 0x3Fu);
    }
    // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

}  // namespace vellix::storage
