/*
 * Wraps one SQLite handle and throws Error when opening, preparing or running a script fails. A
 * prepared statement comes from the cache or fresh from SQLite, travels inside a CachedStatement,
 * and if it has an owner goes back through give_back(), which rewinds it before caching. The
 * authorizer and commit hooks are static functions that receive the connection as their context
 * pointer and leave their outcome in it for callers to read afterwards.
 */
#include "storage/sqlite/connection.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include <sqlite3.h>

#include "storage/sqlite/error.hpp"

namespace vellix::storage::sqlite {

// A moved-from object holds no statement, so only the last holder hands it back.
CachedStatement::~CachedStatement() {
  if (statement_ && owner_) owner_->give_back(std::move(sql_), std::move(statement_));
}

Connection::Connection(const std::filesystem::path& file, OpenMode mode,
                       std::size_t statement_cache_capacity)
    : cache_(statement_cache_capacity) {
  // No SQLite mutex: the contract above already keeps a connection on one thread at a time.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (mode == OpenMode::ReadWriteCreate) flags |= SQLITE_OPEN_CREATE;
  const int result = sqlite3_open_v2(file.string().c_str(), &db_, flags, nullptr);
  // A throwing constructor never reaches the destructor, so the handle, which SQLite usually
  // supplies even on failure, is closed here. The message is copied first because it belongs to
  // that handle.
  if (result != SQLITE_OK) {
    std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(result);
    sqlite3_close_v2(db_);
    throw Error(result, message);
  }
  // With extended codes a duplicate key reports 2067 (SQLITE_CONSTRAINT_UNIQUE) instead of the
  // plain 19.
  sqlite3_extended_result_codes(db_, 1);
}

Connection::~Connection() {
  cache_.clear();  // statements must be finalised before the connection can close
  sqlite3_close_v2(db_);
}

void Connection::execute(const std::string& script) {
  const int result = sqlite3_exec(db_, script.c_str(), nullptr, nullptr, nullptr);
  if (result != SQLITE_OK) throw Error(result, sqlite3_errmsg(db_));
}

void Connection::set_busy_timeout(std::chrono::milliseconds timeout) {
  const auto clamped =
      std::min<std::chrono::milliseconds::rep>(timeout.count(), std::numeric_limits<int>::max());
  sqlite3_busy_timeout(db_, static_cast<int>(clamped));
}

void Connection::set_authorizer(Authorizer authorizer) noexcept {
  authorizer_ = authorizer;
  sqlite3_set_authorizer(db_, authorizer != nullptr ? &Connection::authorize : nullptr, this);
}

int Connection::authorize(void* self, int action, const char* detail1, const char* detail2,
                          const char* /*database*/, const char* /*trigger*/) noexcept {
  auto& connection = *static_cast<Connection*>(self);
  const char* refusal = connection.authorizer_(action, detail1, detail2);
  if (refusal == nullptr) return SQLITE_OK;
  // Only the pointer is kept, so the authorizer's text must outlive the call, as a string literal
  // does.
  connection.last_refusal_ = refusal;
  return SQLITE_DENY;
}

void Connection::refuse_commits(bool refuse) noexcept {
  // Cleared when switching either way, so read commit_refused() before calling
  // refuse_commits(false).
  commit_refused_ = false;
  sqlite3_commit_hook(db_, refuse ? &Connection::veto_commit : nullptr, this);
}

int Connection::veto_commit(void* self) noexcept {
  static_cast<Connection*>(self)->commit_refused_ = true;
  return 1;  // non-zero: SQLite rolls back instead
}

CachedStatement Connection::prepare(std::string_view sql) {
  // Taking removes the entry, so preparing the same text while it is lent out makes a second
  // statement, never a shared one.
  auto statement = cache_.take(sql);
  if (!statement) statement = std::make_unique<Statement>(db_, sql);
  return CachedStatement(this, std::string(sql), std::move(statement));
}

CachedStatement Connection::prepare_uncached(std::string_view sql) {
  return CachedStatement(nullptr, {}, std::make_unique<Statement>(db_, sql));
}

void Connection::give_back(std::string sql, std::unique_ptr<Statement> statement) noexcept {
  statement->rewind();
  try {
    cache_.put(std::move(sql), std::move(statement));
  } catch (...) {
    // Out of memory: the statement is simply finalised instead of kept.
  }
}

std::int64_t Connection::changes() const noexcept {
  return sqlite3_changes64(db_);
}

std::int64_t Connection::total_changes() const noexcept {
  return sqlite3_total_changes64(db_);
}

std::int64_t Connection::last_insert_rowid() const noexcept {
  return sqlite3_last_insert_rowid(db_);
}

void Connection::set_last_insert_rowid(std::int64_t rowid) noexcept {
  sqlite3_set_last_insert_rowid(db_, rowid);
}

bool Connection::in_transaction() const noexcept {
  return sqlite3_get_autocommit(db_) == 0;
}

}  // namespace vellix::storage::sqlite
