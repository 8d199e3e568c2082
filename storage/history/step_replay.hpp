#pragma once

#include <optional>
#include <span>
#include <vector>

#include "storage/history/changeset.hpp"
#include "storage/history/restored_names.hpp"
#include "storage/sqlite/connection.hpp"

namespace vellix::storage {

struct TakenBack {
  Changeset done;                     // what taking back changed, as recorded while it ran
  std::vector<RestoredRow> restored;  // rows brought back under another name
};

// Takes back the changes `done` recorded, which undo and redo both do: applies their inverse
// (renaming rows as `rules` say, see insert_under_free_names) in one transaction taken with
// BEGIN IMMEDIATE, so that whatever ends the process leaves the database as before or after.
// What the apply changed is recorded as it happens, so that taking that back in turn restores
// exactly this state, renamed rows included.
//
// nullopt when a conflict refused it (see apply_changeset): the database is left as it was.
// Throws sqlite::Error for other failures, also leaving the database as it was.
// Tables named in `unrecorded` are left to their triggers (see SessionRecorder).
std::optional<TakenBack> take_back(sqlite::Connection& connection, const Changeset& done,
                                   std::span<const RestoredNameRule> rules,
                                   std::span<const std::string> unrecorded = {});

}  // namespace vellix::storage
