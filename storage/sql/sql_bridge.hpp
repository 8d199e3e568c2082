#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "service/executor.hpp"
#include "service/service.hpp"
#include "storage/history/restored_names.hpp"
#include "storage/history/session_recorder.hpp"
#include "storage/history/step.hpp"
#include "storage/history/step_history.hpp"
#include "storage/sql/batch_statements.hpp"
#include "storage/sql/connection_pool.hpp"
#include "storage/sql/database_setup.hpp"
#include "storage/sql/migration.hpp"

namespace vellix::storage {

// What a page receives when the text of an execute or select opened a transaction and left it
// open; the transaction is rolled back.
inline constexpr const char* kTransactionLeftOpen =
    "a command cannot leave a transaction open: its changes were rolled back (batch stores "
    "several statements together)";

struct SqlBridgeOptions {
  PoolOptions pool;
  // Unique names that undo and redo give a free name when another row has taken them since.
  std::vector<RestoredNameRule> restored_names;
  HistoryLimits history;  // for each database
  DatabaseSetups setups;
};

// The "sql" service: the pages' way into their SQLite databases.
//
//   load    {db}                         -> db, after creating the file and migrating it if needed
//                                           and running its setup's after_migrations
//   execute {db, query, values, step?}   -> [rows affected, last insert id]
//   select  {db, query, values, step?}   -> [{column: value, ...}, ...]
//   batch   {db, statements: [{query, values}, ...], step?}
//                                        -> [[rows affected, last insert id], ...], one per
//                                           statement, all stored in one transaction or none
//                                           (see run_batch)
//   undo    {db}                         -> {label, restored: [{table, id, name, was}, ...]} or
//                                           null when there is nothing to undo (undo_step)
//   redo    {db}                         -> the same for the newest step undone (redo_step)
//   history {db}                         -> {undo: label or null, redo: label or null}
//   close   {db?}                        -> true
//
// A command sent with a step ({id, label}, see optional_step_arg) is recorded in the database's
// history, which undo and redo take back a step at a time: the commands sent with one id form one
// step. Commands without a step are not recorded. A step that meets rows changed since it was
// recorded is dropped and fails with kUndoRefused or kRedoRefused (history_commands.hpp). The
// history lives as long as the bridge, per connection string; close leaves it.
//
// The SQL of every command reaches no file but its database (confine_to_own_file).
// execute, select, batch, undo, redo, history and close run one at a time in arrival order; load
// runs beside them and takes the open-database lock only to publish its pool. Thread-safe.
class SqlBridge : public service::Service {
 public:
  SqlBridge(std::filesystem::path app_dir, MigrationRegistry migrations,
            SqlBridgeOptions options = {});
  SqlBridge(const SqlBridge&) = delete;
  SqlBridge& operator=(const SqlBridge&) = delete;
  ~SqlBridge() override;

  std::string name() const override { return "sql"; }
  void handle(const std::string& command, const nlohmann::json& message,
              service::Reply reply) override;

 private:
  // What a command sent with a step changed, made into the step's changeset once the command's
  // answer has gone and before the next command runs: making it reads every changed row again
  // (about 30 ms for a renumbering of 10,000 placements), which the page need not wait for. The
  // connection stays out of the pool until then.
  struct PendingStep {
    std::string db;
    Step step;
    std::optional<PooledConnection> connection;
    std::unique_ptr<SessionRecorder> recorder;  // destroyed before the connection goes back
  };

  std::string load(const std::string& db);
  void migrate(const std::string& db, ConnectionPool& pool);
  nlohmann::json execute(const std::string& db, const std::string& query,
                         const nlohmann::json::array_t& values, const std::optional<Step>& step,
                         PendingStep& pending);
  service::JsonText select(const std::string& db, const std::string& query,
                           const nlohmann::json::array_t& values, const std::optional<Step>& step,
                           PendingStep& pending);
  nlohmann::json batch(const std::string& db, const std::vector<BatchStatement>& statements,
                       const std::optional<Step>& step, PendingStep& pending);
  // undo_step or redo_step (history_commands.hpp) on the database's history.
  using HistoryWalk = nlohmann::json (*)(sqlite::Connection&, StepHistory&,
                                         std::span<const RestoredNameRule>,
                                         std::span<const std::string>);
  nlohmann::json walk_history(const std::string& db, HistoryWalk walk);
  nlohmann::json history(const std::string& db);
  nlohmann::json close(const std::optional<std::string>& db);
  // Requires pools_mutex_.
  ConnectionPool& loaded_pool(const std::string& db);
  // Runs `run` on `connection`, recording what it changes under `step` when there is one: a
  // command that succeeds leaves its recording (and its connection) in `pending`.
  template <typename Run>
  auto recorded(const std::string& db, const std::optional<Step>& step,
                PooledConnection& connection, PendingStep& pending, Run run);
  // Adds what `pending` recorded to its database's history, then lets its connection go.
  void record_pending(PendingStep& pending);
  StepHistory& history_of(const std::string& db);
  std::span<const std::string> unrecorded_tables(const std::string& db) const;
  // The database's setup's around_command, or null.
  const std::function<void(sqlite::Connection&)>* command_hook(const std::string& db) const;
  // Runs `run` on `connection` after the database's around_command.
  template <typename Run>
  auto before_command(const std::string& db, sqlite::Connection& connection, Run run);
  // The database's around_command once more, after a command's answer has gone and before the
  // next command runs: the page does not wait for it (indexing 2,000 restored notes for search
  // takes about 60 ms). A failure is left to the next command's first run.
  void after_answer(const std::string& db) noexcept;

  const std::filesystem::path app_dir_;
  const SqlBridgeOptions options_;

  std::mutex migrations_mutex_;
  MigrationRegistry migrations_;  // taken out by the first load of each connection string

  std::mutex pools_mutex_;
  std::map<std::string, std::shared_ptr<ConnectionPool>> pools_;  // key: db as the page sent it

  std::map<std::string, StepHistory> histories_;  // key: db; used on statements_ only

  // Last: finish their queued commands before the state above goes away.
  service::Executor statements_{1};  // execute, select, batch, undo, redo, history, close
  service::Executor loads_{1};
};

}  // namespace vellix::storage
