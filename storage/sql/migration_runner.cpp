/*
 * Brings one database up to its registered migrations and keeps the proof of each in a bookkeeping
 * table. The registered texts are hashed and sorted first, then the table is read in full, and
 * only after its rows pass the checks are missing versions applied in ascending order. A stored
 * row is matched to a registered migration by version and compared by checksum. Each migration
 * commits on its own, so a failure halfway keeps the earlier ones and the next run continues after
 * them.
 */
#include "storage/sql/migration_runner.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/sha384.hpp"
#include "storage/sql/database_error.hpp"
#include "storage/sqlite/error.hpp"
#include "storage/sqlite/transaction.hpp"

namespace vellix::storage {

namespace {

struct ResolvedMigration {
  // Points into the caller's span, which must outlive the run.
  const Migration* migration;
  Sha384Digest checksum;
};

struct AppliedMigration {
  std::int64_t version;
  std::vector<unsigned char> checksum;
};

// A std::string, because the string_view constant cannot be joined to the SQL literals with +.
const std::string kTable(kMigrationTable);

std::vector<ResolvedMigration> resolve(std::span<const Migration> registered) {
  std::vector<ResolvedMigration> resolved;
  for (const auto& migration : registered) {
    // Migrations of another kind are dropped here, so a version registered without an Up entry
    // counts as missing later.
    if (migration.kind == MigrationKind::Up)
      resolved.push_back({&migration, sha384(migration.sql)});
  }
  // Registration order does not matter: versions registered as 3, 1, 2 run as 1, 2, 3.
  std::ranges::stable_sort(resolved, {}, [](const auto& r) { return r.migration->version; });
  return resolved;
}

void ensure_table(sqlite::Connection& db) {
  db.execute("CREATE TABLE IF NOT EXISTS " + kTable +
             " (\n"
             "    version BIGINT PRIMARY KEY,\n"
             "    description TEXT NOT NULL,\n"
             "    installed_on TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,\n"
             "    success BOOLEAN NOT NULL,\n"
             "    checksum BLOB NOT NULL,\n"
             "    execution_time BIGINT NOT NULL\n"
             ");");
}

std::optional<std::int64_t> first_dirty_version(sqlite::Connection& db) {
  auto query = db.prepare("SELECT version FROM " + kTable +
                          " WHERE success = false ORDER BY version LIMIT 1");
  // No row means that no migration is marked as failed.
  if (!query->step()) return std::nullopt;
  return query->column_int64(0);
}

std::vector<AppliedMigration> applied_migrations(sqlite::Connection& db) {
  auto query = db.prepare("SELECT version, checksum FROM " + kTable + " ORDER BY version");
  std::vector<AppliedMigration> applied;
  while (query->step()) {
    const auto checksum = query->column_blob(1);
    // The bytes are copied because SQLite's column memory lasts only until the next step.
    applied.push_back({query->column_int64(0), {checksum.begin(), checksum.end()}});
  }
  return applied;
}

void apply(sqlite::Connection& db, const ResolvedMigration& resolved) {
  const Migration& migration = *resolved.migration;
  const auto start = std::chrono::steady_clock::now();
  {
    // The migration's changes and its row commit together, so a recorded version is one whose text
    // ran to the end.
    sqlite::Transaction transaction(db);
    db.execute(migration.sql);
    auto record = db.prepare("INSERT INTO " + kTable +
                             " ( version, description, success, checksum, execution_time )"
                             " VALUES ( ?1, ?2, TRUE, ?3, -1 )");
    record->bind_int64(1, migration.version);
    record->bind_text(2, migration.description);
    record->bind_blob(3, resolved.checksum);
    record->step();
    transaction.commit();
  }
  // Measured after the commit; a process that ends before this update leaves -1, which is
  // harmless.
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::steady_clock::now() - start);
  // Runs outside the transaction, since the time includes the commit itself.
  auto timing = db.prepare("UPDATE " + kTable + " SET execution_time = ?1 WHERE version = ?2");
  timing->bind_int64(1, static_cast<std::int64_t>(elapsed.count()));
  timing->bind_int64(2, migration.version);
  timing->step();
}

}  // namespace

void run_migrations(sqlite::Connection& connection, std::span<const Migration> registered) {
  const auto resolved = resolve(registered);
  try {
    ensure_table(connection);

    // Checked before anything else is compared or applied: a partial migration leaves a schema
    // that later ones cannot build on.
    if (const auto dirty = first_dirty_version(connection)) {
      throw MigrationError("migration " + std::to_string(*dirty) +
                           " is partially applied; fix and remove row from `" + kTable + "` table");
    }

    const auto applied = applied_migrations(connection);
    // Every stored version must be registered. With 1 to 4 registered, stored rows 1 and 2 pass,
    // while a stored 5 stops the run before any migration is applied.
    for (const auto& record : applied) {
      const bool known = std::ranges::any_of(
          resolved, [&](const auto& r) { return r.migration->version == record.version; });
      if (!known) {
        throw MigrationError("migration " + std::to_string(record.version) +
                             " was previously applied but is missing in the resolved migrations");
      }
    }

    // With 1 and 2 stored and 1 to 4 registered, the first two are only compared and 3 and 4 are
    // applied. An error in this loop leaves the migrations it has already committed in place.
    for (const auto& candidate : resolved) {
      const auto record =
          std::ranges::find(applied, candidate.migration->version, &AppliedMigration::version);
      if (record == applied.end()) {
        apply(connection, candidate);
      } else if (!std::ranges::equal(record->checksum, candidate.checksum)) {
        throw MigrationError("migration " + std::to_string(candidate.migration->version) +
                             " was previously applied but has been modified");
      }
    }
  } catch (const sqlite::Error& error) {
    // Only SQLite's failures gain this prefix; the MigrationErrors thrown above pass through
    // unchanged.
    throw MigrationError("while executing migrations: " + database_error_text(error));
  }
}

}  // namespace vellix::storage
