/*
 * Checks full-text search over notes, from turning markup into visible text to keeping the index
 * in step with the notes table. Most tests go through the SqlBridge, writing with "execute" or
 * "batch" and searching with "select", then compare the index with the notes over a second, direct
 * connection. start() stands for a restart of the program on the same folder, which is when queued
 * notes are indexed and a broken index is rebuilt. Tests change the file outside the bridge, then
 * call start() and read the log to learn which of the two happened.
 */
#include <sys/wait.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "storage/search/search_index.hpp"
#include "storage/search/visible_text.hpp"
#include "storage/sql/notes_bridge_options.hpp"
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
using testing::value_of;

TEST(VisibleTextTest, ReadsMarkupAsTheTextItShows) {
  struct Case {
    const char* name;
    std::string_view markup;
    std::string_view text;
  };
  const Case cases[] = {
      {"plain text", "Buy milk, then eggs.", "Buy milk, then eggs."},
      {"nothing", "", ""},
      {"inline tags join a word", "wo<b>rd</b>s <I>and</I> H<sub>2</sub>O e=mc<sup>2</sup>",
       "words and H2O e=mc2"},
      {"inline tags with attributes",
       "<span style=\"color: red\">red</span><u>u</u><s>s</s><em>e</em><strong>!</strong>",
       "reduse!"},
      {"lines and blocks separate words",
       "one<br>two<br/>three<div>four</div><p>five</p>six<BR>seven<DIV>eight</DIV>",
       "one two three four five six seven eight"},
      {"list items separate words", "<ul><li>a</li><li>b</li></ul>c", "a b c"},
      {"quoted '>' stays inside the tag", R"(<span title="a>b" data-x='c>d'>text</span>)", "text"},
      {"comments", "a<!-- hidden <b>x</b> -->b<!---->c", "abc"},
      {"a comment closed at once", "a<!-->b<!--->c", "abc"},
      {"a comment never closed hides the rest", "a<!-- never closed <b>x</b>", "a"},
      {"script and style contents",
       "a<script>if (x < 1) alert('</b>')</script>b<STYLE>p { color: red }</Style >c", "abc"},
      {"script never closed hides the rest", "a<script>x = 1", "a"},
      {"a tag never closed hides the rest", "before <b class='x", "before"},
      {"lone '<' and '&' are text", "a < b & c <3 1<2 &", "a < b & c <3 1<2 &"},
      {"named references", "&amp; &lt;b&gt; caf&eacute; &quot;x&quot; &copy;",
       "& <b> caf\u00E9 \"x\" \u00A9"},
      {"nbsp is a space", "a&nbsp;&nbsp;b&#160;c\u00A0d \u00A0 e", "a b c d e"},
      {"unknown or unterminated named references stay", "&bogus; &amp x &AMP;",
       "&bogus; &amp x &AMP;"},
      {"numeric references", "&#65;&#x42;&#X43;&#x1F600;&#233;", "ABC\U0001F600\u00E9"},
      {"invalid numeric references", "&#0;|&#xD800;|&#99999999;|&#x110000;|&#xFFFFFFFFFF;",
       "\uFFFD|\uFFFD|\uFFFD|\uFFFD|\uFFFD"},
      {"not numeric references", "&#; &#x; &#12a; &#xg;", "&#; &#x; &#12a; &#xg;"},
      {"white space collapses and is trimmed", "  a \t\n b  <div> </div>  c&#9;&#10;d  ",
       "a b c d"},
      {"invalid UTF-8 passes through", "\xff<b>\xfe</b>\xc3 \x80", "\xff\xfe\xc3 \x80"},
  };
  for (const auto& [name, markup, text] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(visible_text(markup), text);
  }
}

TEST(VisibleTextTest, ManyAmpersandsWithoutReferencesTakeLinearTime) {
  // Like a pasted list of query strings: a '&' that starts no reference must not send a search
  // through the rest of the note. Read in linear time this takes about a second under the
  // sanitizers; searching on from each '&' would take hours, which the test run's time limit
  // stops. A bound of its own here failed on a loaded machine, at 1.004 s.
  std::string markup;
  for (int i = 0; i < 500'000; ++i) markup += "k=v&";
  // No '&' here starts a reference, so the 2,000,000 characters come back unchanged.
  EXPECT_EQ(visible_text(markup), markup);
}

constexpr const char* kNotes = "sqlite:notes.db";

using IndexRows = std::vector<std::pair<std::int64_t, std::optional<std::string>>>;

// Reads an integer and a text column from each row. NULL stays apart from empty text, so a note
// without content does not compare equal to one whose content is ''.
IndexRows pairs(sqlite::Connection& connection, std::string_view query) {
  IndexRows rows;
  auto statement = connection.prepare(query);
  while (statement->step()) {
    std::optional<std::string> text;
    if (statement->column_type(1) != sqlite::ColumnType::Null)
      text = std::string(statement->column_text(1));
    rows.emplace_back(statement->column_int64(0), std::move(text));
  }
  return rows;
}

// Takes the first row without checking that there is one, so the query must yield a row, as a
// count does.
std::int64_t number(sqlite::Connection& connection, std::string_view query) {
  auto statement = connection.prepare(query);
  statement->step();
  return statement->column_int64(0);
}

// Notes of two collections, with markup, a note without content and one with an accent.
constexpr const char* kSeed = R"(
  INSERT INTO collections (id, name) VALUES (2, 'Work');
  INSERT INTO notes (id, content, collection_id) VALUES
    (1, '<div>Résumé <b>draft</b>&nbsp;here</div>', 1),
    (2, 'groceries<br>milk', 2),
    (3, NULL, 2),
    (4, '<p>meeting <i>notes</i></p>', 2);
)";

class SearchIndexTest : public ::testing::Test {
 protected:
  // GoogleTest's ASSERT macros return from the function they stand in, which a constructor does
  // not allow; start() is a void function for that reason.
  SearchIndexTest() { start(); }

  // The next start of the program over the same folder.
  void start(MigrationRegistry migrations = notes_database_migrations()) {
    // Ends the old bridge before the new one is built. The assignment below would otherwise
    // construct the new one while the old still had the folder in use.
    bridge.reset();
    bridge =
        std::make_unique<SqlBridge>(app_dir, std::move(migrations), notes_bridge_options(load_log));
    ASSERT_TRUE(call(*bridge, "load", {{"db", kNotes}}).ok);
  }
  // A first start over a new folder, with the seeded notes.
  void start_seeded() {
    // The bridge goes before its folder is deleted, so that it does not work on removed files.
    bridge.reset();
    std::filesystem::remove_all(app_dir);
    start();
    // The seed adds collection 2 but puts note 1 in collection 1, which it expects the migrations
    // to have made, so it runs after start().
    ASSERT_TRUE(execute(kSeed).ok);
  }

  Outcome execute(const std::string& query, const json& values = json::array(),
                  const json& with_step = nullptr) {
    json message = {{"db", kNotes}, {"query", query}, {"values", values}};
    // A null with_step leaves the member out of the message instead of sending null.
    if (!with_step.is_null()) message["step"] = with_step;
    return call(*bridge, "execute", message);
  }
  json rows(const std::string& query, const json& values = json::array()) {
    return value_of(
        call(*bridge, "select", {{"db", kNotes}, {"query", query}, {"values", values}}));
  }
  // The notes the search finds by `words` (an FTS5 query).
  std::vector<std::int64_t> found(const std::string& words) {
    std::vector<std::int64_t> ids;
    // The words are bound as a parameter, so quotes and FTS5 operators in them need no SQL
    // escaping. An FTS5 table keeps its key in rowid, which here is the note's id.
    for (const auto& row : rows("SELECT rowid AS id FROM notes_search WHERE notes_search MATCH ? "
                                "ORDER BY rowid",
                                {words}))
      ids.push_back(row["id"].get<std::int64_t>());
    return ids;
  }

  // A connection of the test's own, as another SQLite client has it (no search function), once
  // the bridge has done what follows its last answer (commands run in order).
  sqlite::Connection open_directly() const {
    // The answer is ignored; waiting for it is the point. Without a bridge there is nothing to
    // wait for, and the file is opened at once.
    if (bridge) call(*bridge, "history", {{"db", kNotes}});
    return {app_dir / "notes.db", sqlite::Connection::OpenMode::ReadWrite};
  }

  // What the index holds, read directly.
  IndexRows index_rows() const {
    auto connection = open_directly();
    return pairs(connection, "SELECT rowid, text FROM notes_search ORDER BY rowid");
  }

  // The index holds each note's visible text under its id and nothing else, its term structure
  // agrees with that text, and no note waits to be indexed.
  void expect_index_agrees() const {
    auto connection = open_directly();
    // The comparison below calls vellix_visible_text, which a plain connection does not have.
    prepare_search_connection(connection);
    // Ids are compared along with texts, so a note with NULL content still needs an entry, and an
    // entry without a note is a mismatch.
    EXPECT_EQ(pairs(connection, "SELECT rowid, text FROM notes_search ORDER BY rowid"),
              pairs(connection, "SELECT id, vellix_visible_text(content) FROM notes ORDER BY id"));
    // FTS5 takes commands as inserts into the column named after the table. This one stores
    // nothing and fails with an error if the term structure disagrees with the stored text.
    EXPECT_NO_THROW(
        connection.execute("INSERT INTO notes_search (notes_search) VALUES ('integrity-check')"));
    EXPECT_EQ(number(connection, "SELECT count(*) FROM notes_search_pending"), 0);
  }

  // The lines told to the log since the last look, forgetting them.
  std::vector<std::string> logged() {
    std::vector<std::string> lines;
    std::istringstream in(load_log.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    load_log.str("");
    return lines;
  }

  // Runs `script` with the sqlite3 command-line client on notes.db; its exit status.
  int run_client(const std::string& script) const {
    // With -bail the client stops at the first error and exits with a nonzero status. The path
    // stands in single quotes for the shell, so it must not contain one.
    const auto command = "sqlite3 -bail '" + (app_dir / "notes.db").string() + "' >/dev/null";
    FILE* client = popen(command.c_str(), "w");
    // A null pipe means the shell could not be started. A missing sqlite3 gives the shell's status
    // 127 instead, and a client killed by a signal gives -1 below.
    if (client == nullptr) return -1;
    std::fputs(script.c_str(), client);
    const int status = pclose(client);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The order of these members matters: app_dir is built from dir, and destruction in reverse ends
  // the bridge before the log stream it writes to and before the folder.
  TempDir dir;
  std::filesystem::path app_dir = dir / "Vellix";
  std::ostringstream load_log;  // before the bridge, which writes to it
  std::unique_ptr<SqlBridge> bridge;
};

// The "step" member of a write. Its label is what "undo" and "redo" answer when they reach that
// write.
json step(const std::string& id, const std::string& label) {
  return {{"id", id}, {"label", label}};
}

// One statement in the form that "batch" takes in its list; with "db" added it also serves as the
// message of a single "execute" or "select".
json sql(const std::string& query, const json& values = json::array()) {
  return {{"query", query}, {"values", values}};
}

TEST_F(SearchIndexTest, FindsANoteByTheWordsItShowsOnly) {
  start_seeded();
  struct Search {
    const char* words;
    std::vector<std::int64_t> notes;
  };
  // Note 1 shows "Résumé draft here", so these words find it while "div", "nbsp" and "b" from its
  // markup find nothing. "resume" matches too because accents are ignored, and "dra*" is a prefix
  // search.
  const Search searches[] = {
      {"resume", {1}}, {"Résumé", {1}}, {"draft", {1}},   {"here", {1}}, {"dra*", {1}},
      {"div", {}},     {"nbsp", {}},    {"b", {}},        {"milk", {2}}, {"groceries", {2}},
      {"br", {}},      {"notes", {4}},  {"meeting", {4}}, {"p", {}},     {"i", {}},
  };
  for (const auto& [words, notes] : searches) EXPECT_EQ(found(words), notes) << words;
  expect_index_agrees();

  ASSERT_TRUE(execute("UPDATE notes SET content = $1 WHERE id = 1", {"final <i>version</i>"}).ok);
  // The update must remove the old words as well as add the new ones.
  EXPECT_EQ(found("draft"), std::vector<std::int64_t>{});
  // FTS5 reads two words side by side as "both must occur". The tag around "version" does not get
  // in the way.
  EXPECT_EQ(found("final version"), std::vector<std::int64_t>{1});
  ASSERT_TRUE(execute("DELETE FROM notes WHERE id = 2").ok);
  EXPECT_EQ(found("milk"), std::vector<std::int64_t>{});
  expect_index_agrees();
}

TEST_F(SearchIndexTest, FollowsEveryWriteAndItsUndoAndRedo) {
  struct Write {
    const char* label;
    const char* command;
    std::vector<json> statements;
  };
  // The cases cover inserts, content going to and from NULL, a change of id and deletes.
  // Renumbering must move the entry from 4 to 40 even though the text stays the same.
  const Write writes[] = {
      {"Insert a note",
       "execute",
       {sql("INSERT INTO notes (content, collection_id) VALUES ($1, 2)",
            {"<p>new <b>idea</b></p>"})}},
      {"Insert a note, answering its id",
       "select",
       {sql("INSERT INTO notes (content, collection_id) VALUES ('answered', 1) RETURNING id")}},
      {"Edit a note",
       "execute",
       {sql("UPDATE notes SET content = $1 WHERE id = 1", {"<div>rewritten</div>"})}},
      {"Empty a note", "execute", {sql("UPDATE notes SET content = NULL WHERE id = 4")}},
      {"Give a note content", "execute", {sql("UPDATE notes SET content = 'now' WHERE id = 3")}},
      {"Renumber a note", "execute", {sql("UPDATE notes SET id = 40 WHERE id = 4")}},
      {"Delete a note", "execute", {sql("DELETE FROM notes WHERE id = 2")}},
      {"Delete a collection with its notes",
       "execute",
       {sql("DELETE FROM collections WHERE id = 2")}},
      {"Several writes at once",
       "batch",
       {sql("INSERT INTO notes (content, collection_id) VALUES ('batched', 1)"),
        sql("UPDATE notes SET content = 'changed' WHERE id = 1"),
        sql("DELETE FROM notes WHERE id = 2")}},
  };
  for (const auto& [label, command, statements] : writes) {
    SCOPED_TRACE(label);
    // Every case starts from the same seeded notes, so the ids in its statements exist and the
    // undo history holds no earlier case.
    start_seeded();
    const auto before = index_rows();
    const auto with_step = step("s", label);
    Outcome outcome;
    if (std::string(command) == "batch") {
      outcome =
          call(*bridge, "batch", {{"db", kNotes}, {"statements", statements}, {"step", with_step}});
    } else {
      // Here the statement itself is the message, so a case with "execute" or "select" must list
      // exactly one statement.
      json message = statements[0];
      message["db"] = kNotes;
      message["step"] = with_step;
      outcome = call(*bridge, command, message);
    }
    ASSERT_TRUE(outcome.ok) << outcome.value.dump();
    const auto after = index_rows();
    // Guards the checks that follow: if the write left the index unchanged, comparing with before
    // after the undo would prove nothing.
    EXPECT_NE(after, before);
    expect_index_agrees();

    EXPECT_EQ(value_of(call(*bridge, "undo", {{"db", kNotes}}))["label"], label);
    // Undo must restore the index rows along with the note, and redo must bring back the same rows
    // as the first write.
    EXPECT_EQ(index_rows(), before);
    expect_index_agrees();
    EXPECT_EQ(value_of(call(*bridge, "redo", {{"db", kNotes}}))["label"], label);
    EXPECT_EQ(index_rows(), after);
    expect_index_agrees();
  }
}

TEST_F(SearchIndexTest, WritesOfAnotherClientSucceedAndAreIndexedAtTheNextStart) {
  // The bridge stays open while the client writes, so the triggers must work on a connection that
  // lacks the visible-text function.
  start_seeded();
  EXPECT_EQ(run_client("INSERT INTO notes (id, content, collection_id) "
                       "VALUES (10, '<p>written <b>elsewhere</b></p>', 1);"),
            0);
  EXPECT_EQ(run_client("UPDATE notes SET content = 'changed outside' WHERE id = 1;"), 0);
  // The old words go at once, although the new text waits for the next start.
  EXPECT_EQ(found("draft"), std::vector<std::int64_t>{}) << "an entry never outlives its words";
  EXPECT_EQ(run_client("DELETE FROM notes WHERE id = 2;"), 0);
  EXPECT_EQ(found("milk"), std::vector<std::int64_t>{});
  // Unless recursive triggers are on, REPLACE removes the old row without firing delete triggers.
  // The old entry of note 4 therefore has to go by another route than in the delete above.
  EXPECT_EQ(run_client("INSERT OR REPLACE INTO notes (id, content, collection_id) "
                       "VALUES (4, 'replaced', 2);"),
            0);

  start();
  expect_index_agrees();
  // A rebuild of the whole index would have written a line to the log.
  EXPECT_EQ(logged(), std::vector<std::string>{}) << "only the queued notes needed indexing";
  EXPECT_EQ(found("elsewhere"), std::vector<std::int64_t>{10});
  EXPECT_EQ(found("outside"), std::vector<std::int64_t>{1});
  EXPECT_EQ(found("replaced"), std::vector<std::int64_t>{4});
  EXPECT_EQ(found("meeting"), std::vector<std::int64_t>{});
}

TEST_F(SearchIndexTest, AnIndexMissingDamagedOrOutOfStepIsMadeAnewAtLoad) {
  struct Case {
    const char* name;
    const char* tamper;
    bool made_anew;
  };
  const Case cases[] = {
      {"in step", "", false},
      {"missing", "DROP TABLE notes_search", true},
      {"an entry missing", "DELETE FROM notes_search WHERE rowid = 2", true},
      {"an entry too many", "INSERT INTO notes_search (rowid, text) VALUES (99, 'ghost')", true},
      {"term pages damaged",
       "UPDATE notes_search_data SET block = x'0102030405060708090a0b0c0d0e0f' WHERE id > 10",
       true},
      {"term pages gone", "DELETE FROM notes_search_data", true},
      {"term lookup gone", "DROP TABLE notes_search_idx", true},
      {"format unknown", "UPDATE notes_search_config SET v = 99 WHERE k = 'version'", true},
      {"configuration gone", "DROP TABLE notes_search_config", true},
  };
  // This first run supplies the schema that a repaired index must match.
  start_seeded();
  const auto schema = [this] {
    // A bare underscore is a wildcard in LIKE, so it is escaped to match literally. The result
    // takes in the tables FTS5 keeps for itself, such as notes_search_data.
    return rows(
        "SELECT type, name, tbl_name, sql FROM sqlite_master "
        "WHERE name LIKE 'notes\\_search%' ESCAPE '\\' ORDER BY name");
  };
  const auto migrated_schema = schema();
  for (const auto& [name, tamper, made_anew] : cases) {
    SCOPED_TRACE(name);
    start_seeded();
    // Closed first, so the tampering happens between two runs of the program.
    bridge.reset();
    // The connection is a temporary and closes at the end of this statement, before the next
    // start. The empty script of the first case changes nothing.
    open_directly().execute(tamper);
    // Drops the lines of earlier starts, so that those read below come from the next start alone.
    logged();

    start();
    const auto lines = logged();
    if (made_anew) {
      // One line per repair, whichever part was damaged. The size is checked because the loop
      // below would pass on an empty list.
      EXPECT_EQ(lines.size(), 1U);
      for (const auto& line : lines) EXPECT_NE(line.find("making it anew"), std::string::npos);
    } else {
      EXPECT_EQ(lines, std::vector<std::string>{});
    }
    expect_index_agrees();
    // The rebuilt index must have the same definitions as one made by the migrations, not just the
    // same contents.
    EXPECT_EQ(schema(), migrated_schema);
    // Writes to notes run the index's triggers: they work again.
    EXPECT_TRUE(execute("UPDATE notes SET content = 'again' WHERE id = 4").ok);
    EXPECT_TRUE(execute("DELETE FROM notes WHERE id = 2").ok);
    EXPECT_EQ(found("again"), std::vector<std::int64_t>{4});
    expect_index_agrees();
  }
}

TEST_F(SearchIndexTest, AnEarlierDatabaseHasEveryNoteIndexedAtTheNextStart) {
  // start_seeded() would run the full list of migrations, so the steps are done here by hand with
  // the shortened one.
  bridge.reset();
  std::filesystem::remove_all(app_dir);
  auto earlier = notes_database_migrations();
  earlier.begin()->second.resize(3);  // a build from before the index
  start(earlier);
  // The notes are written while neither the index nor its triggers exist, so nothing records them
  // as waiting at this point.
  ASSERT_TRUE(execute(kSeed).ok);
  EXPECT_EQ(rows("SELECT count(*) AS n FROM sqlite_master WHERE name LIKE 'notes_search%'"),
            json::parse(R"([{"n":0}])"));

  // The default argument brings back the full list, so the fourth migration runs on a database
  // that already holds notes.
  start();
  expect_index_agrees();
  // Filling the index after an upgrade is not logged as making it anew.
  EXPECT_EQ(logged(), std::vector<std::string>{});
  EXPECT_EQ(found("resume"), std::vector<std::int64_t>{1});
  EXPECT_EQ(found("milk"), std::vector<std::int64_t>{2});
}

}  // namespace
}  // namespace vellix::storage
