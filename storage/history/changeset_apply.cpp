// <sqlite3.h> declares the session extension only when asked to, before anything includes it.
#define SQLITE_ENABLE_SESSION
#define SQLITE_ENABLE_PREUPDATE_HOOK
#include "storage/history/changeset_apply.hpp"

#include <algorithm>

#include <sqlite3.h>

#include "storage/history/change_reader.hpp"

namespace vellix::storage {

namespace {

struct Applying {
  std::span<const TableRow> already_inserted;
  bool refused = false;
};

bool let_through(const Applying& applying, int conflict, sqlite3_changeset_iter* at) {
  // The iterator of a foreign key conflict points at no change: nothing of it may be read.
  if (conflict != SQLITE_CHANGESET_NOTFOUND && conflict != SQLITE_CHANGESET_CONFLICT) return false;
  const auto change = read_change(at);
  if (conflict == SQLITE_CHANGESET_NOTFOUND) return change.kind == ChangeKind::Delete;
  if (change.kind != ChangeKind::Insert) return false;
  const auto key = change_key(at, change);
  return std::ranges::any_of(applying.already_inserted, [&](const TableRow& row) {
    return row.table == change.table && row.key == key;
  });
}

int on_conflict(void* context, int conflict, sqlite3_changeset_iter* at) noexcept {
  auto& applying = *static_cast<Applying*>(context);
  try {
    if (let_through(applying, conflict, at)) return SQLITE_CHANGESET_OMIT;
  } catch (...) {
    // A change that cannot be read cannot be let through.
  }
  applying.refused = true;
  return SQLITE_CHANGESET_ABORT;
}

}  // namespace

ApplyOutcome apply_changeset(sqlite::Connection& connection, const Changeset& changes,
                             std::span<const TableRow> already_inserted) {
  Applying applying{already_inserted};
  const int result = sqlite3changeset_apply_v2(connection.native_handle(), changeset_size(changes),
                                               changeset_data(changes), nullptr, &on_conflict,
                                               &applying, nullptr, nullptr, 0);
  // A refused foreign key check ends in SQLITE_CONSTRAINT rather than SQLITE_ABORT.
  if (applying.refused) return ApplyOutcome::Refused;
  check_result(result);
  return ApplyOutcome::Applied;
}

}  // namespace vellix::storage
