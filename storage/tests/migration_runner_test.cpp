/*
 * Runs migration lists against in-memory SQLite databases and checks what is left behind: the
 * tables, the bookkeeping rows in _vellix_migrations and the error text. Tests of refusal first
 * migrate a database properly, then alter its bookkeeping rows by hand and run the migrations
 * again. The helpers read single values and turn a MigrationError into its message so that it can
 * be compared.
 */
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "storage/sql/migration_runner.hpp"
#include "storage/sqlite/connection.hpp"

namespace vellix::storage {
namespace {

using sqlite::Connection;

// Reads the first column of the first row. A query that yields no row fails the test and shows its
// SQL.
std::int64_t scalar(Connection& db, const std::string& sql) {
  auto query = db.prepare(sql);
  EXPECT_TRUE(query->step()) << sql;
  return query->column_int64(0);
}

// The name is pasted into the SQL between quotes, so it must not contain a quote itself.
bool table_exists(Connection& db, const std::string& name) {
  return scalar(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = '" + name +
                        "'") == 1;
}

// Catches MigrationError alone; another exception passes through and fails the test. The fixed
// text for success differs from the messages expected here, so a run that wrongly succeeds shows
// up as a mismatch.
std::string run_error(Connection& db, const std::vector<Migration>& migrations) {
  try {
    run_migrations(db, migrations);
  } catch (const MigrationError& error) {
    return error.what();
  }
  return "(no error)";
}

class MigrationRunner : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each one starts with an empty database.
  Connection db{":memory:", Connection::OpenMode::ReadWriteCreate};
  std::vector<Migration> two = {
      {1, "first", "CREATE TABLE a (x INTEGER);", MigrationKind::Up},
      {2, "second", "CREATE TABLE b (x INTEGER);\nINSERT INTO b VALUES (7);", MigrationKind::Up},
  };
};

TEST_F(MigrationRunner, AppliesEachMigrationOnceWithItsBookkeepingRow) {
  run_migrations(db, two);
  EXPECT_TRUE(table_exists(db, "a"));
  EXPECT_EQ(scalar(db, "SELECT x FROM b"), 7);

  auto rows = db.prepare(
      "SELECT version, description, success, length(checksum), execution_time, "
      "installed_on GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] "
      "[0-9][0-9]:[0-9][0-9]:[0-9][0-9]'"
      " FROM _vellix_migrations ORDER BY version");
  for (std::int64_t version : {1, 2}) {
    ASSERT_TRUE(rows->step());
    EXPECT_EQ(rows->column_int64(0), version);
    EXPECT_EQ(rows->column_text(1), version == 1 ? "first" : "second");
    EXPECT_EQ(rows->column_int64(2), 1);
    // The checksum is a blob of 48 bytes, the length of a SHA-384 digest.
    EXPECT_EQ(rows->column_int64(3), 48);
    EXPECT_GE(rows->column_int64(4), 0);
    EXPECT_EQ(rows->column_int64(5), 1) << "installed_on is UTC text YYYY-MM-DD HH:MM:SS";
  }
  EXPECT_FALSE(rows->step());

  // A second run finds both recorded with matching checksums and runs nothing again
  // (re-running either script would fail: its tables exist).
  EXPECT_NO_THROW(run_migrations(db, two));
  // Still one row: a repeated second script would have inserted another 7.
  EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM b"), 1);
}

TEST_F(MigrationRunner, RunsUpMigrationsInVersionOrderAndIgnoresDownOnes) {
  // In the listed order the insert into a would fail, as the table does not exist yet. If the Down
  // script ran last, as version 3, it would drop a and the count below would fail.
  const std::vector<Migration> shuffled = {
      {2, "uses a", "INSERT INTO a VALUES (1);", MigrationKind::Up},
      {3, "revert", "DROP TABLE a;", MigrationKind::Down},
      {1, "makes a", "CREATE TABLE a (x INTEGER);", MigrationKind::Up},
  };
  run_migrations(db, shuffled);
  EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM a"), 1);
  auto versions = db.prepare("SELECT group_concat(version) FROM _vellix_migrations");
  ASSERT_TRUE(versions->step());
  EXPECT_EQ(versions->column_text(0), "1,2");
}

TEST_F(MigrationRunner, FailingScriptLeavesNoTraceOfThatMigration) {
  // Applies version 1 alone, so that version 2 is still to be run when the broken list is used.
  run_migrations(db, std::span(two).first(1));
  const std::vector<Migration> broken = {
      two[0], {2, "broken", "CREATE TABLE b (x INTEGER); INSERT INTO nowhere VALUES (1);"}};
  EXPECT_EQ(run_error(db, broken),
            "while executing migrations: error returned from database: no such table: nowhere");
  // The script's first statement creates b before the second one fails, so b is absent only if the
  // whole script was rolled back.
  EXPECT_FALSE(table_exists(db, "b"));
  EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM _vellix_migrations"), 1);
  EXPECT_FALSE(db.in_transaction());
}

TEST_F(MigrationRunner, RefusesDatabasesItCannotTrust) {
  struct Case {
    const char* name;
    const char* tamper;
    const char* error;
  };
  const Case cases[] = {
      {"partially applied", "UPDATE _vellix_migrations SET success = false WHERE version = 2",
       "migration 2 is partially applied; fix and remove row from `_vellix_migrations` table"},
      {"unknown version",
       "INSERT INTO _vellix_migrations (version, description, success, checksum, execution_time)"
       " VALUES (5, 'later', TRUE, x'00', 0)",
       "migration 5 was previously applied but is missing in the resolved migrations"},
      {"modified text", "UPDATE _vellix_migrations SET checksum = x'00' WHERE version = 1",
       "migration 1 was previously applied but has been modified"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a database of its own, because the altered rows would otherwise carry over to
    // the next case.
    Connection fixture(":memory:", Connection::OpenMode::ReadWriteCreate);
    run_migrations(fixture, two);
    fixture.execute(c.tamper);
    EXPECT_EQ(run_error(fixture, two), c.error);
  }
}

TEST_F(MigrationRunner, PartiallyAppliedIsReportedBeforeAnyOtherProblem) {
  run_migrations(db, two);
  db.execute("UPDATE _vellix_migrations SET success = false, checksum = x'00' WHERE version = 1");
  // With an empty list version 1 is also missing from the resolved migrations, so this pins which
  // of the two errors comes first.
  EXPECT_EQ(run_error(db, {}),
            "migration 1 is partially applied; fix and remove row from `_vellix_migrations` table");
}

}  // namespace
}  // namespace vellix::storage
