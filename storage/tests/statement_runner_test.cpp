/*
 * Tests running SQL text with JSON values against an in-memory database. Queries go through
 * select_rows_json, which writes the rows directly as JSON text, and changes go through
 * execute_query, which reports the rows changed and the last insert id. Most tests parse the text
 * and compare documents, which hides member order and spacing. The last two compare the raw text
 * with the serialised rows of a second implementation, so there every byte counts.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "storage/command_error.hpp"
#include "storage/sql/statement_runner.hpp"
#include "storage/sqlite/connection.hpp"
#include "storage/sqlite/error.hpp"
#include "storage/tests/row_oracle.hpp"

namespace vellix::storage {
namespace {

using nlohmann::json;
using sqlite::Connection;

// Each test gets a fresh fixture and so its own empty database. Ids in items therefore start at 1,
// which several tests rely on when they name a row by id.
class StatementRunner : public ::testing::Test {
 protected:
  StatementRunner() {
    // The declared types matter for their affinity. SQLite finds none of its known type words in
    // BOOLEAN and DATETIME and gives both NUMERIC affinity, so numeric text stored there becomes a
    // number and other text stays text.
    db.execute(
        "CREATE TABLE items (id INTEGER PRIMARY KEY AUTOINCREMENT, n INTEGER, flag BOOLEAN, "
        "label TEXT, stamp DATETIME)");
  }

  // The rows as the page receives them.
  json select(const std::string& query, const json& values = json::array()) {
    // Parsing throws on malformed output, so every test that uses this helper also checks that the
    // text is valid JSON. The values must be a JSON array, or get() throws.
    return json::parse(select_rows_json(db, query, values.get<json::array_t>()));
  }
  // The same rows built by the plain second implementation.
  json reference_rows(const std::string& query, const json& values = json::array()) {
    return testing::select_rows(db, query, values.get<json::array_t>());
  }
  ExecuteResult execute(const std::string& query, const json& values = json::array()) {
    return execute_query(db, query, values.get<json::array_t>());
  }

  Connection db{":memory:", Connection::OpenMode::ReadWriteCreate};
};

TEST_F(StatementRunner, BindsEachValueAsNullOrText) {
  struct Case {
    json value;
    const char* type;
    json stored;
  };
  const Case cases[] = {
      {nullptr, "null", nullptr},
      {"plain text", "text", "plain text"},
      {5, "text", "5"},
      {-2.5, "text", "-2.5"},
      {true, "text", "true"},
      {false, "text", "false"},
      {json::array({1, "a"}), "text", "[1,\"a\"]"},
      {json{{"k", 1}}, "text", "{\"k\":1}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    // typeof($1) looks at the bound value itself, with no column affinity in the way, so it shows
    // how the value was bound. Arrays and objects arrive as compact JSON text, and both uses of $1
    // read the same value.
    const auto rows = select("SELECT typeof($1) AS type, $1 AS value", json::array({c.value}));
    EXPECT_EQ(rows, json::array({{{"type", c.type}, {"value", c.stored}}}));
  }
}

TEST_F(StatementRunner, ColumnAffinityTurnsNumericTextIntoNumbers) {
  // "true" does not look like a number, so the NUMERIC affinity of flag leaves it as text. The two
  // inserts get ids 1 and 2, which the queries below use.
  execute("INSERT INTO items (n, flag, label) VALUES ($1, $2, $3)", {"5", true, 3});
  execute("INSERT INTO items (n, flag) VALUES ($1, $2)", {3, false});
  // "5" bound as text is stored as the integer 5; true stays the text "true"; a number bound to
  // a TEXT column stays text.
  EXPECT_EQ(select("SELECT typeof(n) AS t, n, flag, label FROM items WHERE id = 1"),
            json::parse(R"([{"t":"integer","n":5,"flag":"true","label":"3"}])"));
  // The number 3 arrives as text, and the INTEGER column's affinity makes it match 3.
  EXPECT_EQ(select("SELECT id FROM items WHERE n = $1", {3}), json::parse(R"([{"id":2}])"));
}

TEST_F(StatementRunner, PlacesValuesByParameterNumber) {
  struct Case {
    const char* query;
    json values;
    json row;
  };
  // SQLite treats $2 as a name and numbers such names by first appearance, so in "SELECT $2 AS a,
  // $1 AS b" the parameter $2 has index 1. The runner has to go by the digits in the name: going
  // by index would put "x" in a instead of "y". In the braces, a list of pairs that start with a
  // string becomes an object, as in the row column, while {"x", "y"} becomes an array.
  const Case cases[] = {
      {"SELECT $2 AS a, $1 AS b", {"x", "y"}, {{"a", "y"}, {"b", "x"}}},
      {"SELECT ?2 AS a, ?1 AS b", {"x", "y"}, {{"a", "y"}, {"b", "x"}}},
      {"SELECT $1 AS a, $1 AS b", {"x"}, {{"a", "x"}, {"b", "x"}}},
      {"SELECT ? AS a, ? AS b", {"x", "y"}, {{"a", "x"}, {"b", "y"}}},
      {"SELECT $1 AS a, $2 AS b", {"x"}, {{"a", "x"}, {"b", nullptr}}},  // missing -> NULL
      {"SELECT $1 AS a", {"x", "extra", "ignored"}, {{"a", "x"}}},
      {"SELECT 1 AS a", json::array(), {{"a", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(select(c.query, c.values), json::array({c.row}));
  }
}

TEST_F(StatementRunner, RefusesNamedParameters) {
  struct Case {
    const char* query;
    const char* error;
  };
  // SQLite itself accepts all of these spellings, so the refusal has to come from the runner. The
  // last case shows that the whole name after the dollar sign must be an integer; leading digits
  // are not enough.
  const Case cases[] = {
      {"SELECT :name",
       "encountered unexpected or invalid data: unsupported SQL parameter format: :name"},
      {"SELECT @name",
       "encountered unexpected or invalid data: unsupported SQL parameter format: @name"},
      {"SELECT $name",
       "encountered unexpected or invalid data: parameters with non-integer names are not "
       "currently supported: name"},
      {"INSERT INTO items (n) VALUES ($1x)",
       "encountered unexpected or invalid data: parameters with non-integer names are not "
       "currently supported: 1x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    try {
      execute(c.query, {1});
      // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the test.
      ADD_FAILURE() << "no error";
    } catch (const CommandError& error) {
      EXPECT_STREQ(error.what(), c.error);
    }
  }
  // The table is still empty, so the INSERT with $1x was refused before it ran.
  EXPECT_EQ(select("SELECT COUNT(*) AS n FROM items"), json::parse(R"([{"n":0}])"));
}

TEST_F(StatementRunner, ConvertsEachValueByItsStoredType) {
  // JSON has no infinity, so 9e999, which overflows a double, becomes null. The bytes c3 28 are
  // not valid UTF-8 and turn the whole value into null. A blob becomes an array of byte values, so
  // x'00ff10' gives [0, 255, 16].
  const auto rows = select(
      "SELECT NULL AS null_value, 42 AS small, 9223372036854775807 AS largest, 2.5 AS real,"
      " 9e999 AS infinite, 'näh' AS text, CAST(x'c328' AS TEXT) AS broken_utf8,"
      " x'00ff10' AS blob, x'' AS empty_blob");
  ASSERT_EQ(rows.size(), 1u);
  const auto& row = rows[0];
  EXPECT_TRUE(row.at("null_value").is_null());
  EXPECT_EQ(row.at("small"), 42);
  EXPECT_EQ(row.at("largest").get<std::int64_t>(), INT64_MAX);
  EXPECT_TRUE(row.at("real").is_number_float());
  EXPECT_EQ(row.at("real"), 2.5);
  EXPECT_TRUE(row.at("infinite").is_null());
  EXPECT_EQ(row.at("text"), "näh");
  EXPECT_TRUE(row.at("broken_utf8").is_null());
  EXPECT_EQ(row.at("blob"), json::array({0, 255, 16}));
  EXPECT_EQ(row.at("empty_blob"), json::array());
}

TEST_F(StatementRunner, NamesMembersAsSqliteNamesTheColumns) {
  execute("INSERT INTO items (n) VALUES (1), (2)");
  // Without an alias the member takes SQLite's own column name. The raw string needs the j
  // delimiter because the text contains a parenthesis followed by a quote, which would end a plain
  // one.
  EXPECT_EQ(select("SELECT COUNT(*) FROM items WHERE n > $1", {0}),
            json::parse(R"j([{"COUNT(*)":2}])j"));
  EXPECT_EQ(select("SELECT n AS renamed, label FROM items WHERE n = 1"),
            json::parse(R"([{"renamed":1,"label":null}])"));
}

TEST_F(StatementRunner, ExecuteAnswersRowsChangedAndLastInsertId) {
  const auto first = execute("INSERT INTO items (n) VALUES ($1)", {10});
  EXPECT_EQ(first.rows_affected, 1u);
  EXPECT_EQ(first.last_insert_id, 1);
  execute("INSERT INTO items (n) VALUES (11), (12)");
  const auto update = execute("UPDATE items SET label = 'x' WHERE n >= $1", {11});
  EXPECT_EQ(update.rows_affected, 2u);
  // The inserts used ids 1, 2 and 3. An UPDATE does not change SQLite's last insert rowid, so the
  // answer is still 3.
  EXPECT_EQ(update.last_insert_id, 3);
  // A statement that changes nothing answers 0, not the count of an earlier statement.
  EXPECT_EQ(execute("DELETE FROM items WHERE n = 99").rows_affected, 0u);
  EXPECT_EQ(execute("CREATE TABLE other (x)").rows_affected, 0u);
}

TEST_F(StatementRunner, RunsEveryStatementOfTheText) {
  // All statements share one list of values, so the second insert takes $2 rather than starting
  // again at $1. The counts add up, 1 + 1 = 2, and the trailing comment adds nothing.
  const auto result = execute(
      "INSERT INTO items (n) VALUES ($1); INSERT INTO items (n) VALUES ($2); -- done", {1, 2});
  EXPECT_EQ(result.rows_affected, 2u);
  // The rows of all statements land in one array, in statement order.
  EXPECT_EQ(select("SELECT n FROM items; SELECT 'end' AS n"),
            json::parse(R"([{"n":1},{"n":2},{"n":"end"}])"));
  EXPECT_EQ(execute("   ").rows_affected, 0u);
}

TEST_F(StatementRunner, OnlyTheFirstStatementOfATextIsKeptForReuse) {
  std::string many;
  for (int i = 0; i < 500; ++i) many += "INSERT INTO items (n) VALUES (" + std::to_string(i) + ");";
  const auto before = db.cached_statements();
  for (int run = 0; run < 2; ++run) {
    // The second run takes the first statement from the cache and prepares the others afresh.
    EXPECT_EQ(execute(many).rows_affected, 500u);
    // The count grows by one and stays there on the second run. Keeping all 500 statements would
    // flush everything else from a cache that holds 100.
    EXPECT_EQ(db.cached_statements(), before + 1);
  }
  // The numbers 0 to 499 add up to 124750, and two runs make 249500.
  EXPECT_EQ(select("SELECT COUNT(*) AS c, SUM(n) AS s FROM items"),
            json::parse(R"([{"c":1000,"s":249500}])"));
}

TEST_F(StatementRunner, FailedStatementChangesNothing) {
  db.execute("CREATE TABLE named (name TEXT UNIQUE)");
  execute("INSERT INTO named VALUES ('a')");
  // 'b' comes first and is valid on its own; SQLite's default conflict handling undoes the whole
  // statement when 'a' fails, so 'b' must be gone too.
  EXPECT_THROW(execute("INSERT INTO named VALUES ('b'), ('a')"), sqlite::Error);
  EXPECT_EQ(select("SELECT name FROM named"), json::parse(R"([{"name":"a"}])"));
}

TEST_F(StatementRunner, RowsAsJsonTextMatchTheRowsAsDocuments) {
  // Every kind of value, escaping and member order; the text must be byte for byte what the
  // documents serialise to, and parse back to them.
  std::string every_control_char = "SELECT CAST(x'";
  // Puts an "a" before each control character, so 0x1f adds "611f". Hex keeps the raw bytes out of
  // the SQL text, and the zero byte in the result catches code that stops at the first NUL.
  for (int c = 0; c < 0x20; ++c)
    every_control_char += "61" + std::string{"0123"[c >> 4], "0123456789abcdef"[c & 15]};
  every_control_char += "' AS TEXT) AS controls";
  // In the query with repeated names, a is 2 and then 7, and 7 stays. Sorting is by bytes, which
  // gives "", "B", "_", "a", "a\"b", "b", "ä".
  const std::string queries[] = {
      every_control_char,
      R"(SELECT 'say "hi" \ it''s' AS quotes, '/ </script> ' AS slash)",
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): the long queries span two lines.
      "SELECT CAST(x'e280a8e280a9' AS TEXT) AS separators, CAST(x'7f' AS TEXT) AS del,"
      " 'näh € 😀' AS wide, '' AS empty",
      "SELECT CAST(x'c328' AS TEXT) AS broken, CAST(x'ff' AS TEXT) AS lone,"
      " CAST(x'eda080' AS TEXT) AS surrogate",
      "SELECT 0 AS zero, -1 AS minus, 9223372036854775807 AS largest,"
      " -9223372036854775807 - 1 AS smallest",
      "SELECT 2.5 AS a, 0.1 AS b, 1.0 AS c, -0.0 AS d, 1e300 AS e, 1e-7 AS f, 123456789012.5 AS g,"
      " 9e999 AS inf, -9e999 AS ninf, 1e16 AS h, 5e-324 AS tiny",
      "SELECT x'' AS empty_blob, x'00ff10' AS blob, NULL AS no_value",
      // Members come out sorted by name; of equal names the last column wins.
      R"(SELECT 1 AS b, 2 AS a, 3 AS "B", 4 AS "_", 5 AS "ä", 6 AS "", 7 AS a, 8 AS "a""b")",
      "SELECT 1 AS \"\x01\", 2 AS \"tab\there\"",
      "SELECT 1 AS one; SELECT 'two' AS one, 2 AS two; SELECT 3 AS three WHERE 0",
      "SELECT 1 WHERE 0",
  };
  for (const auto& query : queries) {
    SCOPED_TRACE(query);
    const auto documents = reference_rows(query);
    const auto text = select_rows_json(db, query, {});
    // The arguments ask for no indentation and for non-ASCII characters left as they are. The
    // replace handler writes U+FFFD for invalid UTF-8, where the default would throw.
    EXPECT_EQ(text, documents.dump(-1, ' ', false, json::error_handler_t::replace));
    EXPECT_EQ(json::parse(text), documents);
  }
  // Each awkward piece at every position within and around an eight-byte word of plain text.
  const std::string pieces[] = {"22",       "5c",     "01", "1f", "7f",     "c3a4",
                                "f09f9880", "e280a8", "ff", "c3", "eda080", "c328"};
  for (const auto& piece : pieces) {
    std::string query = "SELECT ";
    // Offsets 0 to 17 move the piece through two full eight-byte words and into a third. The nine
    // bytes after it make sure more than a whole word of plain text follows. For offset 2 and
    // piece 5c the hex is 6161, 5c, then nine times 62.
    for (int offset = 0; offset < 18; ++offset) {
      std::string hex;
      for (int i = 0; i < offset; ++i) hex += "61";
      hex += piece;
      for (int i = 0; i < 9; ++i) hex += "62";
      // Each column gets its own name, c0 to c17, because equal names would collapse into one
      // member and hide the earlier offsets.
      query += std::string(offset ? ", " : "") + "CAST(x'" + hex + "' AS TEXT) AS c" +
               std::to_string(offset);
    }
    SCOPED_TRACE(query);
    const auto documents = reference_rows(query);
    EXPECT_EQ(select_rows_json(db, query, {}), documents.dump());
  }
  // A name that is not UTF-8 is written as the documents' serialisation writes it.
  const std::string bad_name = "SELECT 1 AS \"a\xff\", 2 AS \"\xc3\"";
  // Invalid text values become null, but a name is kept as a name, so the comparison needs the
  // replace handler; a plain dump() would throw here.
  EXPECT_EQ(select_rows_json(db, bad_name, {}),
            reference_rows(bad_name).dump(-1, ' ', false, json::error_handler_t::replace));
}

TEST_F(StatementRunner, RowsAsJsonTextHoldEveryRowOfTheTable) {
  for (int i = 0; i < 50; ++i)
    execute("INSERT INTO items (n, label, stamp) VALUES ($1, $2, $3)",
            {i, "note \"" + std::to_string(i) + "\"\n", i % 3 == 0 ? json(nullptr) : json(1.5)});
  // The computed column must be sorted in among those of the table: flag, id, isPositioned, label,
  // n, stamp.
  const std::string query = "SELECT *, 0 AS isPositioned FROM items WHERE n >= $1 ORDER BY id";
  const auto text = select_rows_json(db, query, {10});
  EXPECT_EQ(text, reference_rows(query, {10}).dump());
  // n runs from 0 to 49, and n >= 10 leaves 40 rows.
  EXPECT_EQ(json::parse(text).size(), 40u);
}

}  // namespace
}  // namespace vellix::storage
