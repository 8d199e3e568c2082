#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "storage/command_error.hpp"
#include "storage/sql/row_conversion.hpp"
#include "storage/sql/statement_runner.hpp"
#include "storage/sqlite/connection.hpp"
#include "storage/sqlite/error.hpp"

namespace vellix::storage {
namespace {

using nlohmann::json;
using sqlite::Connection;

class StatementRunner : public ::testing::Test {
 protected:
  StatementRunner() {
    db.execute(
        "CREATE TABLE items (id INTEGER PRIMARY KEY AUTOINCREMENT, n INTEGER, flag BOOLEAN, "
        "label TEXT, stamp DATETIME)");
  }

  json select(const std::string& query, const json& values = json::array()) {
    return select_rows(db, query, values.get<json::array_t>());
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
    const auto rows = select("SELECT typeof($1) AS type, $1 AS value", json::array({c.value}));
    EXPECT_EQ(rows, json::array({{{"type", c.type}, {"value", c.stored}}}));
  }
}

TEST_F(StatementRunner, ColumnAffinityTurnsNumericTextIntoNumbers) {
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
      ADD_FAILURE() << "no error";
    } catch (const CommandError& error) {
      EXPECT_STREQ(error.what(), c.error);
    }
  }
  EXPECT_EQ(select("SELECT COUNT(*) AS n FROM items"), json::parse(R"([{"n":0}])"));
}

TEST_F(StatementRunner, ConvertsEachValueByItsStoredType) {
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
  EXPECT_EQ(update.last_insert_id, 3);
  // A statement that changes nothing answers 0, not the count of an earlier statement.
  EXPECT_EQ(execute("DELETE FROM items WHERE n = 99").rows_affected, 0u);
  EXPECT_EQ(execute("CREATE TABLE other (x)").rows_affected, 0u);
}

TEST_F(StatementRunner, RunsEveryStatementOfTheText) {
  const auto result = execute(
      "INSERT INTO items (n) VALUES ($1); INSERT INTO items (n) VALUES ($2); -- done", {1, 2});
  EXPECT_EQ(result.rows_affected, 2u);
  EXPECT_EQ(select("SELECT n FROM items; SELECT 'end' AS n"),
            json::parse(R"([{"n":1},{"n":2},{"n":"end"}])"));
  EXPECT_EQ(execute("   ").rows_affected, 0u);
}

TEST_F(StatementRunner, FailedStatementChangesNothing) {
  db.execute("CREATE TABLE named (name TEXT UNIQUE)");
  execute("INSERT INTO named VALUES ('a')");
  EXPECT_THROW(execute("INSERT INTO named VALUES ('b'), ('a')"), sqlite::Error);
  EXPECT_EQ(select("SELECT name FROM named"), json::parse(R"([{"name":"a"}])"));
}

TEST(Utf8Check, AcceptsOnlyWellFormedUtf8) {
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain", true},
      {"\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80", true},  // ä € 😀
      {"\xc3", false},                                 // cut short
      {"\xc3\x28", false},                             // bad continuation
      {"\xc0\xaf", false},                             // overlong "/"
      {"\xe0\x80\xaf", false},                         // overlong, three bytes
      {"\xed\xa0\x80", false},                         // UTF-16 surrogate
      {"\xf4\x90\x80\x80", false},                     // past U+10FFFF
      {"\xff", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_valid_utf8(c.text), c.valid) << json::binary({c.text.begin(), c.text.end()});
  }
}

}  // namespace
}  // namespace vellix::storage
