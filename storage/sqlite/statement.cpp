/*
 * Carries one SQLite statement through its life: prepare, bind, step, read columns, then rewind
 * for another run or finalise. Preparing, binding and stepping throw Error with SQLite's message,
 * while the column readers do not throw and give an empty view where SQLite returns no pointer. An
 * empty statement keeps a null handle, which step() and rewind() check for before doing anything.
 */
#include "storage/sqlite/statement.hpp"

#include <limits>

#include <sqlite3.h>

#include "storage/sqlite/error.hpp"

namespace vellix::storage::sqlite {

namespace {

// SQLite takes these lengths as int. A size of 2147483648 would turn negative in the cast, and a
// negative length makes SQLite read up to a terminating zero or reject the call.
int to_int_length(std::size_t size) {
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw Error(SQLITE_TOOBIG, "string or blob too big");
  return static_cast<int>(size);
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  if (sql.empty()) return;
  const char* tail = nullptr;
  const int result = sqlite3_prepare_v3(db_, sql.data(), to_int_length(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &stmt_, &tail);
  // SQLite leaves the handle null when preparing fails, so finalising it does nothing and the
  // message read next still describes this failure.
  if (result != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    throw Error(result, sqlite3_errmsg(db_));
  }
  // For "SELECT 1; SELECT 2" this is 9, just past the semicolon. Text with only a comment also
  // counts as used although it yields no statement, so a caller walking through a script still
  // moves forward.
  consumed_ = tail != nullptr ? static_cast<std::size_t>(tail - sql.data()) : sql.size();
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

int Statement::parameter_count() const noexcept {
  return sqlite3_bind_parameter_count(stmt_);
}

std::optional<std::string_view> Statement::parameter_name(int index) const noexcept {
  const char* name = sqlite3_bind_parameter_name(stmt_, index);
  if (name == nullptr) return std::nullopt;
  return std::string_view(name);
}

void Statement::check_bind(int result) const {
  if (result != SQLITE_OK) throw Error(result, sqlite3_errmsg(db_));
}

void Statement::bind_null(int index) {
  check_bind(sqlite3_bind_null(stmt_, index));
}

// SQLITE_TRANSIENT makes SQLite copy the bytes before returning, so the view need not outlive this
// call.
void Statement::bind_text(int index, std::string_view text) {
  check_bind(
      sqlite3_bind_text(stmt_, index, text.data(), to_int_length(text.size()), SQLITE_TRANSIENT));
}

void Statement::bind_int64(int index, std::int64_t value) {
  check_bind(sqlite3_bind_int64(stmt_, index, value));
}

void Statement::bind_double(int index, double value) {
  check_bind(sqlite3_bind_double(stmt_, index, value));
}

void Statement::bind_blob(int index, std::span<const unsigned char> bytes) {
  check_bind(
      sqlite3_bind_blob(stmt_, index, bytes.data(), to_int_length(bytes.size()), SQLITE_TRANSIENT));
}

bool Statement::step() {
  if (stmt_ == nullptr) return false;
  const int result = sqlite3_step(stmt_);
  if (result == SQLITE_ROW) return true;
  // After this, another step() without rewind() would start the statement from the beginning
  // again.
  if (result == SQLITE_DONE) return false;
  // With statements from sqlite3_prepare_v3 the step result is already the precise error.
  throw Error(result, sqlite3_errmsg(db_));
}

void Statement::rewind() noexcept {
  if (stmt_ == nullptr) return;
  // sqlite3_reset repeats the last step's error code; that error was already reported.
  sqlite3_reset(stmt_);
  // A reset alone keeps the bindings, so the next user of a cached statement would inherit the
  // previous values.
  sqlite3_clear_bindings(stmt_);
}

int Statement::column_count() const noexcept {
  return sqlite3_column_count(stmt_);
}

std::string_view Statement::column_name(int column) const noexcept {
  const char* name = sqlite3_column_name(stmt_, column);
  return name != nullptr ? std::string_view(name) : std::string_view();
}

// Ask for the type before reading the value: a reader that converts it, such as column_text() on
// an integer, can leave the reported type undefined.
ColumnType Statement::column_type(int column) const noexcept {
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
      return ColumnType::Integer;
    case SQLITE_FLOAT:
      return ColumnType::Real;
    case SQLITE_TEXT:
      return ColumnType::Text;
    case SQLITE_BLOB:
      return ColumnType::Blob;
    default:
      return ColumnType::Null;
  }
}

std::int64_t Statement::column_int64(int column) const noexcept {
  return sqlite3_column_int64(stmt_, column);
}

double Statement::column_double(int column) const noexcept {
  return sqlite3_column_double(stmt_, column);
}

// The view points into SQLite's memory and lasts only until the next step, rewind or converting
// read of this column.
std::string_view Statement::column_text(int column) const noexcept {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // The length must be read after the text: fetching the text may convert the value.
  const int length = sqlite3_column_bytes(stmt_, column);
  if (text == nullptr) return {};
  return {text, static_cast<std::size_t>(length)};
}

std::span<const unsigned char> Statement::column_blob(int column) const noexcept {
  const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, column));
  const int length = sqlite3_column_bytes(stmt_, column);
  // A zero-length blob also comes back as a null pointer, so only column_type() tells it from
  // NULL.
  if (bytes == nullptr) return {};
  return {bytes, static_cast<std::size_t>(length)};
}

}  // namespace vellix::storage::sqlite
