#pragma once

#include <span>
#include <string>

#include "storage/history/changeset.hpp"
#include "storage/sqlite/connection.hpp"

struct sqlite3_session;

namespace vellix::storage {

// Records, while alive, every change made through `connection` to the ordinary tables of its
// main database: not SQLite's own tables (sqlite_...), not the migration bookkeeping, not
// virtual tables nor the tables they keep their data in. Changes made by cascades are recorded
// too. Tables created after the recorder are not, nor those named in `unrecorded` (tables only
// triggers write, which follow the recorded tables by themselves when a changeset is applied).
//
// Not thread-safe, like its connection, and must not outlive it.
class SessionRecorder {
 public:
  // Throws sqlite::Error.
  explicit SessionRecorder(sqlite::Connection& connection,
                           std::span<const std::string> unrecorded = {});
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;
  ~SessionRecorder();

  // The net change since the recorder started: a row changed and changed back is not in it, nor
  // anything rolled back. Throws sqlite::Error.
  Changeset changeset() const;

 private:
  sqlite3_session* session_ = nullptr;
};

}  // namespace vellix::storage
