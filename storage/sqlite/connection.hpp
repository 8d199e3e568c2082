#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "storage/sqlite/statement.hpp"
#include "storage/sqlite/statement_cache.hpp"

struct sqlite3;

namespace vellix::storage::sqlite {

class Connection;

// A statement lent out by a connection's cache. Rewinds it and hands it back to the cache when
// it goes out of scope, so the next prepare() of the same text skips SQLite's parser (one from
// prepare_uncached() is finalised instead).
// Not thread-safe, like its connection, and must not outlive it.
class CachedStatement {
 public:
  CachedStatement(CachedStatement&& other) noexcept = default;
  CachedStatement& operator=(CachedStatement&&) = delete;
  CachedStatement(const CachedStatement&) = delete;
  CachedStatement& operator=(const CachedStatement&) = delete;
  ~CachedStatement();

  Statement& operator*() const noexcept { return *statement_; }
  Statement* operator->() const noexcept { return statement_.get(); }

 private:
  friend class Connection;
  CachedStatement(Connection* owner, std::string sql, std::unique_ptr<Statement> statement)
      : owner_(owner), sql_(std::move(sql)), statement_(std::move(statement)) {}

  Connection* owner_;  // null when the statement is not to be kept
  std::string sql_;
  std::unique_ptr<Statement> statement_;
};

// One open SQLite database connection with its statement cache.
//
// Not thread-safe: use it from one thread at a time (it may move between threads between uses).
class Connection {
 public:
  enum class OpenMode { ReadWrite, ReadWriteCreate };
  static constexpr std::size_t kDefaultStatementCacheCapacity = 100;

  // Asked by SQLite, while it prepares a statement (or runs one that prepares others, as VACUUM
  // does), about each action the statement takes: SQLite's action code (SQLITE_ATTACH, ...) and
  // its first two details, null where the action has none. Answers null to allow the action, or
  // the reason it is refused; a refusal fails the statement with SQLITE_AUTH.
  using Authorizer = const char* (*)(int action, const char* detail1, const char* detail2);

  // Throws sqlite::Error when the file cannot be opened.
  Connection(const std::filesystem::path& file, OpenMode mode,
             std::size_t statement_cache_capacity = kDefaultStatementCacheCapacity);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  // Runs every statement of `script`, discarding result rows. Throws sqlite::Error.
  void execute(const std::string& script);
  void set_busy_timeout(std::chrono::milliseconds timeout);
  // Installs `authorizer` for every statement prepared from now on (SQLite prepares the cached
  // ones again before their next run).
  void set_authorizer(Authorizer authorizer) noexcept;
  // The reason the authorizer gave for its latest refusal, or null when it has refused nothing.
  const char* last_refusal() const noexcept { return last_refusal_; }

  // While set, every commit is turned into a rollback, an explicit COMMIT included: what runs
  // inside a transaction of the caller's cannot end it early. commit_refused() tells whether a
  // commit was turned away since the refusal was set.
  void refuse_commits(bool refuse) noexcept;
  bool commit_refused() const noexcept { return commit_refused_; }

  // The first statement of `sql`, from the cache when this text was prepared before.
  // Throws sqlite::Error.
  CachedStatement prepare(std::string_view sql);
  // The first statement of `sql`, prepared afresh and finalised after use: for the statements
  // after the first of a multi-statement text, which would otherwise each be kept under the
  // whole rest of the text (copying and hashing it for every statement).
  CachedStatement prepare_uncached(std::string_view sql);

  // Rows changed by the most recent INSERT, UPDATE or DELETE (without cascades and triggers).
  std::int64_t changes() const noexcept;
  // Rows changed since the connection opened, cascades and triggers included.
  std::int64_t total_changes() const noexcept;
  std::int64_t last_insert_rowid() const noexcept;
  void set_last_insert_rowid(std::int64_t rowid) noexcept;
  bool in_transaction() const noexcept;
  std::size_t cached_statements() const noexcept { return cache_.size(); }

  // The SQLite handle, for the extensions this wrapper does not cover (sessions and changesets,
  // see storage/history/). The connection keeps owning it.
  sqlite3* native_handle() const noexcept { return db_; }

 private:
  friend class CachedStatement;
  void give_back(std::string sql, std::unique_ptr<Statement> statement) noexcept;
  static int authorize(void* self, int action, const char* detail1, const char* detail2,
                       const char* database, const char* trigger) noexcept;
  static int veto_commit(void* self) noexcept;

  sqlite3* db_ = nullptr;
  StatementCache cache_;
  Authorizer authorizer_ = nullptr;
  const char* last_refusal_ = nullptr;
  bool commit_refused_ = false;
};

}  // namespace vellix::storage::sqlite
