#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "storage/sql/fair_permits.hpp"
#include "storage/sqlite/connection.hpp"

namespace vellix::storage {

struct PoolOptions {
  std::size_t max_connections = 10;
  std::chrono::milliseconds acquire_timeout = std::chrono::seconds(30);
  std::chrono::milliseconds idle_timeout = std::chrono::minutes(10);
  std::chrono::milliseconds max_lifetime = std::chrono::minutes(30);
};

// The pool could not lend a connection; what() is the text the pages receive.
class PoolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kPoolTimedOut = "pool timed out while waiting for an open connection";
inline constexpr const char* kPoolClosed = "attempted to acquire a connection on a closed pool";

class ConnectionPool;

// A connection lent by a pool; goes back to the pool when this goes out of scope.
//
// Not thread-safe: one thread at a time uses it.
class PooledConnection {
 public:
  PooledConnection(PooledConnection&&) noexcept = default;
  PooledConnection& operator=(PooledConnection&&) = delete;
  PooledConnection(const PooledConnection&) = delete;
  PooledConnection& operator=(const PooledConnection&) = delete;
  ~PooledConnection();

  sqlite::Connection& operator*() const noexcept { return *connection_; }
  sqlite::Connection* operator->() const noexcept { return connection_.get(); }

 private:
  friend class ConnectionPool;
  PooledConnection(std::shared_ptr<ConnectionPool> pool,
                   std::unique_ptr<sqlite::Connection> connection,
                   std::chrono::steady_clock::time_point created)
      : pool_(std::move(pool)), connection_(std::move(connection)), created_(created) {}

  std::shared_ptr<ConnectionPool> pool_;
  std::unique_ptr<sqlite::Connection> connection_;
  std::chrono::steady_clock::time_point created_;
};

// Up to max_connections connections to one database, opened on demand. Waiters are served in
// arrival order and give up after acquire_timeout; idle connections close after idle_timeout;
// connections older than max_lifetime are replaced; each one is checked before it is lent.
// A lent connection keeps its pool alive, so a pool dropped by its owner closes once the last
// connection comes back.
//
// Thread-safe.
class ConnectionPool : public std::enable_shared_from_this<ConnectionPool> {
 public:
  using Connector = std::function<std::unique_ptr<sqlite::Connection>()>;

  // Opens the pool and checks a first connection, which then waits idle.
  // Throws what `connect` throws.
  static std::shared_ptr<ConnectionPool> open(Connector connect, PoolOptions options = {});

  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;
  ~ConnectionPool();

  // Throws PoolError (timed out, closed) or what opening a new connection throws.
  PooledConnection acquire();

  // Refuses every later acquire, wakes the waiters with the closed error, and returns once
  // every connection is closed. Must not be called by a thread that holds one of its
  // connections.
  void close();

  bool closed() const;
  std::size_t open_connections() const;  // lent and idle

 private:
  using Clock = std::chrono::steady_clock;
  struct Idle {
    std::unique_ptr<sqlite::Connection> connection;
    Clock::time_point created;
    Clock::time_point idle_since;
  };

  ConnectionPool(Connector connect, PoolOptions options);

  friend class PooledConnection;
  PooledConnection lend(std::unique_ptr<sqlite::Connection> connection, Clock::time_point created);
  void give_back(std::unique_ptr<sqlite::Connection> connection,
                 Clock::time_point created) noexcept;
  void end_use() noexcept;
  bool expired(const Idle& idle, Clock::time_point now) const;
  void reap(std::stop_token stop);

  const Connector connect_;
  const PoolOptions options_;
  FairPermits permits_;

  mutable std::mutex mutex_;
  std::condition_variable_any changed_;  // wakes close() and the reaper
  std::vector<Idle> idle_;               // most recently used last
  std::size_t idle_returns_ = 0;         // lets the reaper see a new idle connection
  std::size_t busy_ = 0;                 // permits in use: connections lent, checked or opened
  bool closed_ = false;

  std::jthread reaper_;  // last: stopped and joined before the members it uses go
};

}  // namespace vellix::storage
