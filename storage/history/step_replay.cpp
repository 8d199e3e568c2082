/*
 * Applies the inverse of a changeset in one transaction and returns a recording of what that
 * changed. The recorder starts before the renamed rows go in, so they are part of the recording,
 * and their keys then tell apply_changeset which inserts to omit. Each return before the commit
 * leaves the transaction uncommitted.
 */
#include "storage/history/step_replay.hpp"

#include <utility>

#include <sqlite3.h>

#include "storage/history/changeset_apply.hpp"
#include "storage/history/session_recorder.hpp"
#include "storage/sqlite/error.hpp"
#include "storage/sqlite/transaction.hpp"

namespace vellix::storage {

std::optional<TakenBack> take_back(sqlite::Connection& connection, const Changeset& done,
                                   std::span<const RestoredNameRule> rules,
                                   std::span<const std::string> unrecorded) {
  const auto inverse = invert_changeset(done);
  sqlite::Transaction transaction(connection, sqlite::Transaction::Begin::Immediate);
  // A row renamed and inserted ahead of the changeset may refer to rows the changeset restores.
  connection.execute("PRAGMA defer_foreign_keys = ON");
  const SessionRecorder recorder(connection, unrecorded);

  auto restored = insert_under_free_names(connection, inverse, rules);
  if (!restored) return std::nullopt;
  std::vector<TableRow> already_inserted;
  already_inserted.reserve(restored->size());
  for (const auto& row : *restored) already_inserted.push_back({row.table, row.key});
  if (apply_changeset(connection, inverse, already_inserted) == ApplyOutcome::Refused)
    return std::nullopt;

  // Taken before the commit, so a failure to build the changeset still leaves the database
  // unchanged.
  TakenBack taken{recorder.changeset(), std::move(*restored)};
  try {
    transaction.commit();
  } catch (const sqlite::Error& error) {
    // A foreign key left broken is only found here.
    if ((error.code() & 0xff) == SQLITE_CONSTRAINT) return std::nullopt;
    // Other errors are not conflicts, so they must not be reported as a refused step.
    throw;
  }
  return taken;
}

}  // namespace vellix::storage
