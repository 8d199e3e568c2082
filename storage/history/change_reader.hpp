#pragma once

#include <optional>
#include <string>
#include <vector>

#include "storage/history/changeset.hpp"
#include "storage/history/row_value.hpp"

struct sqlite3_changeset_iter;

namespace vellix::storage {

enum class ChangeKind { Insert, Update, Delete };

// What one change of a changeset is about.
struct Change {
  std::string table;
  ChangeKind kind;
  std::vector<bool> in_primary_key;  // one per column the changeset holds, in the table's order
};

// Reads the change `at` points to (an iterator of ChangesetReader, or the one SQLite hands a
// conflict handler). Throws sqlite::Error.
Change read_change(sqlite3_changeset_iter* at);
// The primary key of the changed row: from the new values of an insert, the old ones otherwise.
RowKey change_key(sqlite3_changeset_iter* at, const Change& change);
// A column's value after or before the change; nullopt where the change holds none (an update
// holds only the columns it changed, and the key).
std::optional<RowValue> new_value(sqlite3_changeset_iter* at, int column);
std::optional<RowValue> old_value(sqlite3_changeset_iter* at, int column);

// Walks the changes of a changeset in order. Not thread-safe; must not outlive the changeset.
class ChangesetReader {
 public:
  // Throws sqlite::Error.
  explicit ChangesetReader(const Changeset& changes);
  ChangesetReader(const ChangesetReader&) = delete;
  ChangesetReader& operator=(const ChangesetReader&) = delete;
  ~ChangesetReader();

  // Moves to the next change: false after the last one. Throws sqlite::Error for a corrupt
  // changeset.
  bool next();
  sqlite3_changeset_iter* current() const noexcept { return iterator_; }

 private:
  sqlite3_changeset_iter* iterator_ = nullptr;
};

}  // namespace vellix::storage
