#pragma once

#include <ostream>

#include "storage/sql/database_setup.hpp"
#include "storage/sqlite/connection.hpp"

namespace vellix::storage {

// The SQL function that gives the index a note's visible text (visible_text.hpp).
inline constexpr const char* kVisibleTextFunction = "vellix_visible_text";

// Readies one connection to notes.db for the search index: registers the visible-text function.
// Throws sqlite::Error.
void prepare_search_connection(sqlite::Connection& connection);

// Indexes the notes the index's triggers queued (written by this program or any other SQLite
// client), in one transaction of their own; does nothing when none is queued (one lookup). The SQL
// bridge runs it before every command and again once the command's answer has gone: the queue is
// stored with the change that fills it, and the index follows before any other command runs (a
// kill in between leaves the queue, indexed at the next start). Throws sqlite::Error.
void index_queued_notes(sqlite::Connection& connection);

// Brings the index in step with the notes when notes.db is opened: notes written by another
// SQLite client since (queued by the index's triggers) are indexed, and an index that is missing,
// cannot be read or does not hold exactly the stored notes is made anew, which `log` is told of
// in one line. Does nothing before the index's migration. Never throws: a failure is told to
// `log` and leaves the notes as they are (search then misses what the index lacks).
void catch_up_search_index(sqlite::Connection& connection, std::ostream& log);

// The above as the SQL bridge runs them for notes.db, telling `log` what catching up does.
DatabaseSetup notes_search_setup(std::ostream& log);

}  // namespace vellix::storage
