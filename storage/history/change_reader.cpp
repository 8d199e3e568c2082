// <sqlite3.h> declares the session extension only when asked to, before anything includes it.
#define SQLITE_ENABLE_SESSION
#define SQLITE_ENABLE_PREUPDATE_HOOK
#include "storage/history/change_reader.hpp"

#include <sqlite3.h>

namespace vellix::storage {

// The table name and the key flags belong to the iterator and last only until it moves, so both
// are copied into the Change.
Change read_change(sqlite3_changeset_iter* at) {
  const char* table = nullptr;
  int columns = 0;
  int operation = 0;
  int indirect = 0;
  check_result(sqlite3changeset_op(at, &table, &columns, &operation, &indirect));
  unsigned char* flags = nullptr;
  check_result(sqlite3changeset_pk(at, &flags, &columns));

  // Update is the starting value, and the two lines below replace it for inserts and deletes.
  Change change{table != nullptr ? table : "", ChangeKind::Update, {}};
  if (operation == SQLITE_INSERT) change.kind = ChangeKind::Insert;
  if (operation == SQLITE_DELETE) change.kind = ChangeKind::Delete;
  change.in_primary_key.reserve(static_cast<std::size_t>(columns));
  for (int column = 0; column < columns; ++column)
    change.in_primary_key.push_back(flags != nullptr && flags[column] != 0);
  return change;
}

// Values are collected in the table's column order, so flags of true, false, true give a key of
// columns 0 and 2. Keys can be compared only when built in that same order.
RowKey change_key(sqlite3_changeset_iter* at, const Change& change) {
  RowKey key;
  for (std::size_t column = 0; column < change.in_primary_key.size(); ++column) {
    if (!change.in_primary_key[column]) continue;
    const int index = static_cast<int>(column);
    // The side has to fit the kind: SQLite reports misuse when asked for the old values of an
    // insert or the new values of a delete, and that would throw.
    auto value = change.kind == ChangeKind::Insert ? new_value(at, index) : old_value(at, index);
    // A value the change does not hold still takes a place, so the key keeps one entry for each
    // key column.
    key.push_back(value ? std::move(*value) : RowValue{});
  }
  return key;
}

std::optional<RowValue> new_value(sqlite3_changeset_iter* at, int column) {
  sqlite3_value* value = nullptr;
  check_result(sqlite3changeset_new(at, column, &value));
  // A null pointer means the change has no value for this column. An SQL NULL is different: it
  // arrives as a value object and is converted below.
  if (value == nullptr) return std::nullopt;
  return value_of(value);
}

std::optional<RowValue> old_value(sqlite3_changeset_iter* at, int column) {
  sqlite3_value* value = nullptr;
  check_result(sqlite3changeset_old(at, column, &value));
  if (value == nullptr) return std::nullopt;
  return value_of(value);
}

ChangesetReader::ChangesetReader(const Changeset& changes) {
  const int result =
      sqlite3changeset_start(&iterator_, changeset_size(changes), changeset_data(changes));
  if (result != SQLITE_OK) {
    // The destructor does not run for an object whose constructor throws, so the iterator is
    // released before check_result raises the error.
    sqlite3changeset_finalize(iterator_);
    iterator_ = nullptr;
    check_result(result);
  }
}

ChangesetReader::~ChangesetReader() {
  // The result is ignored because a destructor must not throw; errors met while walking have
  // already been raised by next().
  sqlite3changeset_finalize(iterator_);
}

bool ChangesetReader::next() {
  const int result = sqlite3changeset_next(iterator_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  // Anything other than a row or the end is an error code, so this throws and the return after it
  // only completes the function.
  check_result(result);
  return false;
}

}  // namespace vellix::storage
