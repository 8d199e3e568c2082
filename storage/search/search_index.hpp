#pragma once

#include <ostream>

#include "storage/sql/database_setup.hpp"
#include "storage/sqlite/connection.hpp"

namespace vellix::storage {

// The SQL function that gives the index a note's visible text (visible_text.hpp).
inline constexpr const char* kVisibleTextFunction = "vellix_visible_text";

// Readies one connection to notes.db for the search index: registers the visible-text function
// and, once the index's migration is applied, the temporary trigger that indexes every note the
// index's triggers queue, in the statement that queued it. Run on every connection before its
// first use, and again after the migrations. Throws sqlite::Error.
void prepare_search_connection(sqlite::Connection& connection);

// Brings the index in step with the notes when notes.db is opened: notes written by another
// SQLite client since (queued by the index's triggers) are indexed, and an index that is missing,
// cannot be read or does not hold exactly the stored notes is made anew, which `log` is told of
// in one line. Does nothing before the index's migration. Never throws: a failure is told to
// `log` and leaves the notes as they are (search then misses what the index lacks).
void catch_up_search_index(sqlite::Connection& connection, std::ostream& log);

// Both of the above as the SQL bridge runs them for notes.db, telling `log` what catching up does.
DatabaseSetup notes_search_setup(std::ostream& log);

}  // namespace vellix::storage
