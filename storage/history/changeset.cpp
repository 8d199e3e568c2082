// <sqlite3.h> declares the session extension only when asked to, before anything includes it.
#define SQLITE_ENABLE_SESSION
#define SQLITE_ENABLE_PREUPDATE_HOOK
#include "storage/history/changeset.hpp"

#include <limits>
#include <memory>

#include <sqlite3.h>

#include "storage/sqlite/error.hpp"

namespace vellix::storage {

// Only the code is known here, so the text is SQLite's general one for that code, without details
// of the table or row.
void check_result(int result) {
  if (result != SQLITE_OK) throw sqlite::Error(result, sqlite3_errstr(result));
}

Changeset take_sqlite_changeset(int result, int size, void* data) {
  // Ownership is taken before the result is checked, so the buffer is freed when check_result
  // throws and also when the copy runs out of memory.
  const std::unique_ptr<void, decltype(&sqlite3_free)> owned(data, &sqlite3_free);
  check_result(result);
  const auto* bytes = static_cast<const unsigned char*>(data);
  // A size of 0 makes both ends equal, which gives an empty changeset even when data is null.
  return {bytes, bytes + (size > 0 ? size : 0)};
}

int changeset_size(const Changeset& changes) {
  // Checked before the cast: a size of 2147483648 does not fit an int and would typically turn
  // negative.
  if (changes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw sqlite::Error(SQLITE_TOOBIG, "changeset too big");
  return static_cast<int>(changes.size());
}

void* changeset_data(const Changeset& changes) noexcept {
  // SQLite only reads it.
  return const_cast<unsigned char*>(changes.data());
}

// Works on the bytes alone, with no database connection, and leaves the input as it was.
Changeset invert_changeset(const Changeset& changes) {
  int size = 0;
  void* data = nullptr;
  const int result =
      sqlite3changeset_invert(changeset_size(changes), changeset_data(changes), &size, &data);
  return take_sqlite_changeset(result, size, data);
}

// The order of the arguments matters: an update from 1 to 2 followed by one from 2 to 3 becomes an
// update from 1 to 3, which the reverse order would not give.
Changeset concat_changesets(const Changeset& first, const Changeset& then) {
  int size = 0;
  void* data = nullptr;
  const int result =
      sqlite3changeset_concat(changeset_size(first), changeset_data(first), changeset_size(then),
                              changeset_data(then), &size, &data);
  return take_sqlite_changeset(result, size, data);
}

}  // namespace vellix::storage
