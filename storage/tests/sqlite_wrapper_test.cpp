/*
 * Exercises the SQLite wrapper against real databases, in memory except where a file must exist or
 * be missing. prepare() compiles text or takes a matching statement from the connection's cache,
 * and the handle it returns gives the statement back when destroyed. The tests therefore use inner
 * scopes to decide when a statement goes back and when a transaction ends.
 */
#include <string>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "storage/sqlite/connection.hpp"
#include "storage/sqlite/error.hpp"
#include "storage/sqlite/statement_cache.hpp"
#include "storage/sqlite/transaction.hpp"
#include "tests/support/temp_dir.hpp"

namespace vellix::storage::sqlite {
namespace {

using test_support::TempDir;

// The table name is pasted into the SQL because SQLite cannot bind identifiers. COUNT(*) yields
// one row even for an empty table, so a single step is enough.
std::int64_t count_rows(Connection& db, const std::string& table) {
  auto query = db.prepare("SELECT COUNT(*) FROM " + table);
  query->step();
  return query->column_int64(0);
}

class SqliteWrapper : public ::testing::Test {
 protected:
  Connection db{":memory:", Connection::OpenMode::ReadWriteCreate};
};

TEST(SqliteConnection, OpensOnlyExistingFilesUnlessAskedToCreate) {
  TempDir dir;
  EXPECT_THROW(Connection(dir / "missing.db", Connection::OpenMode::ReadWrite), Error);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.db"));
  Connection created(dir / "new.db", Connection::OpenMode::ReadWriteCreate);
  EXPECT_TRUE(std::filesystem::exists(dir / "new.db"));
}

TEST_F(SqliteWrapper, ErrorsCarrySqliteCodeAndMessage) {
  try {
    db.prepare("SELECT * FROM nowhere");
    FAIL() << "prepare should have failed";
  } catch (const Error& error) {
    EXPECT_EQ(error.code(), SQLITE_ERROR);
    EXPECT_STREQ(error.what(), "no such table: nowhere");
  }
}

TEST_F(SqliteWrapper, StepErrorsNameTheViolatedConstraint) {
  db.execute("CREATE TABLE t (name TEXT UNIQUE)");
  db.execute("INSERT INTO t VALUES ('a')");
  // Preparing succeeds, since SQLite checks constraints only while a statement runs; the error has
  // to come from step().
  auto insert = db.prepare("INSERT INTO t VALUES ('a')");
  try {
    insert->step();
    FAIL() << "step should have failed";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "UNIQUE constraint failed: t.name");
  }
}

TEST_F(SqliteWrapper, PreparedStatementsAreReusedFromTheCache) {
  db.execute("CREATE TABLE t (x INTEGER)");
  const std::string sql = "INSERT INTO t VALUES (?1)";
  Statement* first = nullptr;
  {
    auto insert = db.prepare(sql);
    first = &*insert;
    insert->bind_int64(1, 1);
    insert->step();
  }
  // Leaving the scope put the insert back. A count of 1 also shows that execute() did not cache
  // the CREATE TABLE.
  EXPECT_EQ(db.cached_statements(), 1u);
  {
    auto insert = db.prepare(sql);
    EXPECT_EQ(&*insert, first);
    // Handed back rewound, with its old binding cleared.
    insert->step();
  }
  // The second row must be NULL because an unbound parameter reads as NULL; a binding left from
  // the first use would store 1 again.
  auto rows = db.prepare("SELECT x FROM t ORDER BY rowid");
  ASSERT_TRUE(rows->step());
  EXPECT_EQ(rows->column_int64(0), 1);
  ASSERT_TRUE(rows->step());
  EXPECT_EQ(rows->column_type(0), ColumnType::Null);
}

TEST_F(SqliteWrapper, SameTextPreparedTwiceAtOnceGivesTwoStatements) {
  auto outer = db.prepare("SELECT 1");
  // outer still holds its statement, so the cache has none to give. Sharing one would let either
  // handle move the other's cursor.
  auto inner = db.prepare("SELECT 1");
  EXPECT_NE(&*outer, &*inner);
}

TEST_F(SqliteWrapper, StatementKnowsWhereTheNextStatementStarts) {
  const std::string sql = "SELECT 1; SELECT 2";
  auto first = db.prepare(sql);
  // consumed() includes the semicolon: "SELECT 1;" is 9 characters, so the rest starts at index 9.
  EXPECT_EQ(sql.substr(first->consumed()), " SELECT 2");
  auto blank = db.prepare("  -- only a comment\n");
  EXPECT_TRUE(blank->empty());
  EXPECT_FALSE(blank->step());
}

TEST(SqliteStatementCache, KeepsTheMostRecentlyUsedUpToItsCapacity) {
  StatementCache cache(2);
  // Empty statements need no connection; the cache only manages ownership and order.
  auto make = [] { return std::make_unique<Statement>(nullptr, ""); };
  cache.put("a", make());
  cache.put("b", make());
  // take() removes the entry, so "a" has to be put back to count as used.
  auto a = cache.take("a");
  ASSERT_NE(a, nullptr);
  cache.put("a", std::move(a));  // "a" is now the most recently used
  cache.put("c", make());        // over capacity: "b" goes
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.take("b"), nullptr);
  EXPECT_NE(cache.take("a"), nullptr);
  EXPECT_NE(cache.take("c"), nullptr);
  EXPECT_EQ(cache.size(), 0u);
}

TEST(SqliteStatementCache, ConnectionCacheHoldsAtMostItsCapacity) {
  Connection db(":memory:", Connection::OpenMode::ReadWriteCreate);
  EXPECT_EQ(Connection::kDefaultStatementCacheCapacity, 100u);
  // Each temporary handle dies before the next prepare, so the 150 distinct texts enter the cache
  // one after another.
  for (int i = 0; i < 150; ++i) db.prepare("SELECT " + std::to_string(i));
  EXPECT_EQ(db.cached_statements(), 100u);
}

TEST_F(SqliteWrapper, TransactionRollsBackUnlessCommitted) {
  db.execute("CREATE TABLE t (x INTEGER)");
  {
    Transaction transaction(db);
    db.execute("INSERT INTO t VALUES (1)");
  }
  // The rollback must also end the transaction, because SQLite refuses a BEGIN inside an open one
  // and the next block starts another.
  EXPECT_FALSE(db.in_transaction());
  EXPECT_EQ(count_rows(db, "t"), 0);
  {
    Transaction transaction(db);
    db.execute("INSERT INTO t VALUES (2)");
    transaction.commit();
  }
  EXPECT_EQ(count_rows(db, "t"), 1);
}

}  // namespace
}  // namespace vellix::storage::sqlite
