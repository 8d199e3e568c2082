#include "storage/search/search_index.hpp"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "storage/search/visible_text.hpp"
#include "storage/sql/notes_migrations.hpp"
#include "storage/sqlite/error.hpp"
#include "storage/sqlite/transaction.hpp"

namespace vellix::storage {

namespace {

void visible_text_function(sqlite3_context* context, int /*count*/, sqlite3_value** values) {
  if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  const auto* bytes = sqlite3_value_text(values[0]);
  const auto size = static_cast<std::size_t>(sqlite3_value_bytes(values[0]));
  try {
    const auto text = visible_text({reinterpret_cast<const char*>(bytes), size});
    sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  } catch (const std::bad_alloc&) {
    sqlite3_result_error_nomem(context);
  }
}

bool has_table(sqlite::Connection& connection, std::string_view name) {
  auto query = connection.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
  query->bind_text(1, name);
  return query->step();
}

std::int64_t single_number(sqlite::Connection& connection, std::string_view sql) {
  auto query = connection.prepare(sql);
  query->step();
  return query->column_int64(0);
}

// The index's table as its migration creates it: one definition, so that a table made anew is
// the one a fresh database gets.
std::string index_table_definition() {
  const auto sql = search_index_migration_sql();
  const auto start = sql.find("CREATE VIRTUAL TABLE");
  return std::string(sql.substr(start, sql.find(';', start) - start + 1));
}

// Indexes the queued notes, all at once. Writing the index note by note, from a trigger, costs
// twenty times as much: FTS5 writes out what it holds in memory at every statement a trigger
// runs, leaving one small segment per note to merge.
constexpr const char* kIndexAllQueued = R"sql(
DELETE FROM "notes_search" WHERE "rowid" IN (SELECT "note_id" FROM "notes_search_pending");
INSERT INTO "notes_search" ("rowid", "text")
    SELECT "id", vellix_visible_text("content") FROM "notes"
    WHERE "id" IN (SELECT "note_id" FROM "notes_search_pending") ORDER BY "id";
DELETE FROM "notes_search_pending";)sql";

constexpr const char* kIndexAllNotes = R"sql(
DELETE FROM "notes_search_pending";
INSERT INTO "notes_search" ("rowid", "text")
    SELECT "id", vellix_visible_text("content") FROM "notes" ORDER BY "id";)sql";

enum class IndexState { kInStep, kMissing, kUnreadable, kOutOfStep };

IndexState index_state(sqlite::Connection& connection) {
  if (!has_table(connection, "notes_search")) return IndexState::kMissing;
  try {
    // Reads the index's term structure as well as its rows. The checks run at every start, so
    // they read little: a term's first entry, and row counts from b-trees (the index's own
    // count(*) reads every row, about 50 ms at 100,000 notes).
    single_number(connection,
                  "SELECT count(*) FROM (SELECT rowid FROM notes_search "
                  "WHERE notes_search MATCH '\"a\"' LIMIT 1)");
    // A queued note is counted once, as queued: it usually has no entry (its triggers removed
    // it), but a note another client replaced (INSERT OR REPLACE runs no delete trigger) keeps
    // its old one until the queue is indexed. Each queued note is looked up in the index (an
    // IN list made SQLite walk all 100,000 entries instead: 5 ms, 24 ms with 2,000 queued).
    const auto indexed =
        single_number(connection,
                      "SELECT (SELECT count(*) FROM notes_search_docsize) - (SELECT count(*) FROM "
                      "notes_search_pending p WHERE EXISTS (SELECT 1 FROM notes_search_docsize d "
                      "WHERE d.id = p.note_id))");
    const auto queued = single_number(connection, "SELECT count(*) FROM notes_search_pending");
    const auto notes = single_number(connection, "SELECT count(*) FROM notes");
    return indexed + queued == notes ? IndexState::kInStep : IndexState::kOutOfStep;
  } catch (const sqlite::Error&) {
    return IndexState::kUnreadable;
  }
}

const char* state_text(IndexState state) {
  switch (state) {
    case IndexState::kMissing:
      return "is missing";
    case IndexState::kUnreadable:
      return "cannot be read";
    default:
      return "does not match the notes";
  }
}

// The tables FTS5 keeps the index's data in, named after it.
constexpr std::array<const char*, 5> kIndexDataTables{
    "notes_search_data", "notes_search_idx", "notes_search_content", "notes_search_docsize",
    "notes_search_config"};

// Dropping a virtual table opens it first, which fails for an index whose data tables are
// damaged or gone: its schema row then goes directly, and the tables that held its data after it.
// Leaves the connection's schema read anew either way.
void remove_unopenable_index(sqlite::Connection& connection) {
  connection.execute("PRAGMA writable_schema = ON");
  try {
    connection.execute("DELETE FROM sqlite_master WHERE type = 'table' AND name = 'notes_search'");
  } catch (const sqlite::Error&) {
    connection.execute("PRAGMA writable_schema = RESET");
    throw;
  }
  connection.execute("PRAGMA writable_schema = RESET");
  for (const auto* table : kIndexDataTables)
    connection.execute(std::string("DROP TABLE IF EXISTS \"") + table + '"');
}

void drop_index(sqlite::Connection& connection) {
  try {
    connection.execute("DROP TABLE IF EXISTS notes_search");
    return;
  } catch (const sqlite::Error&) {
    // An error that ended the transaction leaves nothing to go on with.
    if (!connection.in_transaction()) throw;
  }
  remove_unopenable_index(connection);
}

void rebuild(sqlite::Connection& connection) {
  sqlite::Transaction transaction(connection, sqlite::Transaction::Begin::Immediate);
  drop_index(connection);
  connection.execute(index_table_definition());
  connection.execute(kIndexAllNotes);
  transaction.commit();
}

}  // namespace

void prepare_search_connection(sqlite::Connection& connection) {
  const int registered =
      sqlite3_create_function_v2(connection.native_handle(), kVisibleTextFunction, 1,
                                 SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                 &visible_text_function, nullptr, nullptr, nullptr);
  if (registered != SQLITE_OK) throw sqlite::Error(registered, "registering the search function");
}

void index_queued_notes(sqlite::Connection& connection) {
  if (single_number(connection, "SELECT EXISTS (SELECT 1 FROM notes_search_pending)") == 0) return;
  sqlite::Transaction transaction(connection, sqlite::Transaction::Begin::Immediate);
  connection.execute(kIndexAllQueued);
  transaction.commit();
}

void catch_up_search_index(sqlite::Connection& connection, std::ostream& log) {
  try {
    if (!has_table(connection, "notes_search_pending")) return;
    prepare_search_connection(connection);
    const auto state = index_state(connection);
    if (state == IndexState::kInStep) {
      index_queued_notes(connection);
      return;
    }
    log << "Vellix: the search index " << state_text(state) << "; making it anew for "
        << single_number(connection, "SELECT count(*) FROM notes") << " notes" << std::endl;
    rebuild(connection);
  } catch (const std::exception& error) {
    log << "Vellix: the search index could not be brought up to date (" << error.what()
        << "); search may miss notes until the next start" << std::endl;
  }
}

DatabaseSetup notes_search_setup(std::ostream& log) {
  return {&prepare_search_connection,
          [&log](sqlite::Connection& connection) { catch_up_search_index(connection, log); },
          [](sqlite::Connection& connection) {
            // Before the migration there is no queue; a failure leaves the queue for next time.
            try {
              index_queued_notes(connection);
            } catch (const sqlite::Error&) {
            }
          },
          {"notes_search_pending"}};
}

}  // namespace vellix::storage
