/*
 * Exercises the connection pool against a real database file: lending, reuse, limits, timeouts,
 * expiry and shutdown. The fixture's opener counts the connections it makes, so the tests can tell
 * a reused connection from a new one. Lent connections go back when their holder is destroyed, and
 * tests use reset(), pop_back() or scope end to choose that moment. Threaded tests join before
 * reading a plain result.
 */
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "storage/sql/connection_pool.hpp"
#include "storage/sql/database_connection.hpp"
#include "storage/sqlite/error.hpp"
#include "tests/support/temp_dir.hpp"

namespace vellix::storage {
namespace {

using namespace std::chrono_literals;
using test_support::TempDir;

// An acquired connection is a discarded temporary, so it goes back at once and nothing stays lent.
// Exceptions other than PoolError pass through to the test.
std::string pool_error(ConnectionPool& pool) {
  try {
    pool.acquire();
  } catch (const PoolError& error) {
    return error.what();
  }
  return "(no error)";
}

class ConnectionPoolTest : public ::testing::Test {
 protected:
  ConnectionPoolTest() { create_database_file(file); }

  std::shared_ptr<ConnectionPool> open(PoolOptions options = {}) {
    // The opener captures the fixture, so it must not run after the fixture is gone.
    return ConnectionPool::open(
        [this] {
          ++opened;
          return open_database_connection(file);
        },
        options);
  }

  TempDir dir;
  std::filesystem::path file = dir / "pool.db";
  std::atomic<int> opened{0};
};

TEST_F(ConnectionPoolTest, OpensAndChecksOneConnectionAtOnceThenReusesIt) {
  auto pool = open();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(pool->open_connections(), 1u);
  for (int i = 0; i < 3; ++i) {
    // Goes back at the end of each round, which is why three rounds need no second connection.
    auto connection = pool->acquire();
    connection->execute("SELECT 1");
  }
  EXPECT_EQ(opened, 1);
}

TEST_F(ConnectionPoolTest, OpeningFailsWhenTheFirstConnectionFails) {
  // With the file gone the opener throws, and that error must reach the caller of open().
  std::filesystem::remove(file);
  EXPECT_THROW(open(), sqlite::Error);
}

TEST_F(ConnectionPoolTest, ConnectionsCarryTheProgramsSettings) {
  auto pool = open();
  auto connection = pool->acquire();
  auto foreign_keys = connection->prepare("PRAGMA foreign_keys");
  ASSERT_TRUE(foreign_keys->step());
  EXPECT_EQ(foreign_keys->column_int64(0), 1);
  auto journal = connection->prepare("PRAGMA journal_mode");
  ASSERT_TRUE(journal->step());
  EXPECT_EQ(journal->column_text(0), "wal");
  auto timeout = connection->prepare("PRAGMA busy_timeout");
  ASSERT_TRUE(timeout->step());
  EXPECT_EQ(timeout->column_int64(0), 5000);
}

TEST_F(ConnectionPoolTest, LendsAtMostMaxConnectionsThenTimesOut) {
  auto pool = open({.max_connections = 10, .acquire_timeout = 20ms});
  std::vector<PooledConnection> held;
  held.reserve(10);
  // Holding all ten makes the next acquire() wait its full 20 ms and fail; giving one back then
  // lets another succeed.
  for (int i = 0; i < 10; ++i) held.push_back(pool->acquire());
  EXPECT_EQ(opened, 10);
  EXPECT_EQ(pool_error(*pool), "pool timed out while waiting for an open connection");
  held.pop_back();
  EXPECT_NO_THROW(pool->acquire());
}

TEST_F(ConnectionPoolTest, AWaiterGetsTheConnectionGivenBack) {
  auto pool = open({.max_connections = 1});
  auto held = std::make_unique<PooledConnection>(pool->acquire());
  std::atomic<bool> served = false;
  std::jthread waiter([&] { served = pool_error(*pool) == "(no error)"; });
  std::this_thread::sleep_for(10ms);  // lets the waiter queue up; the result holds either way
  held.reset();
  waiter.join();
  EXPECT_TRUE(served);
  // Still one, so the waiter was served by the returned connection and not by a new one.
  EXPECT_EQ(opened, 1);
}

TEST_F(ConnectionPoolTest, ClosedPoolRefusesAndClosesItsConnections) {
  auto pool = open();
  pool->close();
  EXPECT_TRUE(pool->closed());
  EXPECT_EQ(pool->open_connections(), 0u);
  EXPECT_EQ(pool_error(*pool), "attempted to acquire a connection on a closed pool");
}

TEST_F(ConnectionPoolTest, CloseWakesWaitersAndWaitsForLentConnections) {
  auto pool = open({.max_connections = 1});
  std::optional<PooledConnection> held(pool->acquire());
  // Not atomic: it is read only after the waiter has been joined.
  std::string seen;
  std::jthread waiter([&] { seen = pool_error(*pool); });
  std::this_thread::sleep_for(10ms);  // lets the waiter queue up; the result holds either way
  std::atomic<bool> close_returned = false;
  std::jthread closer([&] {
    pool->close();
    close_returned = true;
  });
  // Only close() can end this wait while the one connection is still lent.
  waiter.join();
  EXPECT_EQ(seen, "attempted to acquire a connection on a closed pool");
  // Gives close() time to return too early, which the next check would catch.
  std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(close_returned);
  held.reset();
  closer.join();
  EXPECT_TRUE(close_returned);
  EXPECT_EQ(pool->open_connections(), 0u);
}

TEST_F(ConnectionPoolTest, ReplacesConnectionsPastTheirLifetime) {
  auto pool = open({.max_lifetime = 0ms});
  pool->acquire();
  pool->acquire();
  // One opened by open() plus one for each acquire(), as a lifetime of zero makes every connection
  // too old to reuse.
  EXPECT_EQ(opened, 3);
}

TEST_F(ConnectionPoolTest, ClosesConnectionsLeftIdle) {
  auto pool = open({.idle_timeout = 1ms});
  // The reaper closes the idle first connection on its own.
  for (int i = 0; i < 1000 && pool->open_connections() != 0; ++i) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(pool->open_connections(), 0u);
  pool->acquire();
  // The first connection was closed for idleness, so this acquire() had to open the second.
  EXPECT_EQ(opened, 2);
}

TEST_F(ConnectionPoolTest, APoolDroppedWhileLendingClosesAfterTheLastReturn) {
  auto pool = open();
  std::weak_ptr<ConnectionPool> watch = pool;
  std::optional<PooledConnection> held(pool->acquire());
  pool.reset();
  // The lent connection alone keeps the pool alive here, and it must remain usable.
  EXPECT_FALSE(watch.expired());
  (*held)->execute("SELECT 1");
  held.reset();
  // Giving back the last connection releases the last reference, so the pool is destroyed at that
  // point.
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace vellix::storage
