#pragma once

#include <span>

#include "storage/history/changeset.hpp"
#include "storage/history/row_value.hpp"
#include "storage/sqlite/connection.hpp"

namespace vellix::storage {

enum class ApplyOutcome { Applied, Refused };

// Applies `changes` to the main database of `connection`, in a savepoint of its own, with foreign
// keys checked once at the end (rows may arrive before the rows they refer to).
//
// Only two conflicts are let through, each by leaving its change out: a delete of a row that is
// already gone (a cascade of an earlier change removed it, or the page did: gone either way),
// and an insert of one of `already_inserted` (rows put in place under another name, see
// insert_under_free_names). Any other conflict (a row changed since, missing, taken, a
// constraint or foreign key broken) refuses the whole changeset: nothing of it stays.
// Throws sqlite::Error for failures that are not conflicts.
ApplyOutcome apply_changeset(sqlite::Connection& connection, const Changeset& changes,
                             std::span<const TableRow> already_inserted);

}  // namespace vellix::storage
