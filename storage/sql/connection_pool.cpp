/*
 * Lends database connections to callers and takes them back, while a background thread closes idle
 * ones that expire. acquire takes a permit, counts itself in busy_, then reuses the newest idle
 * connection that still answers or opens a new one. The lent handle's destructor hands it to
 * give_back, and end_use undoes the count and the permit. mutex_ guards the idle list, the
 * counters and the closed flag, but is not held while a connection is checked or opened, so a slow
 * one does not block the others.
 */
#include "storage/sql/connection_pool.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace vellix::storage {

namespace {

bool responds(sqlite::Connection& connection) {
  try {
    connection.execute("SELECT 1");
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

PooledConnection::~PooledConnection() {
  // A moved-from handle holds a null connection and gives nothing back, so a loan ends once.
  if (connection_) pool_->give_back(std::move(connection_), created_);
}

std::shared_ptr<ConnectionPool> ConnectionPool::open(Connector connect, PoolOptions options) {
  // A shared_ptr must own the pool before the first acquire, because lend calls shared_from_this.
  std::shared_ptr<ConnectionPool> pool(new ConnectionPool(std::move(connect), options));
  pool->acquire();  // opens and checks the first connection, which then waits idle
  return pool;
}

ConnectionPool::ConnectionPool(Connector connect, PoolOptions options)
    : connect_(std::move(connect)),
      options_(options),
      permits_(options.max_connections),
      reaper_([this](std::stop_token stop) { reap(stop); }) {}

ConnectionPool::~ConnectionPool() = default;

PooledConnection ConnectionPool::acquire() {
  switch (permits_.acquire(Clock::now() + options_.acquire_timeout)) {
    case FairPermits::Result::Granted:
      break;
    case FairPermits::Result::TimedOut:
      throw PoolError(kPoolTimedOut);
    case FairPermits::Result::Closed:
      throw PoolError(kPoolClosed);
  }
  {
    std::lock_guard lock(mutex_);
    if (closed_) {
      // busy_ has not been raised yet, so only the permit goes back here, not through end_use.
      permits_.release();
      throw PoolError(kPoolClosed);
    }
    // From here on close() waits for this caller, even while it is still checking or opening a
    // connection.
    ++busy_;
  }
  // Until a connection is lent, a failure gives the permit back.
  struct Unwind {
    ConnectionPool& pool;
    bool armed = true;
    ~Unwind() {
      if (armed) pool.end_use();
    }
  } unwind{*this};

  for (;;) {
    std::optional<Idle> candidate;
    {
      std::lock_guard lock(mutex_);
      // The throw releases mutex_ before unwind runs end_use, which locks it again.
      if (closed_) throw PoolError(kPoolClosed);
      if (idle_.empty()) break;
      candidate.emplace(std::move(idle_.back()));
      idle_.pop_back();
    }
    // A stale or broken connection is closed here and the next one is tried.
    if (!expired(*candidate, Clock::now()) && responds(*candidate->connection)) {
      unwind.armed = false;
      return lend(std::move(candidate->connection), candidate->created);
    }
  }

  auto fresh = connect_();
  const auto created = Clock::now();
  {
    std::lock_guard lock(mutex_);
    // close() may have run while connect_ was working. fresh is destroyed before unwind, so the
    // connection is gone by the time busy_ drops and close() can return.
    if (closed_) throw PoolError(kPoolClosed);
  }
  unwind.armed = false;
  return lend(std::move(fresh), created);
}

PooledConnection ConnectionPool::lend(std::unique_ptr<sqlite::Connection> connection,
                                      Clock::time_point created) {
  return PooledConnection(shared_from_this(), std::move(connection), created);
}

void ConnectionPool::give_back(std::unique_ptr<sqlite::Connection> connection,
                               Clock::time_point created) noexcept {
  const auto now = Clock::now();
  {
    std::lock_guard lock(mutex_);
    if (!closed_ && now - created < options_.max_lifetime) {
      try {
        idle_.push_back(Idle{std::move(connection), created, now});
        ++idle_returns_;
      } catch (...) {
        // No room to keep it: it is closed below like an expired one.
      }
    }
  }
  connection.reset();  // closes it, outside the lock, when it was not kept
  // Comes last, so that the waiter who gets the permit finds a kept connection already in the idle
  // list.
  end_use();
}

void ConnectionPool::end_use() noexcept {
  {
    std::lock_guard lock(mutex_);
    --busy_;
  }
  changed_.notify_all();
  permits_.release();
}

// With the default options, a connection opened 30 minutes ago expires even if it was used a
// second ago, and one unused for 10 minutes expires at any age.
bool ConnectionPool::expired(const Idle& idle, Clock::time_point now) const {
  return now - idle.idle_since >= options_.idle_timeout ||
         now - idle.created >= options_.max_lifetime;
}

void ConnectionPool::close() {
  std::vector<Idle> closing;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    closing.swap(idle_);
  }
  // closed_ is already set, so a waiter that was still granted a permit meets it in acquire and
  // throws.
  permits_.close();
  closing.clear();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return busy_ == 0; });
}

bool ConnectionPool::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

std::size_t ConnectionPool::open_connections() const {
  std::lock_guard lock(mutex_);
  return idle_.size() + busy_;
}

void ConnectionPool::reap(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    const auto now = Clock::now();
    std::vector<Idle> stale;
    const auto first_stale = std::stable_partition(
        idle_.begin(), idle_.end(), [&](const Idle& idle) { return !expired(idle, now); });
    std::move(first_stale, idle_.end(), std::back_inserter(stale));
    idle_.erase(first_stale, idle_.end());
    if (!stale.empty()) {
      lock.unlock();
      stale.clear();  // close them outside the lock
      lock.lock();
      // The list may have changed while the lock was off, so the scan starts over.
      continue;
    }

    const auto seen = idle_returns_;
    const auto something_new = [&] { return idle_returns_ != seen; };
    if (idle_.empty()) {
      changed_.wait(lock, stop, something_new);
      continue;
    }
    // Sleeps until the earliest expiry: by the defaults, a connection opened at 11:45 and idle
    // since 12:00 is due at 12:10, not 12:15.
    auto next = Clock::time_point::max();
    for (const auto& idle : idle_) {
      next = std::min(
          {next, idle.idle_since + options_.idle_timeout, idle.created + options_.max_lifetime});
    }
    changed_.wait_until(lock, stop, next, something_new);
  }
}

}  // namespace vellix::storage
