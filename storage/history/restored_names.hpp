#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "storage/history/changeset.hpp"
#include "storage/history/row_value.hpp"
#include "storage/sqlite/connection.hpp"

namespace vellix::storage {

// A unique text column whose values a user gives (a collection's name). A row that undo or redo
// brings back under a name another row has taken since is given a free one instead of refusing
// the whole step.
struct RestoredNameRule {
  std::string table;
  std::string column;
  std::string marker;  // "restored": "Work (restored)", "Work (restored 2)", ...
};

// A row brought back under another name than it had.
struct RestoredRow {
  std::string table;
  RowKey key;
  std::string name;
  std::string was;
};

// Prepares `changes` for applying: each row it inserts into a table of `rules` under a name that
// another row holds (and keeps: not deleted or renamed by `changes` too) is inserted here first,
// with every value `changes` holds for it but under the first name of "<name> (<marker>)",
// "<name> (<marker> 2)", ... that no row holds and `changes` does not write. The changeset's own
// insert of such a row then finds it there and is to be omitted. Returns the rows so inserted, or
// nullopt when one of them broke a constraint (the step cannot be applied; the caller rolls back).
// Throws sqlite::Error.
std::optional<std::vector<RestoredRow>> insert_under_free_names(
    sqlite::Connection& connection, const Changeset& changes,
    std::span<const RestoredNameRule> rules);

}  // namespace vellix::storage
