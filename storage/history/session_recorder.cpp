// <sqlite3.h> declares the session extension only when asked to, before anything includes it.
#define SQLITE_ENABLE_SESSION
#define SQLITE_ENABLE_PREUPDATE_HOOK
#include "storage/history/session_recorder.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "storage/sql/migration_runner.hpp"

namespace vellix::storage {

namespace {

// PRAGMA table_list types virtual tables 'virtual' and the tables holding their data 'shadow':
// those follow their virtual table, and recording them would replay half of its state.
std::vector<std::string> recorded_tables(sqlite::Connection& connection,
                                         std::span<const std::string> unrecorded) {
  // Uncached: the list must reflect the schema of now.
  auto list = connection.prepare_uncached("PRAGMA main.table_list");
  std::vector<std::string> tables;
  while (list->step()) {
    const auto schema = list->column_text(0);
    const auto name = list->column_text(1);
    const auto type = list->column_text(2);
    if (schema == "main" && type == "table" && !name.starts_with("sqlite_") &&
        name != kMigrationTable && std::ranges::find(unrecorded, name) == unrecorded.end())
      tables.emplace_back(name);
  }
  return tables;
}

}  // namespace

SessionRecorder::SessionRecorder(sqlite::Connection& connection,
                                 std::span<const std::string> unrecorded) {
  const auto tables = recorded_tables(connection, unrecorded);
  sqlite3* db = connection.native_handle();
  int result = sqlite3session_create(db, "main", &session_);
  for (const auto& table : tables) {
    if (result != SQLITE_OK) break;
    result = sqlite3session_attach(session_, table.c_str());
  }
  if (result != SQLITE_OK && session_ != nullptr) sqlite3session_delete(session_);
  check_result(result);
}

SessionRecorder::~SessionRecorder() {
  sqlite3session_delete(session_);
}

Changeset SessionRecorder::changeset() const {
  int size = 0;
  void* data = nullptr;
  const int result = sqlite3session_changeset(session_, &size, &data);
  return take_sqlite_changeset(result, size, data);
}

}  // namespace vellix::storage
