#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace vellix::storage::sqlite {

enum class ColumnType { Integer, Real, Text, Blob, Null };

// One prepared statement: the first statement of the text it was made from.
//
// Not thread-safe: use it from one thread at a time, and only while its connection is open.
class Statement {
 public:
  // Prepares the first statement of `sql`. Text holding only whitespace and comments gives an
  // empty statement (empty() is true; stepping it does nothing). Throws sqlite::Error.
  Statement(sqlite3* db, std::string_view sql);
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  bool empty() const noexcept { return stmt_ == nullptr; }
  // How many bytes of the text this statement used; the rest holds the following statements.
  std::size_t consumed() const noexcept { return consumed_; }

  int parameter_count() const noexcept;
  // The parameter's name with its prefix ("$1", "?2", ":name"), or nullopt for a plain "?".
  std::optional<std::string_view> parameter_name(int index) const noexcept;

  void bind_null(int index);
  void bind_text(int index, std::string_view text);
  void bind_int64(int index, std::int64_t value);
  void bind_double(int index, double value);
  void bind_blob(int index, std::span<const unsigned char> bytes);

  // Runs the statement to its next row: true while a row is available, false when done.
  // Throws sqlite::Error.
  bool step();
  // Ready to run again with new bindings: resets and clears every binding. Never throws.
  void rewind() noexcept;

  int column_count() const noexcept;
  std::string_view column_name(int column) const noexcept;
  ColumnType column_type(int column) const noexcept;
  std::int64_t column_int64(int column) const noexcept;
  double column_double(int column) const noexcept;
  std::string_view column_text(int column) const noexcept;
  std::span<const unsigned char> column_blob(int column) const noexcept;

 private:
  void check_bind(int result) const;

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  std::size_t consumed_ = 0;
};

}  // namespace vellix::storage::sqlite
