/*
 * Drives undo and redo of database changes through the commands of SqlBridge, on a real SQLite
 * file that is seeded afresh for each test. A command may carry a step, an id with a label; its
 * row changes then become an undo entry, and consecutive commands with the same id share one. The
 * tests run such commands, sometimes change rows without a step in between, then undo or redo and
 * compare the answer, the labels in the history and the rows themselves. They cover exact
 * restoring, merging, refusal when rows have changed since, new names for rows whose unique name
 * is taken, checks of the step argument, and the limit on kept steps.
 */
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "storage/history/history_commands.hpp"
#include "storage/sql/notes_bridge_options.hpp"
#include "storage/sql/notes_migrations.hpp"
#include "storage/sql/sql_bridge.hpp"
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

constexpr const char* kNotes = "sqlite:notes.db";
const std::string kUndoRefusedText = kUndoRefused;
const std::string kRedoRefusedText = kRedoRefused;

json step(const std::string& id, const std::string& label) {
  return {{"id", id}, {"label", label}};
}

json sql(const std::string& query, const json& values = json::array()) {
  return {{"query", query}, {"values", values}};
}

// Every column of every row, with dates and flags the defaults would not give back.
constexpr const char* kSeed = R"(
  UPDATE collections SET created_at = '2020-01-01 09:00:00' WHERE id = 1;
  INSERT INTO collections (id, name, created_at, last_open, favorite)
    VALUES (2, 'Work', '2021-02-03 04:05:06', '2024-05-06 07:08:09', 1);
  INSERT INTO notes (id, content, created_at, updated_at, collection_id) VALUES
    (1, 'first', '2022-01-01 10:00:00', '2022-01-02 10:00:00', 2),
    (2, 'second', '2022-01-03 10:00:00', '2022-01-04 10:00:00', 2),
    (3, 'elsewhere', '2022-01-05 10:00:00', '2022-01-06 10:00:00', 1);
  INSERT INTO positionals (id, name, created_at, last_open, collection_id, is_subset) VALUES
    (1, 'Plan', '2023-01-01 00:00:00', '2023-02-02 00:00:00', 2, 0),
    (2, 'Subset', '2023-03-03 00:00:00', NULL, 2, 1);
  INSERT INTO positioned_notes VALUES (1, 1, 0, 0), (1, 2, 1, 1), (2, 2, 0, 2);
)";

// Holds one bridge over one notes.db and wraps its commands, so that a test reads as a list of
// edits, undos and dumps. The seed uses note ids 1 to 3 and collection ids 1 and 2, and many
// expected results count on the next free ids being 4 and 3.
class UndoRedoTest : public ::testing::Test {
 protected:
  UndoRedoTest() { start(); }

  // With these options a collection whose name was taken comes back under a free one. A default
  // SqlBridgeOptions has no such rule, and the same undo is refused.
  static SqlBridgeOptions notes_options() { return notes_bridge_options(std::cerr); }

  // A new run of the program over a new, seeded notes.db.
  void start(SqlBridgeOptions options = notes_options()) {
    // The old bridge goes first, so that its database is no longer in use when the folder is
    // removed.
    bridge.reset();
    std::filesystem::remove_all(app_dir);
    bridge = std::make_unique<SqlBridge>(app_dir, notes_database_migrations(), std::move(options));
    ASSERT_TRUE(call(*bridge, "load", {{"db", kNotes}}).ok);
    // Sent without a step, so the seed is not recorded and the history starts out empty.
    ASSERT_TRUE(execute(kSeed).ok);
  }

  // A null with_step leaves the key out of the message altogether, whereas run() sends it even
  // when it is null; the bridge takes both as no step.
  Outcome execute(const std::string& query, const json& values = json::array(),
                  const json& with_step = nullptr) {
    json message = {{"db", kNotes}, {"query", query}, {"values", values}};
    if (!with_step.is_null()) message["step"] = with_step;
    return call(*bridge, "execute", message);
  }
  // Runs the statements with `command`: all of them as one batch, or the first alone.
  Outcome run(const std::string& command, const std::vector<json>& statements,
              const json& with_step) {
    if (command == "batch")
      return call(*bridge, "batch",
                  {{"db", kNotes}, {"statements", statements}, {"step", with_step}});
    // What sql() built already has the keys query and values, so only the database and the step
    // are missing.
    json message = statements[0];
    message["db"] = kNotes;
    message["step"] = with_step;
    return call(*bridge, command, message);
  }
  Outcome command(const std::string& name) { return call(*bridge, name, {{"db", kNotes}}); }
  // The value is null when there is nothing to undo, and otherwise what answer() builds.
  // value_of() is for commands that succeed; a refused undo is read with
  // failure_of(command("undo")).
  json undo() { return value_of(command("undo")); }
  json redo() { return value_of(command("redo")); }
  json history() { return value_of(command("history")); }
  json rows(const std::string& query) {
    return value_of(
        call(*bridge, "select", {{"db", kNotes}, {"query", query}, {"values", json::array()}}));
  }

  // Every row of every table but SQLite's own, all columns, in a fixed order.
  // Every row of every table; a virtual table by its rows (with their rowid), not by the layout
  // of the tables it keeps them in, which may differ for the same rows.
  json dump() {
    // SQLite's own tables are left out because sqlite_sequence keeps its count when an insert is
    // undone, so a dump holding it would differ from the one taken before. The underscore is
    // escaped since LIKE would otherwise let it match any character.
    json tables = json::object();
    for (const auto& table :
         rows("SELECT name, type FROM pragma_table_list WHERE schema = 'main' AND type != 'shadow' "
              "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name")) {
      const auto name = table["name"].get<std::string>();
      // The number of columns is needed to sort by each of them in turn, as in ORDER BY 1, 2, 3
      // for three. Without a full order, equal tables could give different dumps after rows are
      // deleted and put back.
      const auto columns =
          rows("SELECT COUNT(*) AS n FROM pragma_table_info('" + name + "')")[0]["n"].get<int>();
      // SELECT * leaves out the rowid, so it is asked for by name for a virtual table. It comes
      // first, and as it is unique it settles the order alone.
      const auto rowid = table["type"] == "virtual" ? "rowid AS row, " : "";
      std::string query = "SELECT " + std::string(rowid) + "* FROM \"" + name + "\" ORDER BY 1";
      for (int column = 2; column <= columns; ++column) query += ", " + std::to_string(column);
      tables[name] = rows(query);
    }
    return tables;
  }

  // What undo and redo return: the label of the step, and one item for each row that had to come
  // back under another name. The default, an empty array, says that no row was renamed.
  static json answer(const std::string& label, const json& restored = json::array()) {
    return {{"label", label}, {"restored", restored}};
  }
  // What the history command returns: the label of the next step to undo and of the next to redo,
  // with null for a side that is empty.
  static json labels(const json& undo, const json& redo) {
    return {{"undo", undo}, {"redo", redo}};
  }

  // The order of these members matters. app_dir is built from dir, and since members are destroyed
  // in reverse, the bridge is gone before dir removes the folder beneath it.
  TempDir dir;
  std::filesystem::path app_dir = dir / "Vellix";
  std::unique_ptr<SqlBridge> bridge;
};

TEST_F(UndoRedoTest, UndoAndRedoRestoreEveryRowExactly) {
  struct Action {
    const char* label;
    const char* command;
    std::vector<json> statements;
  };
  // Each action runs as a single step on a fresh seed. In the second one, insertIdOf 0 stands for
  // the id of the row that statement 0 of the batch inserted, so $1 becomes the new note's id.
  // Deleting collection 2 also takes its notes, its positionals and their placements, so undo has
  // to put back rows of several tables that refer to each other.
  const Action actions[] = {
      {"Insert a note",
       "select",
       {sql("INSERT INTO notes (content, created_at, updated_at, collection_id) VALUES "
            "('new', '2025-01-01 00:00:00', '2025-01-01 00:00:00', 2) RETURNING id")}},
      {"Insert a placed note",
       "batch",
       {sql("INSERT INTO notes (content, collection_id) VALUES ('placed', 2)"),
        sql("INSERT INTO positioned_notes VALUES (1, $1, 2, 3)", {{{"insertIdOf", 0}}})}},
      {"Edit a note",
       "execute",
       {sql("UPDATE notes SET content = $1, updated_at = $2 WHERE id = 1",
            {"edited", "2025-06-07 08:09:10"})}},
      {"Delete a placed note", "execute", {sql("DELETE FROM notes WHERE id = 2")}},
      {"Delete a positional with its notes",
       "batch",
       {sql("DELETE FROM notes WHERE id IN "
            "(SELECT note_id FROM positioned_notes WHERE positional_id = 1)"),
        sql("DELETE FROM positionals WHERE id = 1")}},
      {"Reorder",
       "execute",
       {sql("UPDATE positioned_notes SET position = 1 - position WHERE positional_id = 1")}},
      {"Delete a collection", "execute", {sql("DELETE FROM collections WHERE id = 2")}},
      {"Rename a collection", "execute", {sql("UPDATE collections SET name = 'Job' WHERE id = 2")}},
      // Its name is free again once the other collection's is given back.
      {"Pass a name on",
       "batch",
       {sql("DELETE FROM collections WHERE id = 2"),
        sql("UPDATE collections SET name = 'Work' WHERE id = 1")}},
  };
  for (const auto& action : actions) {
    SCOPED_TRACE(action.label);
    start();
    const auto before = dump();
    ASSERT_TRUE(run(action.command, action.statements, step("s", action.label)).ok);
    const auto after = dump();
    // An action that changed nothing would pass the checks below without testing them.
    ASSERT_NE(after, before);

    EXPECT_EQ(undo(), answer(action.label));
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(redo(), answer(action.label));
    EXPECT_EQ(dump(), after);
    // The second undo works from what the redo recorded, not from the first run, so this shows
    // that a step survives the whole round.
    EXPECT_EQ(undo(), answer(action.label));
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(history(), labels(nullptr, action.label));
    // One action is one entry, even as a batch of several statements, and nothing lies below it.
    EXPECT_EQ(undo(), nullptr);
  }
}

// Three commands share the id "typing" and become one entry. Undo goes straight from 'ab' back to
// 'first' without stopping at 'a', and also removes the note that the batch inserted.
TEST_F(UndoRedoTest, CommandsOfOneStepAreUndoneTogether) {
  const auto before = dump();
  ASSERT_TRUE(
      execute("UPDATE notes SET content = 'a' WHERE id = 1", json::array(), step("typing", "Type"))
          .ok);
  ASSERT_TRUE(
      execute("UPDATE notes SET content = 'ab' WHERE id = 1", json::array(), step("typing", "Type"))
          .ok);
  ASSERT_TRUE(run("batch", {sql("INSERT INTO notes (content, collection_id) VALUES ('c', 1)")},
                  step("typing", "Another label"))
                  .ok);
  EXPECT_EQ(history(), labels("Another label", nullptr)) << "the newest label names the step";

  EXPECT_EQ(undo(), answer("Another label"));
  EXPECT_EQ(dump(), before);
  EXPECT_EQ(history(), labels(nullptr, "Another label"));
  EXPECT_EQ(redo(), answer("Another label"));
  // Note 4 is the inserted one: redo gives it back its old id, the first one free after the seed.
  EXPECT_EQ(rows("SELECT content FROM notes WHERE id IN (1, 4) ORDER BY id"),
            json::parse(R"([{"content":"ab"},{"content":"c"}])"));
}

TEST_F(UndoRedoTest, AStepWhoseCommandsCancelOutLeavesNothingToUndo) {
  ASSERT_TRUE(
      execute("UPDATE notes SET content = 'kept' WHERE id = 2", json::array(), step("1", "Edit"))
          .ok);
  // A note made and deleted again within one step: nothing of it is left to take back.
  const auto inserted =
      value_of(execute("INSERT INTO notes (content, collection_id) VALUES ('brief', 1)",
                       json::array(), step("2", "New Note")));
  // The second element of what execute returns is the id of the inserted row.
  const auto id = inserted[1].get<std::int64_t>();
  ASSERT_TRUE(
      execute("DELETE FROM notes WHERE id = $1", json::array({id}), step("2", "Delete Note")).ok);
  // The insert and the delete of step "2" merge to nothing, so its entry goes away and the step
  // before it is the newest again.
  EXPECT_EQ(history(), labels("Edit", nullptr));
  EXPECT_EQ(undo(), answer("Edit"));
}

// Once a new step is recorded, the undone one can no longer be redone: note 2 keeps 'second' while
// the edits of steps "1" and "3" stay.
TEST_F(UndoRedoTest, ANewStepAfterUndoClearsRedo) {
  ASSERT_TRUE(
      execute("UPDATE notes SET content = 'a' WHERE id = 1", json::array(), step("1", "First")).ok);
  ASSERT_TRUE(
      execute("UPDATE notes SET content = 'b' WHERE id = 2", json::array(), step("2", "Second"))
          .ok);
  EXPECT_EQ(undo(), answer("Second"));
  EXPECT_EQ(history(), labels("First", "Second"));

  ASSERT_TRUE(
      execute("UPDATE notes SET content = 'c' WHERE id = 3", json::array(), step("3", "Third")).ok);
  EXPECT_EQ(history(), labels("Third", nullptr));
  EXPECT_EQ(redo(), nullptr);
  EXPECT_EQ(rows("SELECT content FROM notes ORDER BY id"),
            json::parse(R"([{"content":"a"},{"content":"second"},{"content":"c"}])"));
}

// Redo has to survive changes that are not steps. After the undo, only "Edit" waits on the redo
// side, and it must still be there, and still apply, after four commands that record nothing.
TEST_F(UndoRedoTest, CommandsWithoutAStepAreNotRecordedAndKeepRedo) {
  ASSERT_TRUE(
      execute("UPDATE notes SET content = 'a' WHERE id = 1", json::array(), step("1", "Edit")).ok);
  EXPECT_EQ(undo(), answer("Edit"));

  ASSERT_TRUE(execute("UPDATE notes SET content = 'other' WHERE id = 3").ok);
  // Here the step is sent as an explicit null.
  ASSERT_TRUE(run("batch", {sql("INSERT INTO collections (name) VALUES ('Plain')")}, nullptr).ok);
  // A step that changes nothing is no entry either.
  ASSERT_TRUE(run("select", {sql("SELECT * FROM notes")}, step("read", "Read")).ok);
  // No note has the id 99, so the statement succeeds without touching a row.
  ASSERT_TRUE(
      execute("UPDATE notes SET content = 'x' WHERE id = 99", json::array(), step("none", "None"))
          .ok);
  EXPECT_EQ(history(), labels(nullptr, "Edit"));

  // The edit made in between was to note 3, and this step only touches note 1, so nothing stands
  // in its way.
  EXPECT_EQ(redo(), answer("Edit"));
  EXPECT_EQ(rows("SELECT content FROM notes ORDER BY id"),
            json::parse(R"([{"content":"a"},{"content":"second"},{"content":"other"}])"));
}

TEST_F(UndoRedoTest, AFailedCommandRecordsNothing) {
  ASSERT_TRUE(
      execute("UPDATE notes SET content = 'a' WHERE id = 1", json::array(), step("1", "Edit")).ok);
  const auto before = dump();
  struct Failing {
    const char* name;
    const char* command;
    std::vector<json> statements;
  };
  // Only collections 1 and 2 exist, so a collection_id of 99 breaks the foreign key. In the first
  // case, the CASE gives note 1 a valid collection and note 3 the missing one. The last case opens
  // a transaction and never ends it, which fails the command and undoes its update.
  const Failing failing[] = {
      {"a statement fails after changing a row",
       "execute",
       {sql("UPDATE notes SET content = 'b', collection_id = CASE id WHEN 1 THEN 2 ELSE 99 END "
            "WHERE id IN (1, 3)")}},
      {"a batch fails",
       "batch",
       {sql("UPDATE notes SET content = 'b' WHERE id = 1"),
        sql("INSERT INTO notes (content, collection_id) VALUES ('x', 99)")}},
      {"a transaction is left open",
       "select",
       {sql("BEGIN; UPDATE notes SET content = 'b' WHERE id = 1 RETURNING id")}},
  };
  for (const auto& f : failing) {
    SCOPED_TRACE(f.name);
    // Step "1" is the id of the newest entry, so a failed command could leak into that entry; step
    // "2" could leave an entry of its own. Neither may happen.
    EXPECT_FALSE(run(f.command, f.statements, step("1", "Edit")).ok);
    EXPECT_FALSE(run(f.command, f.statements, step("2", "Other")).ok);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(history(), labels("Edit", nullptr));
  }
  // Had any failed change been merged into the entry, this undo would be refused or would not lead
  // back to 'first'.
  EXPECT_EQ(undo(), answer("Edit"));
  EXPECT_EQ(rows("SELECT content FROM notes WHERE id = 1"),
            json::parse(R"([{"content":"first"}])"));
}

// What changes beside the notes is SQLite's and the program's own bookkeeping, and virtual
// tables, whose stored parts would come back without the rest.
TEST_F(UndoRedoTest, OnlyOrdinaryTablesOfTheAppAreRecorded) {
  ASSERT_TRUE(execute("CREATE VIRTUAL TABLE words USING fts5(word)").ok);
  // The three statements write to a virtual table, to the table of migrations and, through
  // ANALYZE, to SQLite's statistics. All of them take effect, but the step holds nothing that is
  // recorded and so leaves no entry.
  ASSERT_TRUE(run("batch",
                  {sql("INSERT INTO words (word) VALUES ('kept')"),
                   sql("UPDATE _vellix_migrations SET execution_time = execution_time + 1"),
                   sql("ANALYZE")},
                  step("own", "Bookkeeping"))
                  .ok);
  EXPECT_EQ(history(), labels(nullptr, nullptr));

  ASSERT_TRUE(execute("INSERT INTO notes (content, collection_id) VALUES ('n', 1)", json::array(),
                      step("note", "Note"))
                  .ok);
  // The undo removes note 4, but the counter stays at 4, so the next note would get the id 5.
  EXPECT_EQ(undo(), answer("Note"));
  EXPECT_EQ(rows("SELECT seq FROM sqlite_sequence WHERE name = 'notes'"),
            json::parse(R"([{"seq":4}])"))
      << "a note id once given is not given again";
  EXPECT_EQ(rows("SELECT word FROM words"), json::parse(R"([{"word":"kept"}])"));
}

// A step is applied whole or not at all. When one of its rows no longer is as the step left it, or
// cannot be put back, the command fails, no row changes, and the entry is dropped so that it does
// not block the older ones.
TEST_F(UndoRedoTest, AStepMeetingRowsChangedSinceIsRefusedAndDropped) {
  struct Case {
    const char* name;
    const char* step_sql;
    const char* since_sql;  // run without a step
    bool redo;
    bool with_rules = true;
  };
  // In the cases with two rows, only one is in the way, which shows that the other is not changed
  // either. For example, notes 1 and 2 become 'mine' and note 2 then 'theirs': undo leaves note 1
  // at 'mine' too. In the fourth case, note 3 cannot return because its collection 1 is gone. The
  // case of the unique name runs without rules, as the collection would otherwise just get a free
  // name.
  const Case cases[] = {
      {"a row edited since", "UPDATE notes SET content = 'mine' WHERE id IN (1, 2)",
       "UPDATE notes SET content = 'theirs' WHERE id = 2", false},
      {"a row deleted since", "UPDATE notes SET content = 'mine' WHERE id IN (1, 2)",
       "DELETE FROM notes WHERE id = 2", false},
      {"an id taken since", "DELETE FROM notes WHERE id IN (1, 3)",
       "INSERT INTO notes (id, content, collection_id) VALUES (3, 'reused', 1)", false},
      {"a row referred to deleted since", "DELETE FROM notes WHERE id IN (1, 3)",
       "DELETE FROM collections WHERE id = 1", false},
      {"a unique name taken since, without a rule", "DELETE FROM collections WHERE id = 2",
       "INSERT INTO collections (name) VALUES ('Work')", false, false},
      {"redo: a row edited since", "UPDATE notes SET content = 'mine' WHERE id IN (1, 2)",
       "UPDATE notes SET content = 'theirs' WHERE id = 2", true},
      {"redo: an id taken since",
       "INSERT INTO notes (id, content, collection_id) VALUES (8, 'a', 1), (9, 'b', 1)",
       "INSERT INTO notes (id, content, collection_id) VALUES (9, 'theirs', 1)", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.with_rules ? notes_options() : SqlBridgeOptions{});
    // An entry below the one under test, to show that a refusal drops only the refused step and
    // leaves this one usable.
    ASSERT_TRUE(execute("INSERT INTO collections (id, name, created_at) VALUES (3, 'Older', "
                        "'2020-05-05 00:00:00')",
                        json::array(), step("older", "Older"))
                    .ok);
    ASSERT_TRUE(execute(c.step_sql, json::array(), step("mine", "Mine")).ok);
    if (c.redo) {
      ASSERT_EQ(undo(), answer("Mine"));
    }
    // Run without a step, so it neither merges into the entry nor clears the redo side that the
    // redo cases need.
    ASSERT_TRUE(execute(c.since_sql).ok);
    const auto before = dump();

    EXPECT_EQ(failure_of(command(c.redo ? "redo" : "undo")),
              c.redo ? kRedoRefusedText : kUndoRefusedText);
    EXPECT_EQ(dump(), before);
    // The refused step is on neither side now: it does not move from undo to redo or back.
    EXPECT_EQ(history(), labels("Older", nullptr));
    EXPECT_EQ(undo(), answer("Older"));
    EXPECT_EQ(rows("SELECT id FROM collections WHERE id = 3"), json::array());
  }
}

// Undoing an insert means deleting its rows, so rows that are gone already are no conflict, unlike
// rows that were edited. Deleting note 9 took its placement with it, and the undo still succeeds
// with both missing.
TEST_F(UndoRedoTest, UndoingAnInsertWhoseRowIsAlreadyGoneSucceeds) {
  const auto before = dump();
  ASSERT_TRUE(run("batch",
                  {sql("INSERT INTO notes (id, content, collection_id) VALUES (9, 'n', 2)"),
                   sql("INSERT INTO positioned_notes VALUES (1, 9, 5, 0)")},
                  step("add", "Add"))
                  .ok);
  ASSERT_TRUE(execute("DELETE FROM notes WHERE id = 9").ok);
  EXPECT_EQ(undo(), answer("Add"));
  EXPECT_EQ(dump(), before);
}

TEST_F(UndoRedoTest, ACollectionBroughtBackUnderATakenNameGetsAFreeOne) {
  struct Case {
    std::vector<std::string> taken;  // names given to new collections after the delete
    const char* restored_as;
  };
  // The first free name is taken, counting up from "(restored)" to "(restored 2)" and on. The
  // third case lists the names out of order, since only which names are in use matters. In the
  // last one "Work" itself is free, so the row keeps its name and nothing is reported.
  const Case cases[] = {
      {{"Work"}, "Work (restored)"},
      {{"Work", "Work (restored)"}, "Work (restored 2)"},
      {{"Work (restored 2)", "Work", "Work (restored)"}, "Work (restored 3)"},
      {{"Work (restored)"}, nullptr},  // its own name is free
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taken.front() + ", ... " + std::to_string(c.taken.size()));
    start();
    const auto before = dump();
    ASSERT_TRUE(
        execute("DELETE FROM collections WHERE id = 2", json::array(), step("d", "Delete")).ok);
    for (const auto& name : c.taken)
      ASSERT_TRUE(execute("INSERT INTO collections (name) VALUES ($1)", {name}).ok);
    const auto taken = dump();

    const auto name = c.restored_as != nullptr ? std::string(c.restored_as) : "Work";
    EXPECT_EQ(undo(),
              answer("Delete", c.restored_as == nullptr ? json::array()
                                                        : json::array({{{"table", "collections"},
                                                                        {"id", 2},
                                                                        {"name", name},
                                                                        {"was", "Work"}}})));
    auto expected = before;
    // Dumps are sorted by id, so index 1 is collection 2. The collections added since have higher
    // ids and are appended in the same order.
    expected["collections"][1]["name"] = name;
    for (const auto& row : taken["collections"])
      if (row["id"] > 2) expected["collections"].push_back(row);
    const auto restored = dump();
    EXPECT_EQ(restored, expected) << "everything in it comes back with it";

    // The redo has to delete a row that may now be called "Work (restored)", so it goes by the row
    // as it was brought back, not as it was first deleted.
    EXPECT_EQ(redo(), answer("Delete"));
    EXPECT_EQ(dump(), taken);
    EXPECT_EQ(undo(), answer("Delete")) << "the name it was brought back under is its own now";
    EXPECT_EQ(dump(), restored);
  }
}

// While the undo runs, "Work (restored)" is not in the table, but collection 3 of the same step is
// about to return with it. The search must skip that name too, so collection 2 becomes "Work
// (restored 2)" and collection 3 keeps its own.
TEST_F(UndoRedoTest, AFreeNameIsNoneTheStepItselfBringsBack) {
  ASSERT_TRUE(execute("INSERT INTO collections (id, name) VALUES (3, 'Work (restored)')").ok);
  ASSERT_TRUE(
      execute("DELETE FROM collections WHERE id IN (2, 3)", json::array(), step("d", "Delete")).ok);
  ASSERT_TRUE(execute("INSERT INTO collections (name) VALUES ('Work')").ok);
  EXPECT_EQ(undo(), answer("Delete", json::parse(R"json([{"table":"collections","id":2,
                                "name":"Work (restored 2)","was":"Work"}])json")));
  EXPECT_EQ(rows("SELECT id, name FROM collections ORDER BY id"),
            json::parse(R"json([{"id":1,"name":"Vellix"},{"id":2,"name":"Work (restored 2)"},
                                {"id":3,"name":"Work (restored)"},{"id":4,"name":"Work"}])json"));
}

// Redoing an insert can meet a taken name just as undoing a delete can. The note refers to its
// collection by id, so it ends up in the renamed one.
TEST_F(UndoRedoTest, RedoGivesAFreeNameToo) {
  ASSERT_TRUE(run("batch",
                  {sql("INSERT INTO collections (id, name) VALUES (3, 'Trip')"),
                   sql("INSERT INTO notes (id, content, collection_id) VALUES (9, 'n', 3)")},
                  step("c", "Create"))
                  .ok);
  EXPECT_EQ(undo(), answer("Create"));
  ASSERT_TRUE(execute("INSERT INTO collections (id, name) VALUES (4, 'Trip')").ok);
  const auto taken = dump();

  EXPECT_EQ(redo(), answer("Create", json::parse(R"json([{"table":"collections","id":3,
                                "name":"Trip (restored)","was":"Trip"}])json")));
  EXPECT_EQ(rows("SELECT c.name, n.content FROM notes n JOIN collections c"
                 " ON c.id = n.collection_id WHERE n.id = 9"),
            json::parse(R"json([{"name":"Trip (restored)","content":"n"}])json"));
  // Undo has to find collection 3 under its new name and must leave the other "Trip", collection
  // 4, alone.
  EXPECT_EQ(undo(), answer("Create"));
  EXPECT_EQ(dump(), taken);
}

// A rule may name any unique column, also of a table whose rows refer to rows the same step
// brings back after them.
TEST_F(UndoRedoTest, ARuleMayNameAnyUniqueColumn) {
  auto options = notes_options();
  // A rule gives the table, the column and the word put in brackets after the name, so a taken
  // "Plan" turns into "Plan (copy)". The assignment replaces the rules that the options came with.
  options.restored_names = {{"positionals", "name", "copy"}};
  start(options);
  // The seeded schema lets two positionals share a name; the index makes the clash possible.
  ASSERT_TRUE(execute("CREATE UNIQUE INDEX positional_names ON positionals (name)").ok);
  const auto before = dump();
  // Positional 1, "Plan", goes along with its collection and is the row that needs a new name on
  // the way back. The collection's own name stays free.
  ASSERT_TRUE(
      execute("DELETE FROM collections WHERE id = 2", json::array(), step("d", "Delete")).ok);
  ASSERT_TRUE(execute("INSERT INTO positionals (name, collection_id) VALUES ('Plan', 1)").ok);

  EXPECT_EQ(undo(), answer("Delete", json::parse(R"json([{"table":"positionals","id":1,
                                "name":"Plan (copy)","was":"Plan"}])json")));
  auto expected = before;
  expected["positionals"][0]["name"] = "Plan (copy)";
  expected["positionals"].push_back(rows("SELECT * FROM positionals WHERE id = 3")[0]);
  EXPECT_EQ(dump(), expected);
}

TEST_F(UndoRedoTest, RefusesBadStepsAndRunsNothing) {
  std::string two_hundred;
  // This character takes two bytes in UTF-8, so the string has 200 characters but 400 bytes and
  // tells a limit in characters from one in bytes.
  for (int i = 0; i < 200; ++i) two_hundred += "\u00e9";
  struct Case {
    json step;
    std::string error;  // after "invalid args `step` for command `...`: "
  };
  // Each step has a single fault, so that the message does not depend on the order of the checks.
  // Adding one "e" to two_hundred makes 201 characters, one over the limit.
  const Case cases[] = {
      {"s", "invalid type: string \"s\", expected a map with a string `id` and a string `label`"},
      {json::array({"s", "L"}),
       "invalid type: sequence, expected a map with a string `id` and a string `label`"},
      {{{"label", "L"}}, "missing required key id"},
      {{{"id", "s"}}, "missing required key label"},
      {{{"id", 5}, {"label", "L"}}, "step.id: invalid type: integer `5`, expected a string"},
      {{{"id", "s"}, {"label", nullptr}}, "step.label: invalid type: null, expected a string"},
      {{{"id", ""}, {"label", "L"}}, "step.id: must not be empty"},
      {{{"id", "s"}, {"label", ""}}, "step.label: must not be empty"},
      {{{"id", std::string(201, 'x')}, {"label", "L"}}, "step.id: longer than 200 characters"},
      {{{"id", "s"}, {"label", two_hundred + "e"}}, "step.label: longer than 200 characters"},
      {{{"id", "s"}, {"label", "L"}, {"by", "me"}},
       "unknown key `by`, expected only `id` and `label`"},
  };
  const std::vector<json> insert = {
      sql("INSERT INTO notes (content, collection_id) VALUES ('x', 1)")};
  for (const auto& c : cases) {
    for (const char* name : {"execute", "select", "batch"}) {
      SCOPED_TRACE(std::string(name) + " " + c.step.dump());
      EXPECT_EQ(failure_of(run(name, insert, c.step)),
                "invalid args `step` for command `" + std::string(name) + "`: " + c.error);
    }
  }
  // The step is checked before anything runs: none of the 33 refused inserts, 11 steps with three
  // commands each, added to the three seeded notes.
  EXPECT_EQ(rows("SELECT COUNT(*) AS n FROM notes"), json::parse(R"([{"n":3}])"));
  EXPECT_EQ(history(), labels(nullptr, nullptr));

  // At the limit, counted in characters rather than bytes.
  EXPECT_TRUE(run("execute", insert, step(std::string(200, 'x'), two_hundred)).ok);
  EXPECT_EQ(history(), labels(two_hundred, nullptr));
}

TEST_F(UndoRedoTest, UndoRedoAndHistoryNeedALoadedDatabase) {
  // With the database loaded, an empty history is no error: undo and redo answer null. Only a
  // database that is not loaded, or a bad db argument, makes them fail.
  EXPECT_EQ(undo(), nullptr);
  EXPECT_EQ(redo(), nullptr);
  EXPECT_EQ(history(), labels(nullptr, nullptr));
  struct Case {
    const char* command;
    json message;
    const char* error;
  };
  const Case cases[] = {
      {"undo", {{"db", "sqlite:other.db"}}, "database sqlite:other.db not loaded"},
      {"redo", {{"db", "sqlite:other.db"}}, "database sqlite:other.db not loaded"},
      {"history", {{"db", "sqlite:other.db"}}, "database sqlite:other.db not loaded"},
      {"undo", json::object(), "command undo missing required key db"},
      {"redo",
       {{"db", 5}},
       "invalid args `db` for command `redo`: invalid type: integer `5`, expected a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(failure_of(call(*bridge, c.command, c.message)), c.error);
  }
}

// The history belongs to the bridge object and not to the open connection, so closing the database
// keeps it, while start(), which makes a new bridge, begins with an empty one.
TEST_F(UndoRedoTest, TheHistoryOutlivesCloseAndLoad) {
  ASSERT_TRUE(
      execute("UPDATE notes SET content = 'a' WHERE id = 1", json::array(), step("1", "Edit")).ok);
  ASSERT_TRUE(call(*bridge, "close", {{"db", kNotes}}).ok);
  ASSERT_TRUE(call(*bridge, "load", {{"db", kNotes}}).ok);
  EXPECT_EQ(undo(), answer("Edit"));
  EXPECT_EQ(rows("SELECT content FROM notes WHERE id = 1"),
            json::parse(R"([{"content":"first"}])"));
}

TEST_F(UndoRedoTest, UndoKeepsItsPlaceAmongTheOtherCommands) {
  // All three commands are sent before any answer is awaited, so their order is up to the bridge.
  // An undo that ran before the edit would find nothing and answer null, and a read that ran
  // before the undo would see 'a'.
  auto edit = send(*bridge, "execute",
                   {{"db", kNotes},
                    {"query", "UPDATE notes SET content = 'a' WHERE id = 1"},
                    {"values", json::array()},
                    {"step", step("1", "Edit")}});
  auto undone = send(*bridge, "undo", {{"db", kNotes}});
  auto read = send(*bridge, "select",
                   {{"db", kNotes},
                    {"query", "SELECT content FROM notes WHERE id = 1"},
                    {"values", json::array()}});
  EXPECT_TRUE(edit.get().ok);
  EXPECT_EQ(value_of(undone.get()), answer("Edit"));
  EXPECT_EQ(value_of(read.get()), json::parse(R"([{"content":"first"}])"));
}

// Of the 503 steps, numbered 0 to 502, the oldest three fall out, which leaves 502 down to 3,
// exactly 500, to undo.
TEST_F(UndoRedoTest, KeepsTheNewest500Steps) {
  for (int i = 0; i < 503; ++i) {
    ASSERT_TRUE(execute("INSERT INTO notes (content, collection_id) VALUES ($1, 1)",
                        {std::to_string(i)}, step(std::to_string(i), "Step " + std::to_string(i)))
                    .ok);
  }
  EXPECT_EQ(history(), labels("Step 502", nullptr));
  for (int i = 502; i >= 3; --i) ASSERT_EQ(undo(), answer("Step " + std::to_string(i)));
  EXPECT_EQ(undo(), nullptr);
  // Steps that fell out can no longer be undone, but what they did stays: their notes "0", "1" and
  // "2" are still there after the seeded ids 1 to 3.
  EXPECT_EQ(rows("SELECT group_concat(content) AS kept FROM notes WHERE id > 3"),
            json::parse(R"([{"kept":"0,1,2"}])"));
}

}  // namespace
}  // namespace vellix::storage
