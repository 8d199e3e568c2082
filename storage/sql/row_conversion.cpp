#include "storage/sql/row_conversion.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>

#include "service/byte_words.hpp"
#include "service/utf8.hpp"

namespace vellix::storage {

namespace {

// Whether any of the eight bytes in `word` is not plain in a JSON string: a control character,
// '"', a backslash or a byte of a multi-byte UTF-8 sequence.
bool needs_attention(std::uint64_t word) noexcept {
  using namespace service::byte_words;
  return has_high_byte(word) || has_byte_below(word, 0x20) || has_byte(word, '"') ||
         has_byte(word, '\\');
}

}  // namespace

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
      if (needs_attention(service::byte_words::load(bytes + i))) break;
      i += 8;
    }
    if (i == size) break;
    const unsigned char c = bytes[i];
    if (c >= 0x80) {
      const auto length = service::utf8_sequence_length(bytes + i, size - i);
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

}  // namespace vellix::storage
