/*
 * Sends SQL commands to a bridge over a real SQLite file and compares the JSON answers, the stored
 * rows and at times the bytes of the file. A load has to come first: it creates the folder and the
 * file and applies the migrations, and until then the other commands refuse the database. The
 * fixture's helpers fill in the connection string and wait for each answer; building a new bridge
 * stands for a new run of the program over the same folder. A second connection, opened beside the
 * bridge, tampers with the file or reads what has really been committed. The last test builds its
 * own bridge, to control a hook that runs around commands.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "storage/sha384.hpp"
#include "storage/sql/batch_runner.hpp"
#include "storage/sql/notes_migrations.hpp"
#include "storage/sql/sql_bridge.hpp"
#include "storage/sqlite/connection.hpp"
#include "storage/tests/service_call.hpp"
#include "tests/support/temp_dir.hpp"

namespace vellix::storage {
namespace {

using nlohmann::json;
using service::Outcome;
using test_support::TempDir;
using testing::call;
using testing::failure_of;
using testing::send;
using testing::value_of;

// The part after the colon names a file in the app folder. The whole string is the key of the
// loaded database, and load answers it back.
constexpr const char* kNotes = "sqlite:notes.db";
const std::string kBatchTransactionEndedText = kBatchTransactionEnded;

class SqlBridgeTest : public ::testing::Test {
 protected:
  std::unique_ptr<SqlBridge> make_bridge() {
    // Each bridge gets a full set of migrations of its own, because a bridge spends them on its
    // first load, even one that fails.
    return std::make_unique<SqlBridge>(app_dir, notes_database_migrations());
  }

  Outcome load(const std::string& db = kNotes) { return call(*bridge, "load", {{"db", db}}); }
  // The values key is required even for a query without placeholders, hence the empty array as the
  // default.
  Outcome execute(const std::string& query, const json& values = json::array()) {
    return call(*bridge, "execute", {{"db", kNotes}, {"query", query}, {"values", values}});
  }
  Outcome select(const std::string& query, const json& values = json::array()) {
    return call(*bridge, "select", {{"db", kNotes}, {"query", query}, {"values", values}});
  }
  Outcome batch(const json& statements) {
    return call(*bridge, "batch", {{"db", kNotes}, {"statements", statements}});
  }
  // A failed select is reported without ending the test, and the comparison at the caller then
  // sees the failure text in place of rows.
  json rows(const std::string& query, const json& values = json::array()) {
    return value_of(select(query, values));
  }
  json count(const std::string& table) {
    // A table name cannot be bound as a value, so it is joined into the text; callers pass
    // literals.
    return rows("SELECT COUNT(*) AS n FROM " + table)[0]["n"];
  }

  // A connection of the test's own, beside the bridge's.
  sqlite::Connection open_directly() {
    // Sees committed data alone, and can change the migration records behind the bridge's back.
    // Used as a temporary, the connection closes at the end of its statement.
    return sqlite::Connection(app_dir / "notes.db", sqlite::Connection::OpenMode::ReadWrite);
  }

  // The bridge is built from app_dir, so it is declared after it, and it is destroyed before the
  // folder object.
  TempDir dir;
  std::filesystem::path app_dir = dir / "data" / "Vellix";  // missing until the first load
  std::unique_ptr<SqlBridge> bridge = make_bridge();
};

TEST_F(SqlBridgeTest, FirstLoadCreatesTheFolderTheFileAndTheSchema) {
  ASSERT_FALSE(std::filesystem::exists(app_dir));
  EXPECT_EQ(value_of(load()), kNotes);
  EXPECT_TRUE(std::filesystem::is_regular_file(app_dir / "notes.db"));

  EXPECT_EQ(rows("PRAGMA journal_mode"), json::parse(R"([{"journal_mode":"wal"}])"));
  // Names starting with sqlite are SQLite's own and left out. The tables notes_search_config,
  // _content, _data, _docsize and _idx are made by FTS5 itself for the virtual table notes_search;
  // notes_search_pending is not one of those.
  EXPECT_EQ(rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"
                 " ORDER BY name"),
            json::parse(R"([{"name":"_vellix_migrations"},{"name":"collections"},
                            {"name":"notes"},{"name":"notes_search"},{"name":"notes_search_config"},
                            {"name":"notes_search_content"},{"name":"notes_search_data"},
                            {"name":"notes_search_docsize"},{"name":"notes_search_idx"},
                            {"name":"notes_search_pending"},{"name":"positionals"},
                            {"name":"positioned_notes"}])"));

  // The creation time differs from run to run, so the query tests its shape, four digits, then
  // pairs of digits with the separators, and answers 1 as dated when it fits.
  const auto collections = rows(
      "SELECT *, created_at GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] "
      "[0-9][0-9]:[0-9][0-9]:[0-9][0-9]' AS dated FROM collections");
  // The real created_at is copied into the expected row, as its shape is checked by dated. Other
  // tests build on this first row: their collection_id 1 is this collection.
  EXPECT_EQ(collections, json::array({{{"id", 1},
                                       {"name", "Vellix"},
                                       {"created_at", collections[0]["created_at"]},
                                       {"last_open", nullptr},
                                       {"favorite", 0},
                                       {"dated", 1}}}));

  // The digests are computed from the SQL texts, so this test follows an edit of a migration. A
  // database that already recorded the old digest does not: its next load is refused as modified.
  const auto digest = sha384(initial_migration_sql());
  const auto indexes_digest = sha384(lookup_indexes_migration_sql());
  const auto order_digest = sha384(view_order_indexes_migration_sql());
  const auto search_digest = sha384(search_index_migration_sql());
  // A blob is answered as an array of byte values, so each SHA-384 checksum is a list of 48
  // numbers. The execution time varies and is only checked for not being negative.
  EXPECT_EQ(
      rows("SELECT version, description, success, checksum, execution_time >= 0 AS timed"
           " FROM _vellix_migrations ORDER BY version"),
      json::array(
          {{{"version", 1},
            {"description", "Initial DB implementation."},
            {"success", 1},
            {"checksum", json(std::vector<int>(digest.begin(), digest.end()))},
            {"timed", 1}},
           {{"version", 2},
            {"description", "Indexes for lookups by note and by collection."},
            {"success", 1},
            {"checksum", json(std::vector<int>(indexes_digest.begin(), indexes_digest.end()))},
            {"timed", 1}},
           {{"version", 3},
            {"description", "Indexes for reading a view's notes a page at a time."},
            {"success", 1},
            {"checksum", json(std::vector<int>(order_digest.begin(), order_digest.end()))},
            {"timed", 1}},
           {{"version", 4},
            {"description", "Full-text search index of the notes' visible text."},
            {"success", 1},
            {"checksum", json(std::vector<int>(search_digest.begin(), search_digest.end()))},
            {"timed", 1}}}));
}

// A notes.db made before the indexes (only the first migration applied) gains them at the next
// load and keeps its rows; deleting a note or a collection then finds placements by note, and a
// page of a view's notes is read from an index in the view's order.
TEST_F(SqlBridgeTest, AnEarlierDatabaseGainsTheIndexesAndKeepsItsRows) {
  // A start of an earlier build, which knew only the first migration.
  bridge = std::make_unique<SqlBridge>(
      app_dir, MigrationRegistry{{std::string(kNotesConnectionString),
                                  {notes_database_migrations().begin()->second.front()}}});
  // Applies the first migration alone and so leaves a database without the indexes.
  ASSERT_TRUE(load().ok);
  // The rows go in parents first, as the foreign keys demand: the note and the positional belong
  // to collection 1, and the placement refers to both.
  ASSERT_TRUE(execute("INSERT INTO notes (id, content, collection_id) VALUES (7, 'kept', 1)").ok);
  ASSERT_TRUE(execute("INSERT INTO positionals (id, name, collection_id) VALUES (3, 'P', 1)").ok);
  ASSERT_TRUE(execute("INSERT INTO positioned_notes VALUES (3, 7, 0, 0)").ok);
  EXPECT_EQ(count("_vellix_migrations"), 1);

  bridge = make_bridge();  // the next start, with every migration
  ASSERT_TRUE(load().ok);
  // Three migrations were added to the one already recorded; the first is not applied again.
  EXPECT_EQ(count("_vellix_migrations"), 4);
  EXPECT_EQ(rows("SELECT id, content FROM notes"), json::parse(R"([{"id":7,"content":"kept"}])"));
  // SQLite's automatic indexes for UNIQUE and PRIMARY KEY start with sqlite and are left out, so
  // the list holds the ones created by name.
  EXPECT_EQ(rows("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite%'"
                 " ORDER BY name"),
            json::parse(R"([{"name":"notes_collection_created"},{"name":"notes_collection_id"},
                            {"name":"notes_collection_updated"},{"name":"positionals_collection_id"},
                            {"name":"positioned_notes_note_id"},{"name":"positioned_notes_order"}])"));
  struct Lookup {
    const char* query;
    const char* index;
  };
  // The paged queries continue after the last row seen by comparing a pair: after position 0 and
  // note 0, the next page starts at (0, 1) or later. The second member settles ties, so rows with
  // equal positions or times are neither skipped nor repeated.
  for (const auto& [query, index] : {
           Lookup{"SELECT * FROM positioned_notes WHERE note_id = 7", "positioned_notes_note_id"},
           Lookup{"SELECT * FROM positioned_notes WHERE positional_id = 3 AND (position, note_id)"
                  " > (0, 0) ORDER BY position, note_id LIMIT 10",
                  "positioned_notes_order"},
           Lookup{"SELECT * FROM notes WHERE collection_id = 1 AND (updated_at, id) < ('x', 9)"
                  " ORDER BY updated_at DESC, id DESC LIMIT 10",
                  "notes_collection_updated"},
       }) {
    const auto plan = rows(std::string("EXPLAIN QUERY PLAN ") + query);
    // The plan names the index it uses, so finding the name in the dumped rows is enough and does
    // not depend on the rest of SQLite's wording.
    EXPECT_NE(plan.dump().find(index), std::string::npos) << query << "\n" << plan.dump();
    // SQLite reports a temporary B-tree when it has to sort the rows itself. Its absence means the
    // index already delivers them in the requested order, so a page can stop after its ten rows.
    EXPECT_EQ(plan.dump().find("TEMP B-TREE"), std::string::npos) << query << "\n" << plan.dump();
  }
}

TEST_F(SqlBridgeTest, LaterLoadsApplyNothing) {
  ASSERT_TRUE(load().ok);
  // Whole rows are kept, execution time included, so a migration that was run and recorded again
  // would be noticed.
  const auto recorded = rows("SELECT * FROM _vellix_migrations");
  EXPECT_EQ(value_of(load()), kNotes);  // same process: the migration was taken out at first

  bridge = make_bridge();  // a new run of the program over the same folder
  EXPECT_EQ(value_of(load()), kNotes);
  EXPECT_EQ(rows("SELECT * FROM _vellix_migrations"), recorded);
  // The first migration inserts a collection; running it twice would try to add a second one.
  EXPECT_EQ(rows("SELECT COUNT(*) AS n FROM collections"), json::parse(R"([{"n":1}])"));
}

TEST_F(SqlBridgeTest, RefusesUntrustworthyDatabasesWithoutChangingThem) {
  struct Case {
    const char* name;
    const char* tamper;
    const char* error;
  };
  // The first and last tampering hit all four rows, and the error names the lowest version. The
  // middle one renames version 2 to 99: the unknown 99 is refused, and version 2 is not simply
  // applied as if it were new.
  const Case cases[] = {
      {"partially applied", "UPDATE _vellix_migrations SET success = false",
       "migration 1 is partially applied; fix and remove row from `_vellix_migrations` table"},
      {"missing", "UPDATE _vellix_migrations SET version = 99 WHERE version = 2",
       "migration 99 was previously applied but is missing in the resolved migrations"},
      {"modified", "UPDATE _vellix_migrations SET checksum = x'00'",
       "migration 1 was previously applied but has been modified"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder, so the tampering of one cannot reach the next. No
    // bridge has the database open at this point.
    std::filesystem::remove_all(app_dir);
    bridge = make_bridge();
    ASSERT_TRUE(load().ok);
    // Closing the last connection folds the write-ahead log into notes.db. Without this, the bytes
    // read below might lack changes that still sit in the log.
    bridge.reset();
    // The temporary connection closes at the end of this line, so the tampering is in notes.db
    // itself before the file is read.
    open_directly().execute(c.tamper);
    const auto before = test_support::read_bytes(app_dir / "notes.db");

    bridge = make_bridge();
    EXPECT_EQ(failure_of(load()), c.error);
    // A refused load must not leave the database usable under its key.
    EXPECT_EQ(failure_of(execute("SELECT 1")), "database sqlite:notes.db not loaded");
    // Closed before the comparison, so anything the refused load had written would have reached
    // notes.db and show up.
    bridge.reset();
    EXPECT_EQ(test_support::read_bytes(app_dir / "notes.db"), before);
  }
}

TEST_F(SqlBridgeTest, AFailedLoadStillUsesUpTheMigrations) {
  ASSERT_TRUE(load().ok);
  bridge.reset();
  open_directly().execute("UPDATE _vellix_migrations SET checksum = x'00'");
  bridge = make_bridge();
  // The altered checksum makes this load fail, and the bridge's migrations are spent on it all the
  // same.
  ASSERT_FALSE(load().ok);
  // The second load in the same process opens the database without migrating it.
  EXPECT_EQ(value_of(load()), kNotes);
  EXPECT_EQ(rows("SELECT name FROM collections"), json::parse(R"([{"name":"Vellix"}])"));
}

TEST_F(SqlBridgeTest, DeletingACollectionCascadesToEverythingInIt) {
  ASSERT_TRUE(load().ok);
  // One row affected and last insert id 2, because the collection made by the first migration has
  // id 1.
  ASSERT_EQ(value_of(execute("INSERT INTO collections (name) VALUES ($1)", {"Other"})),
            json::array({1, 2}));
  // Ids are given in order: notes a and b are 1 and 2 in collection 1, c is 3 in collection 2;
  // positionals p and q are 1 and 2. A placement lists positional, note, position and indents.
  for (const std::string sql : {
           "INSERT INTO notes (content, collection_id) VALUES ('a', 1), ('b', 1), ('c', 2)",
           "INSERT INTO positionals (name, collection_id) VALUES ('p', 1), ('q', 2)",
           "INSERT INTO positioned_notes VALUES (1, 1, 0, 0), (1, 2, 1, 1), (2, 3, 0, 0)",
       }) {
    ASSERT_TRUE(execute(sql).ok) << sql;
  }
  EXPECT_EQ(value_of(execute("DELETE FROM collections WHERE id = $1", {1}))[0], 1)
      << "rows affected counts the collection only, not what the cascades removed";
  // Collection 1 takes notes 1 and 2, positional 1 and their two placements with it. What is left
  // is collection 2 with note 3, positional 2 and the placement of note 3.
  EXPECT_EQ(rows("SELECT (SELECT group_concat(id) FROM collections) AS c,"
                 " (SELECT group_concat(id) FROM notes) AS n,"
                 " (SELECT group_concat(id) FROM positionals) AS p,"
                 " (SELECT group_concat(note_id) FROM positioned_notes) AS pn"),
            json::parse(R"([{"c":"2","n":"3","p":"2","pn":"3"}])"));

  // Deleting a note removes only its own placements.
  ASSERT_TRUE(execute("INSERT INTO notes (content, collection_id) VALUES ('d', 2)").ok);
  // The new note has id 4, one above the highest existing id. Deleting note 3 then has to leave
  // this placement in the same positional alone.
  ASSERT_TRUE(execute("INSERT INTO positioned_notes VALUES (2, 4, 1, 0)").ok);
  ASSERT_TRUE(execute("DELETE FROM notes WHERE id = 3").ok);
  EXPECT_EQ(rows("SELECT note_id FROM positioned_notes"), json::parse(R"([{"note_id":4}])"));
}

TEST_F(SqlBridgeTest, ConstraintViolationsAnswerSqlitesMessage) {
  ASSERT_TRUE(load().ok);
  ASSERT_TRUE(execute("INSERT INTO positionals (name, collection_id) VALUES ('p', 1)").ok);
  ASSERT_TRUE(execute("INSERT INTO notes (content, collection_id) VALUES ('n', 1)").ok);
  ASSERT_TRUE(execute("INSERT INTO positioned_notes VALUES (1, 1, 0, 0)").ok);
  struct Case {
    const char* query;
    json values;
    const char* error;
  };
  // In turn: a name already taken by the first collection, a note placed twice in one positional
  // although at another position, a collection that does not exist, and a text that does not
  // parse. Each answer is a fixed prefix followed by SQLite's own message.
  const Case cases[] = {
      {"INSERT INTO collections (name) VALUES ($1)",
       {"Vellix"},
       "error returned from database: UNIQUE constraint failed: collections.name"},
      {"INSERT INTO positioned_notes VALUES ($1, $2, 5, 0)",
       {1, 1},
       "error returned from database: UNIQUE constraint failed: positioned_notes.positional_id, "
       "positioned_notes.note_id"},
      {"INSERT INTO notes (content, collection_id) VALUES ($1, $2)",
       {"x", 99},
       "error returned from database: FOREIGN KEY constraint failed"},
      {"SELEC 1", json::array(), "error returned from database: near \"SELEC\": syntax error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(failure_of(execute(c.query, c.values)), c.error);
  }
  // The counts equal those before the loop, so no failed statement left a row.
  EXPECT_EQ(
      rows("SELECT (SELECT COUNT(*) FROM collections) AS c, (SELECT COUNT(*) FROM notes) AS n,"
           " (SELECT COUNT(*) FROM positioned_notes) AS pn"),
      json::parse(R"([{"c":1,"n":1,"pn":1}])"));
  // Names may repeat as long as they are NULL.
  EXPECT_TRUE(execute("INSERT INTO collections (name) VALUES (NULL), ($1)", {nullptr}).ok);
}

TEST_F(SqlBridgeTest, ACommandThatLeavesATransactionOpenIsRolledBackAndFails) {
  ASSERT_TRUE(load().ok);
  const std::string left_open = kTransactionLeftOpen;
  struct Case {
    const char* query;
    json values;
    bool is_select;
    std::string error;
  };
  // The third case goes through select because RETURNING yields rows; reading does not exempt a
  // text from the rule. The last one fails by its own error before the check for an open
  // transaction matters, so that error is the answer.
  const Case cases[] = {
      {"BEGIN; INSERT INTO collections (name) VALUES ('left open')", json::array(), false,
       left_open},
      {"BEGIN IMMEDIATE", json::array(), false, left_open},
      {"BEGIN; INSERT INTO collections (name) VALUES ('x') RETURNING id", json::array(), true,
       left_open},
      // A statement failing inside the transaction keeps its own failure, and it is rolled back.
      {"BEGIN; INSERT INTO collections (name) VALUES ('y'); INSERT INTO notes (content, "
       "collection_id) VALUES ('n', 99)",
       json::array(), false, "error returned from database: FOREIGN KEY constraint failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(failure_of(c.is_select ? select(c.query, c.values) : execute(c.query, c.values)),
              c.error);
    // Every later command finds its connection outside a transaction, and nothing of it stored.
    EXPECT_TRUE(execute("INSERT INTO collections (name) VALUES ('after')").ok);
    // Were the transaction still open, the next insert would join it and the row from the failed
    // text would be listed beside 'after'.
    EXPECT_EQ(rows("SELECT name FROM collections WHERE name <> 'Vellix' ORDER BY id"),
              json::parse(R"([{"name":"after"}])"));
    // Removes the row again, because names are unique and the next case inserts the same one.
    ASSERT_TRUE(execute("DELETE FROM collections WHERE name = 'after'").ok);
  }
  // A text that ends the transaction it opens is a transaction of its own, and is kept.
  EXPECT_TRUE(execute("BEGIN; INSERT INTO collections (name) VALUES ('whole'); COMMIT").ok);
  // The first collection and 'whole': the COMMIT inside the text was honoured.
  EXPECT_EQ(count("collections"), 2);
}

TEST_F(SqlBridgeTest, ValuesArriveAsTextAndComeBackByStoredType) {
  ASSERT_TRUE(load().ok);
  // The collection id is sent as the text "1" and still stored as a number, since the column's
  // type converts text that looks like an integer.
  EXPECT_EQ(value_of(execute("INSERT INTO notes (content, collection_id) VALUES ($1, $2)",
                             {"<b>hi</b>", "1"})),
            json::array({1, 1}));
  ASSERT_TRUE(execute("UPDATE collections SET favorite = $1 WHERE id = $2", {true, 1}).ok);
  // Conversion depends on the text: "1" came back as the number 1, but true was bound as the text
  // "true", which is no number, so favorite comes back as a string and not as a boolean or 1.
  EXPECT_EQ(rows("SELECT n.content, n.collection_id, c.favorite, c.last_open"
                 " FROM notes n JOIN collections c ON c.id = n.collection_id WHERE c.id = $1",
                 {1}),
            json::parse(R"([{"content":"<b>hi</b>","collection_id":1,"favorite":"true",
                             "last_open":null}])"));
}

TEST_F(SqlBridgeTest, CommandsOnDatabasesNotLoadedFail) {
  // One message serves all three commands. For close the query and values are extra keys, and the
  // answer is still about the database, not about them.
  const json other = {{"db", "sqlite:other.db"}, {"query", "SELECT 1"}, {"values", json::array()}};
  for (const char* command : {"execute", "select", "close"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(failure_of(call(*bridge, command, other)), "database sqlite:other.db not loaded");
  }
}

TEST_F(SqlBridgeTest, ClosedPoolsRefuseUntilLoadedAgain) {
  ASSERT_TRUE(load().ok);
  EXPECT_EQ(value_of(call(*bridge, "close", {{"db", kNotes}})), true);
  // A closed database is still known to the bridge, so the answer differs from the "not loaded"
  // one; it takes another load to open it again.
  EXPECT_EQ(failure_of(select("SELECT 1")), "attempted to acquire a connection on a closed pool");
  ASSERT_TRUE(load().ok);
  EXPECT_TRUE(select("SELECT 1").ok);
  // Without `db` every loaded database closes.
  EXPECT_EQ(value_of(call(*bridge, "close", json::object())), true);
  // After closing everything, the database is again known but closed.
  EXPECT_EQ(failure_of(execute("SELECT 1")), "attempted to acquire a connection on a closed pool");
}

TEST_F(SqlBridgeTest, AnswersCommandsInTheOrderTheyArrived) {
  ASSERT_TRUE(load().ok);
  std::vector<std::future<Outcome>> answers;
  for (int i = 0; i < 100; ++i) {
    // Sends 200 commands before reading any answer. Insert i lands at index 2i and the select that
    // follows it at 2i + 1, which the second loop relies on.
    answers.push_back(send(*bridge, "execute",
                           {{"db", kNotes},
                            {"query", "INSERT INTO notes (content, collection_id) VALUES ($1, 1)"},
                            {"values", {std::to_string(i)}}}));
    // Adding 0 turns the text content into a number. As text, "9" would rank above "10", and max
    // would be wrong from the eleventh note on.
    answers.push_back(send(*bridge, "select",
                           {{"db", kNotes},
                            {"query", "SELECT COUNT(*) AS n, max(content + 0) AS last FROM notes"},
                            {"values", json::array()}}));
  }
  for (int i = 0; i < 100; ++i) {
    // Insert i affects one row and gets id i + 1. The select after it must count exactly i + 1
    // notes with i as the largest, so one command overtaking another changes a number.
    EXPECT_EQ(value_of(answers[2 * static_cast<std::size_t>(i)].get()), json::array({1, i + 1}));
    EXPECT_EQ(value_of(answers[2 * static_cast<std::size_t>(i) + 1].get()),
              json::array({{{"n", i + 1}, {"last", i}}}));
  }
}

TEST_F(SqlBridgeTest, RefusesBadArgumentsAndUnknownCommands) {
  struct Case {
    const char* command;
    json message;
    const char* error;
  };
  // The db of close may be left out, but a given one must be a string. An unknown command is
  // refused as such even with no arguments, not for a missing key.
  const Case cases[] = {
      {"load", json::object(), "command load missing required key db"},
      {"load",
       {{"db", 5}},
       "invalid args `db` for command `load`: invalid type: integer `5`, expected a string"},
      {"execute",
       {{"db", kNotes}, {"query", "SELECT 1"}},
       "command execute missing required key values"},
      {"select",
       {{"db", kNotes}, {"query", "SELECT 1"}, {"values", "x"}},
       "invalid args `values` for command `select`: invalid type: string \"x\", expected a "
       "sequence"},
      {"close",
       {{"db", true}},
       "invalid args `db` for command `close`: invalid type: boolean `true`, expected a string"},
      {"drop", json::object(), "command drop not found"},
      {"", json::object(), "command  not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(failure_of(call(*bridge, c.command, c.message)), c.error);
  }
}

TEST_F(SqlBridgeTest, ConnectionStringsStayInsideTheAppFolder) {
  struct Case {
    const char* db;
    const char* error;
  };
  // Without a colon there is no scheme to split off, which is the first error. The others have
  // one, but what follows is empty, climbs out of the folder or is absolute, and these share the
  // second error.
  const Case cases[] = {
      {"notes.db", "Couldn't parse the connection string for DB!"},
      {"sqlite:", "Problem creating fully qualified path to Database file!"},
      {"sqlite:../escaped.db", "Problem creating fully qualified path to Database file!"},
      {"sqlite:/tmp/absolute.db", "Problem creating fully qualified path to Database file!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.db);
    EXPECT_EQ(failure_of(load(c.db)), c.error);
  }
  // The place where "../escaped.db" would have been created.
  EXPECT_FALSE(std::filesystem::exists(app_dir.parent_path() / "escaped.db"));
  // Any scheme before the colon names a file in the folder, under the key the page sent.
  EXPECT_EQ(value_of(load("other:extra.db")), "other:extra.db");
  EXPECT_TRUE(std::filesystem::exists(app_dir / "extra.db"));
}

TEST_F(SqlBridgeTest, ReportsAnAppFolderThatCannotBeCreated) {
  std::filesystem::create_directories(app_dir.parent_path());
  // A regular file takes the name of the app folder, so the folder cannot be created. Its parent
  // had to be made first for this file to be written.
  test_support::write_bytes(app_dir, "a file where the folder should be");
  EXPECT_EQ(failure_of(load()), "Problem creating App directory!");
}

TEST_F(SqlBridgeTest, SqlCannotReachFilesOutsideItsDatabase) {
  ASSERT_TRUE(load().ok);
  // Beside the app folder, in the test's own temporary folder, and empty, so any file that appears
  // in it was made by the SQL under test.
  const auto outside = dir / "outside";
  std::filesystem::create_directories(outside);
  const auto other = (outside / "other.db").string();
  const auto copy = (outside / "copy.db").string();
  const std::string attach_refused =
      "error returned from database: not authorized: ATTACH and VACUUM INTO cannot open or "
      "write other database files";
  struct Case {
    std::string query;
    json values;
    std::string error;
  };
  // The same two statements in many spellings: lower case, without the word DATABASE, as a URI,
  // behind another statement or a line break. With $1 the file name is not in the text at all.
  // Even a file inside the app folder is refused, so the rule does not depend on the location.
  const Case cases[] = {
      {"ATTACH DATABASE '" + other + "' AS x", json::array(), attach_refused},
      {"attach database '" + other + "' as x", json::array(), attach_refused},
      {"ATTACH '" + other + "' AS x", json::array(), attach_refused},
      {"ATTACH $1 AS x", {other}, attach_refused},
      {"ATTACH 'file:" + other + "?mode=rwc' AS x", json::array(), attach_refused},
      {"ATTACH '" + (app_dir / "extra.db").string() + "' AS x", json::array(), attach_refused},
      {"VACUUM INTO '" + copy + "'", json::array(), attach_refused},
      {"vacuum main into '" + copy + "'", json::array(), attach_refused},
      {"VACUUM INTO $1", {copy}, attach_refused},
      {"SELECT 1; ATTACH DATABASE '" + other + "' AS x", json::array(), attach_refused},
      {"SELECT 1;\n  Vacuum Into '" + copy + "';", json::array(), attach_refused},
      {"PRAGMA temp_store_directory = '" + outside.string() + "'", json::array(),
       "error returned from database: not authorized: the folders of SQLite's own files cannot "
       "be changed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(failure_of(execute(c.query, c.values)), c.error);
    // A select is given the same text as execute, because either command could carry such a
    // statement.
    EXPECT_EQ(failure_of(select(c.query, c.values)), c.error);
    // Inside a batch's transaction VACUUM is refused earlier, for running in a transaction.
    EXPECT_FALSE(batch({{{"query", c.query}, {"values", c.values}}}).ok);
    // Checked after every case, so a file made by a refused statement is blamed on the right
    // query.
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    EXPECT_FALSE(std::filesystem::exists(app_dir / "extra.db"));
  }
  // A single entry, main, shows that no other database stayed attached to the connection.
  EXPECT_EQ(rows("PRAGMA database_list"), json::parse(R"([{"seq":0,"name":"main","file":")" +
                                                      (app_dir / "notes.db").string() + R"("}])"));

  // What stays allowed: compacting the database in place, reading the pragma.
  EXPECT_TRUE(execute("VACUUM").ok);
  EXPECT_TRUE(select("PRAGMA temp_store_directory").ok);
}

TEST_F(SqlBridgeTest, BatchStoresEveryStatementTogetherAndAnswersEach) {
  ASSERT_TRUE(load().ok);
  // An object in place of a value stands for the insert id of an earlier statement in the batch,
  // counted from 0. Here that is the new collection, so its id need not be known when the batch is
  // sent.
  const json ref0 = {{"insertIdOf", 0}};
  const auto answer = batch(json::array({
      {{"query", "INSERT INTO collections (name) VALUES ($1)"}, {"values", {"Trip"}}},
      {{"query", "INSERT INTO notes (content, collection_id) VALUES ($1, $2)"},
       {"values", {"first", ref0}}},
      {{"query", "INSERT INTO notes (content, collection_id) VALUES ($1, $2)"},
       {"values", {"second", ref0}}},
      {{"query", "INSERT INTO positionals (name, collection_id) VALUES ($1, $2)"},
       {"values", {"Plan", ref0}}},
      {{"query", "INSERT INTO positioned_notes VALUES ($1, $2, 0, 0), ($1, $3, 1, 2)"},
       {"values", {{{"insertIdOf", 3}}, {{"insertIdOf", 2}}, {{"insertIdOf", 1}}}}},
      {{"query", "UPDATE notes SET content = upper(content) WHERE collection_id = $1"},
       {"values", {ref0}}},
  }));
  // The collection gets id 2, the notes 1 and 2, the positional 1. The fifth statement adds two
  // placements, hence [2,2]. The final update changes two notes and inserts nothing, so it repeats
  // the last insert id 2.
  EXPECT_EQ(value_of(answer), json::parse("[[1,2],[1,1],[1,2],[1,1],[2,2],[2,2]]"))
      << "rows affected and the last insert id after each statement, as execute answers them";
  // The placements refer to statement 2 before statement 1, so the second note stands at position
  // 0 and the first at position 1 with two indents. Crossed references would swap them.
  EXPECT_EQ(rows("SELECT n.content, p.position, p.indents FROM positioned_notes p"
                 " JOIN notes n ON n.id = p.note_id JOIN positionals s ON s.id = p.positional_id"
                 " WHERE s.collection_id = 2 AND n.collection_id = 2 ORDER BY p.position"),
            json::parse(R"([{"content":"SECOND","position":0,"indents":0},
                            {"content":"FIRST","position":1,"indents":2}])"));
  // An empty batch succeeds with an empty list of answers.
  EXPECT_EQ(value_of(batch(json::array())), json::array());
}

TEST_F(SqlBridgeTest, AnInsertIdReferenceFindsARowThatGotTheSameIdAsAnEarlierInsertElsewhere) {
  ASSERT_TRUE(load().ok);
  // Note 1 and 2: the connection's last insert id is 2, the id the next collection gets too.
  ASSERT_TRUE(execute("INSERT INTO notes (content, collection_id) VALUES ('a', 1), ('b', 1)").ok);
  // The insert id is 2 before the new collection and 2 after it. Deciding whether a statement
  // inserted by comparing the two would wrongly find no row, and the reference in the last
  // statement would be refused.
  const auto answer = batch(json::array({
      {{"query", "UPDATE collections SET favorite = 1"}, {"values", json::array()}},
      {{"query", "INSERT INTO collections (name) VALUES ('Two')"}, {"values", json::array()}},
      {{"query", "INSERT INTO notes (content, collection_id) VALUES ('c', $1)"},
       {"values", {{{"insertIdOf", 1}}}}},
  }));
  EXPECT_EQ(value_of(answer), json::parse("[[1,2],[1,2],[1,3]]"))
      << "a statement that inserts nothing answers the last insert id before it, as execute does";
  // The note is in collection 2, so the reference did resolve to the new collection's id.
  EXPECT_EQ(rows("SELECT content FROM notes WHERE collection_id = 2"),
            json::parse(R"([{"content":"c"}])"));
}

TEST_F(SqlBridgeTest, AFailedBatchLeavesNothingBehind) {
  ASSERT_TRUE(load().ok);
  // Collection 1 exists from the first migration, so an insert fails only when a case names
  // another collection or a reference that cannot be resolved.
  const auto insert_note = [](const char* content, json collection = 1) {
    return json{{"query", "INSERT INTO notes (content, collection_id) VALUES ($1, $2)"},
                {"values", {content, collection}}};
  };
  // Most cases start with this change, so there is something to undo when a later statement fails.
  // It also serves as a statement that inserts no row.
  const json rename = {{"query", "UPDATE collections SET name = 'Renamed' WHERE id = 1"},
                       {"values", json::array()}};
  const auto sql = [](const char* query) {
    return json{{"query", query}, {"values", json::array()}};
  };
  struct Case {
    const char* name;
    json statements;
    std::string error;
  };
  // COMMIT, END and ROLLBACK would end the transaction around the batch. A COMMIT has to be
  // stopped before it takes effect: once the rename were committed, no rollback could bring the
  // old name back.
  const Case cases[] = {
      {"a constraint fails in the middle",
       {rename, insert_note("a"), insert_note("b", 99), insert_note("c")},
       "error returned from database: FOREIGN KEY constraint failed"},
      {"the last statement fails",
       {rename, insert_note("a"), sql("INSERT INTO nowhere VALUES (1)")},
       "error returned from database: no such table: nowhere"},
      {"a reference to a statement that inserted nothing",
       {insert_note("a"), rename, insert_note("b", {{"insertIdOf", 1}})},
       "statements[2] refers to the insert id of statements[1], which inserted no row"},
      {"a statement commits early",
       {rename, insert_note("a"), sql("COMMIT"), insert_note("b")},
       kBatchTransactionEndedText},
      {"a statement ends early", {rename, sql("END TRANSACTION")}, kBatchTransactionEndedText},
      {"a statement rolls back",
       {rename, insert_note("a"), sql("ROLLBACK"), insert_note("b")},
       kBatchTransactionEndedText},
      {"a statement begins another transaction",
       {rename, sql("BEGIN"), insert_note("a")},
       "error returned from database: cannot start a transaction within a transaction"},
      {"a multi-statement text fails part-way",
       {rename, sql("INSERT INTO notes (content, collection_id) VALUES ('x', 1); SELEC 1")},
       "error returned from database: near \"SELEC\": syntax error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failure_of(batch(c.statements)), c.error);
    // The name would read Renamed if the first statement of a failed batch had been kept.
    EXPECT_EQ(rows("SELECT name FROM collections"), json::parse(R"([{"name":"Vellix"}])"));
    EXPECT_EQ(count("notes"), 0);
    // The connection is left outside any transaction: the next command is stored at once.
    ASSERT_TRUE(execute("INSERT INTO notes (content, collection_id) VALUES ('kept', 1)").ok);
    // Another connection sees committed rows only. Had the failed batch left its transaction open,
    // the new note would be invisible here and the count 0.
    auto direct = open_directly();
    auto kept = direct.prepare("SELECT COUNT(*) FROM notes");
    ASSERT_TRUE(kept->step());
    EXPECT_EQ(kept->column_int64(0), 1);
    // Empties the table for the next case, which expects 0 notes. The read still open on the
    // second connection does not block this write, because the database is in WAL mode.
    ASSERT_TRUE(execute("DELETE FROM notes").ok);
  }
}

TEST_F(SqlBridgeTest, BatchRefusesMalformedStatementsBeforeRunningAny) {
  ASSERT_TRUE(load().ok);
  // A statement that would succeed. Placed before the faulty one, it shows whether anything ran
  // before the whole list had been checked.
  const json insert = {{"query", "INSERT INTO notes (content, collection_id) VALUES ('a', 1)"},
                       {"values", json::array()}};
  const std::string prefix = "invalid args `statements` for command `batch`: ";
  struct Case {
    json message;
    std::string error;
  };
  // Errors name the statement, and where it applies the value, by index from 0. A reference must
  // point backwards: insertIdOf 1 inside statement 1 names itself and is refused. A negative
  // index, an additional key or another key name is not read as a reference at all, which gives
  // the other message.
  const Case cases[] = {
      {{{"db", kNotes}}, "command batch missing required key statements"},
      {{{"statements", json::array()}}, "command batch missing required key db"},
      {{{"db", kNotes}, {"statements", "INSERT"}},
       prefix + "invalid type: string \"INSERT\", expected a sequence"},
      {{{"db", kNotes}, {"statements", {insert, 5}}},
       prefix + "statements[1]: invalid type: integer `5`, expected a map with a string `query` "
                "and a sequence `values`"},
      {{{"db", kNotes}, {"statements", {insert, {{"values", json::array()}}}}},
       prefix + "statements[1]: missing required key query"},
      {{{"db", kNotes}, {"statements", {{{"query", "SELECT 1"}}}}},
       prefix + "statements[0]: missing required key values"},
      {{{"db", kNotes}, {"statements", {{{"query", 1}, {"values", json::array()}}}}},
       prefix + "statements[0].query: invalid type: integer `1`, expected a string"},
      {{{"db", kNotes}, {"statements", {{{"query", "SELECT 1"}, {"values", {{"a", 1}}}}}}},
       prefix + "statements[0].values: invalid type: map, expected a sequence"},
      {{{"db", kNotes},
        {"statements", {insert, {{"query", "SELECT $1"}, {"values", {{{"insertIdOf", 1}}}}}}}},
       prefix + "statements[1].values[0]: insertIdOf 1 names no earlier statement"},
      {{{"db", kNotes},
        {"statements", {insert, {{"query", "SELECT $1"}, {"values", {{{"insertIdOf", -1}}}}}}}},
       prefix + "statements[1].values[0]: invalid type: map, expected {\"insertIdOf\": index of "
                "an earlier statement}"},
      {{{"db", kNotes},
        {"statements",
         {insert, {{"query", "SELECT $1"}, {"values", {{{"insertIdOf", 0}, {"x", 1}}}}}}}},
       prefix + "statements[1].values[0]: invalid type: map, expected {\"insertIdOf\": index of "
                "an earlier statement}"},
      {{{"db", kNotes},
        {"statements", {insert, {{"query", "SELECT $1"}, {"values", {{{"insertId", 0}}}}}}}},
       prefix + "statements[1].values[0]: invalid type: map, expected {\"insertIdOf\": index of "
                "an earlier statement}"},
      {{{"db", "sqlite:other.db"}, {"statements", {insert}}},
       "database sqlite:other.db not loaded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.dump());
    // Sent directly, because the batch helper would add the db and statements keys that some cases
    // leave out.
    EXPECT_EQ(failure_of(call(*bridge, "batch", c.message)), c.error);
  }
  // Several cases began with the valid insert, and none of them stored a note.
  EXPECT_EQ(count("notes"), 0);
}

TEST_F(SqlBridgeTest, BatchesKeepTheirPlaceAmongTheOtherCommands) {
  ASSERT_TRUE(load().ok);
  const std::string insert = "INSERT INTO notes (content, collection_id) VALUES ($1, 1)";
  // None of the three commands is waited for before the next is sent, so their order rests on the
  // bridge alone.
  auto first = send(*bridge, "execute", {{"db", kNotes}, {"query", insert}, {"values", {"a"}}});
  auto grouped =
      send(*bridge, "batch",
           {{"db", kNotes},
            {"statements",
             {{{"query", insert}, {"values", {"b"}}}, {{"query", insert}, {"values", {"c"}}}}}});
  auto counted = send(*bridge, "select",
                      {{"db", kNotes},
                       {"query", "SELECT group_concat(content, '') AS all_notes FROM notes"},
                       {"values", json::array()}});
  EXPECT_EQ(value_of(first.get()), json::array({1, 1}));
  // Ids 2 and 3 show that the batch ran after the single insert and that nothing came between its
  // statements.
  EXPECT_EQ(value_of(grouped.get()), json::parse("[[1,2],[1,3]]"));
  // The select was sent last and sees all three notes, so it neither overtook the batch nor read
  // it half done.
  EXPECT_EQ(value_of(counted.get()), json::parse(R"([{"all_notes":"abc"}])"));
}

// A database's command hook (the search index's catching up) runs before each command and again
// once its answer has gone: the answer does not wait for that second run, the next command does.
TEST(SqlBridgeCommandHook, RunsAgainAfterTheAnswerAndBeforeTheNextCommand) {
  TempDir dir;
  // The hook counts its runs here while the test's thread waits and reads, so the counter is
  // atomic.
  std::atomic<int> runs = 0;
  std::promise<void> release;
  // A shared future can be copied along with the lambda that captures it, which a plain future
  // cannot.
  const auto released = release.get_future().share();
  SqlBridgeOptions options;
  // Stored under the same connection string that load is given below; that is how the setup is
  // matched to the database.
  options.setups.emplace(kNotes, DatabaseSetup{nullptr,
                                               nullptr,
                                               [&runs, released](sqlite::Connection&) {
                                                 // The run after the first command's answer.
                                                 if (++runs == 2) released.wait();
                                               },
                                               {}});
  // Declared after the counter, the promise and the options, so the bridge is destroyed while the
  // things its hook uses still exist.
  SqlBridge bridge(dir / "Vellix", notes_database_migrations(), options);
  // Whatever fails, the hook is let go before the bridge waits for its commands.
  struct LetGo {
    std::promise<void>& release;
    // Set once the test has released the hook itself. A second set_value on the same promise
    // throws, and from a destructor that would end the program.
    bool done = false;
    ~LetGo() {
      if (!done) release.set_value();
    }
  } let_go{release};
  ASSERT_TRUE(call(bridge, "load", {{"db", kNotes}}).ok);

  auto first = send(bridge, "execute",
                    {{"db", kNotes},
                     {"query", "INSERT INTO notes (content, collection_id) VALUES ('a', 1)"},
                     {"values", json::array()}});
  // The hook's second run is blocked at this point, so an answer that waited for it would never
  // come. The five seconds merely bound the failure.
  ASSERT_EQ(first.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_TRUE(first.get().ok);
  auto next = send(bridge, "select",
                   {{"db", kNotes}, {"query", "SELECT 1 AS one"}, {"values", json::array()}});
  // Here the timeout is the expected result: the select cannot start while the run after the first
  // answer is held up.
  EXPECT_EQ(next.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  release.set_value();
  // Follows the release directly, so that let_go does not release a second time at the end of the
  // test.
  let_go.done = true;
  EXPECT_EQ(value_of(next.get()), json::parse(R"([{"one":1}])"));
  // A history query runs no hook; it waits for the select's second run.
  EXPECT_TRUE(call(bridge, "history", {{"db", kNotes}}).ok);
  // Two runs around the insert and two around the select; load and history add none. If load ran
  // the hook, the second run would fall before the insert's answer and the test would block there.
  EXPECT_EQ(runs, 4);
}

}  // namespace
}  // namespace vellix::storage
