#include "storage/sql/row_conversion.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>

#include "bridge/byte_words.hpp"

namespace vellix::storage {

namespace {

// The length of the UTF-8 sequence that starts with the byte at `bytes` (not ASCII), or 0 when
// it is not well formed.
std::size_t utf8_sequence_length(const unsigned char* bytes, std::size_t available) noexcept {
  const unsigned char lead = bytes[0];
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (available < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = bytes[k];
    if ((next & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

// Whether any of the eight bytes in `word` is not plain in a JSON string: a control character,
// '"', a backslash or a byte of a multi-byte UTF-8 sequence.
bool needs_attention(std::uint64_t word) noexcept {
  using namespace bridge::byte_words;
  return has_high_byte(word) || has_byte_below(word, 0x20) || has_byte(word, '"') ||
         has_byte(word, '\\');
}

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

RowJsonWriter::RowJsonWriter(const sqlite::Statement& statement) {
  // The members as a JSON object keeps them: sorted by name, and of equal names the last
  // column wins.
  std::map<std::string, int> by_name;
  const int count = statement.column_count();
  for (int column = 0; column < count; ++column)
    by_name[std::string(statement.column_name(column))] = column;
  members_.reserve(by_name.size());
  for (const auto& [name, column] : by_name) {
    // Names are rare and short: the JSON library quotes them, replacing invalid UTF-8 as the
    // answer's serialisation does.
    auto key = nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    key.push_back(':');
    members_.push_back({std::move(key), column});
  }
}

void RowJsonWriter::append_row(const sqlite::Statement& statement, std::string& out) const {
  out.push_back('{');
  bool first = true;
  for (const auto& member : members_) {
    if (!first) out.push_back(',');
    first = false;
    out.append(member.key);
    const int column = member.column;
    switch (statement.column_type(column)) {
      case sqlite::ColumnType::Integer: {
        char digits[24];
        const auto end =
            std::to_chars(std::begin(digits), std::end(digits), statement.column_int64(column)).ptr;
        out.append(digits, end);
        break;
      }
      case sqlite::ColumnType::Real: {
        const double value = statement.column_double(column);
        // The JSON library's own number form, so that the text matches a dumped document.
        out.append(std::isfinite(value) ? nlohmann::json(value).dump() : "null");
        break;
      }
      case sqlite::ColumnType::Text: {
        if (!append_json_string_if_utf8(statement.column_text(column), out)) out.append("null");
        break;
      }
      case sqlite::ColumnType::Blob: {
        out.push_back('[');
        bool first_byte = true;
        for (const unsigned char byte : statement.column_blob(column)) {
          if (!first_byte) out.push_back(',');
          first_byte = false;
          char digits[4];
          out.append(digits, std::to_chars(std::begin(digits), std::end(digits), byte).ptr);
        }
        out.push_back(']');
        break;
      }
      case sqlite::ColumnType::Null:
        out.append("null");
        break;
    }
  }
  out.push_back('}');
}

bool append_json_string_if_utf8(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  const std::size_t start = out.size();
  out.push_back('"');
  std::size_t run = 0;  // start of the stretch not yet copied
  std::size_t i = 0;
  while (i < size) {
    // Plain stretches (the bulk of any text) are skipped eight bytes at a time.
    while (size - i >= 8) {
      if (needs_attention(bridge::byte_words::load(bytes + i))) break;
      i += 8;
    }
    if (i == size) break;
    const unsigned char c = bytes[i];
    if (c >= 0x80) {
      const auto length = utf8_sequence_length(bytes + i, size - i);
      if (length == 0) {
        out.resize(start);
        return false;
      }
      i += length;
      continue;
    }
    if (c >= 0x20 && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    out.append(text, run, i - run);
    out.push_back('\\');
    switch (c) {
      case '"':
      case '\\':
        out.push_back(static_cast<char>(c));
        break;
      case '\b':
        out.push_back('b');
        break;
      case '\f':
        out.push_back('f');
        break;
      case '\n':
        out.push_back('n');
        break;
      case '\r':
        out.push_back('r');
        break;
      case '\t':
        out.push_back('t');
        break;
      default:
        out.append("u00");
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xF]);
        break;
    }
    run = ++i;
  }
  out.append(text, run);
  out.push_back('"');
  return true;
}

bool is_valid_utf8(std::string_view text) noexcept {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  while (i < text.size()) {
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    const auto length = utf8_sequence_length(bytes + i, text.size() - i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace vellix::storage
