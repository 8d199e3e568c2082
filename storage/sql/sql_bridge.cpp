/*
 * Routes the pages' database commands to two queues: load opens and migrates a pool, and the other
 * commands work on the pools that load has published. A statement command takes a connection, runs
 * the around_command hook and then its SQL, answers, and only afterwards turns its recording into
 * history and runs the hook again. Load holds pools_mutex_ just to publish, the others for their
 * whole run, while histories_ relies on the statements queue alone. Failures travel as exceptions
 * up to answer_command; argument errors are answered before anything is queued.
 */
#include "storage/sql/sql_bridge.hpp"

#include <system_error>
#include <utility>

#include "service/answer.hpp"
#include "service/args.hpp"
#include "storage/command_error.hpp"
#include "storage/history/history_commands.hpp"
#include "storage/history/session_recorder.hpp"
#include "storage/history/step_arg.hpp"
#include "storage/sql/batch_runner.hpp"
#include "storage/sql/connection_string.hpp"
#include "storage/sql/database_connection.hpp"
#include "storage/sql/database_error.hpp"
#include "storage/sql/migration_runner.hpp"
#include "storage/sql/statement_runner.hpp"

namespace vellix::storage {

using service::optional_arg;
using service::required_arg;

namespace {

// A pooled connection goes back to the pool after every command, so a transaction that one
// command's text opens and leaves open would swallow whatever the next command on that connection
// writes. Such a transaction is rolled back: its changes go, and the command fails (or, when it
// failed already, keeps its own failure).
template <typename Run>
auto outside_open_transaction(sqlite::Connection& connection, Run run) {
  auto roll_back = [&connection] {
    // SQLite ends the transaction itself on some errors, and a ROLLBACK without one would fail and
    // hide the first error.
    if (connection.in_transaction()) connection.execute("ROLLBACK");
  };
  // Called at once, so that `result` can be initialised from inside the try whatever type `run`
  // returns.
  auto result = [&] {
    try {
      return run();
    } catch (...) {
      roll_back();
      throw;
    }
  }();
  // Reached only when `run` succeeded: text such as "BEGIN; DELETE FROM t" reports no error of its
  // own, so the open transaction is what fails the command.
  if (connection.in_transaction()) {
    roll_back();
    throw CommandError(kTransactionLeftOpen);
  }
  return result;
}

// Answers `reply` with what `work` returns; a failure SQLite reported is answered with the text
// the pages know it by.
template <typename Work>
void answer_command(const service::Reply& reply, Work work) noexcept {
  service::answer(reply, [&] {
    try {
      return work();
    } catch (const sqlite::Error& error) {
      // Only SQLite's errors are reworded here; a CommandError from the work goes on to
      // service::answer as it is.
      throw CommandError(database_error_text(error));
    }
  });
}

}  // namespace

SqlBridge::SqlBridge(std::filesystem::path app_dir, MigrationRegistry migrations,
                     SqlBridgeOptions options)
    : app_dir_(std::move(app_dir)),
      options_(std::move(options)),
      migrations_(std::move(migrations)) {}

SqlBridge::~SqlBridge() = default;

void SqlBridge::handle(const std::string& command, const nlohmann::json& message,
                       service::Reply reply) {
  // Arguments are decoded here rather than on the queue, so a malformed message is refused without
  // waiting for earlier commands. The queued work owns its copies and does not refer to `message`,
  // which belongs to the caller.
  try {
    if (command == "load") {
      auto db = required_arg<std::string>(message, command, "db");
      loads_.submit(
          [this, db = std::move(db), reply] { answer_command(reply, [&] { return load(db); }); });
    } else if (command == "execute" || command == "select") {
      auto db = required_arg<std::string>(message, command, "db");
      auto query = required_arg<std::string>(message, command, "query");
      auto values = required_arg<nlohmann::json::array_t>(message, command, "values");
      auto step = optional_step_arg(message, command);
      const bool is_select = command == "select";
      statements_.submit([this, is_select, db = std::move(db), query = std::move(query),
                          values = std::move(values), step = std::move(step), reply] {
        // Declared outside the answered work so that the recording outlives the answer and can be
        // finished after it.
        PendingStep pending;
        if (is_select) {
          answer_command(reply, [&] { return select(db, query, values, step, pending); });
        } else {
          answer_command(reply, [&] { return execute(db, query, values, step, pending); });
        }
        // Must come before after_answer: it returns the command's connection to the pool, from
        // which after_answer takes one.
        record_pending(pending);
        after_answer(db);
      });
    } else if (command == "batch") {
      auto db = required_arg<std::string>(message, command, "db");
      auto statements =
          decode_batch_statements(required_arg<nlohmann::json>(message, command, "statements"));
      auto step = optional_step_arg(message, command);
      statements_.submit([this, db = std::move(db), statements = std::move(statements),
                          step = std::move(step), reply] {
        PendingStep pending;
        answer_command(reply, [&] { return batch(db, statements, step, pending); });
        record_pending(pending);
        after_answer(db);
      });
    } else if (command == "undo" || command == "redo" || command == "history") {
      auto db = required_arg<std::string>(message, command, "db");
      statements_.submit([this, command, db = std::move(db), reply] {
        answer_command(reply, [&] {
          if (command == "undo") return walk_history(db, &undo_step);
          if (command == "redo") return walk_history(db, &redo_step);
          return history(db);
        });
        // Reading the labels changes no rows, so the hook has nothing new to follow.
        if (command != "history") after_answer(db);
      });
    } else if (command == "close") {
      auto db = optional_arg<std::string>(message, command, "db");
      statements_.submit(
          [this, db = std::move(db), reply] { answer_command(reply, [&] { return close(db); }); });
    } else {
      reply.fail("command " + command + " not found");
    }
  } catch (const service::ArgumentError& error) {
    reply.fail(error.what());
  }
}

std::string SqlBridge::load(const std::string& db) {
  const auto file = database_file(app_dir_, db);

  std::error_code error;
  std::filesystem::create_directories(app_dir_, error);
  if (error) throw CommandError("Problem creating App directory!");
  if (!std::filesystem::exists(file, error)) create_database_file(file);

  const auto setup = options_.setups.find(db);
  // A database without a setup gets an empty `prepare`, which the factory below skips.
  const auto prepare = setup == options_.setups.end() ? nullptr : setup->second.prepare;
  auto pool = ConnectionPool::open(
      [file, prepare] {
        // The factory prepares each connection it opens before handing it over, so migrations and
        // commands alike run on prepared connections.
        auto connection = open_database_connection(file);
        if (prepare) prepare(*connection);
        return connection;
      },
      options_.pool);
  // The pool is still private to this call: no command can reach a half-migrated database, and a
  // failure from here on leaves pools_ with what it had.
  migrate(db, *pool);
  if (setup != options_.setups.end() && setup->second.after_migrations) {
    try {
      // Runs after the migrations because it may need the tables they make; the connection is
      // given back at the end of the statement.
      setup->second.after_migrations(*pool->acquire());
    } catch (const PoolError& failure) {
      throw CommandError(failure.what());
    }
  }

  // A pool replaced here stays open for a command still using it and closes after it.
  std::lock_guard lock(pools_mutex_);
  // Loading the same string again replaces its pool, while its history stays in histories_.
  pools_[db] = std::move(pool);
  return db;
}

void SqlBridge::migrate(const std::string& db, ConnectionPool& pool) {
  std::lock_guard lock(migrations_mutex_);
  // Taken out whatever happens next: a failed run is not retried by a later load.
  auto entry = migrations_.extract(db);
  // Empty when nothing is registered for this string or an earlier load took the entry; load then
  // goes on without migrating.
  if (entry.empty()) return;
  try {
    auto connection = pool.acquire();
    // `entry` owns the migrations that the runner points into, so it has to live until this call
    // returns.
    run_migrations(*connection, entry.mapped());
  } catch (const PoolError& error) {
    throw MigrationError("while executing migrations: " + std::string(error.what()));
  }
}

ConnectionPool& SqlBridge::loaded_pool(const std::string& db) {
  // The key is the exact string the page sent: two spellings that lead to one file would be two
  // entries here.
  const auto found = pools_.find(db);
  if (found == pools_.end()) throw CommandError("database " + db + " not loaded");
  return *found->second;
}

StepHistory& SqlBridge::history_of(const std::string& db) {
  // Creates the history with the configured limits on first use; later calls find the same one.
  // The reference stays valid because a std::map does not move its elements.
  return histories_.try_emplace(db, options_.history).first->second;
}

template <typename Run>
auto SqlBridge::recorded(const std::string& db, const std::optional<Step>& step,
                         PooledConnection& connection, PendingStep& pending, Run run) {
  if (!step) return run();
  // Attached before `run`, since a session sees only the changes made after it starts. If `run`
  // throws, the recorder goes with the unwinding and `pending` stays empty.
  auto recorder = std::make_unique<SessionRecorder>(*connection, unrecorded_tables(db));
  auto result = run();
  pending.db = db;
  pending.step = *step;
  // Leaves the caller's handle moved from, so callers must not use their connection after this
  // function returns.
  pending.connection.emplace(std::move(connection));
  pending.recorder = std::move(recorder);
  return result;
}

void SqlBridge::record_pending(PendingStep& pending) {
  // There is no recorder when the command had no step or failed, so neither case reaches the
  // history.
  if (!pending.recorder) return;
  try {
    history_of(pending.db).record(pending.step, pending.recorder->changeset());
  } catch (const sqlite::Error&) {
    // The command's changes are stored: it succeeded, only its step cannot be taken back. An
    // earlier step that touched the same rows is refused by undo then, not misapplied.
  }
  // Reset here explicitly because `pending` itself lives until the queued work ends, and the
  // connection is needed back before that.
  pending.recorder.reset();
  pending.connection.reset();
}

const std::function<void(sqlite::Connection&)>* SqlBridge::command_hook(
    const std::string& db) const {
  const auto setup = options_.setups.find(db);
  // A missing setup and an empty hook both give null, so callers need a single test. The pointer
  // leads into options_, which is const and lives as long as the bridge.
  if (setup == options_.setups.end() || !setup->second.around_command) return nullptr;
  return &setup->second.around_command;
}

template <typename Run>
auto SqlBridge::before_command(const std::string& db, sqlite::Connection& connection, Run run) {
  // A hook that throws fails the command before its own SQL has run.
  if (const auto* hook = command_hook(db)) (*hook)(connection);
  return run();
}

void SqlBridge::after_answer(const std::string& db) noexcept {
  try {
    const auto* hook = command_hook(db);
    if (hook == nullptr) return;
    std::lock_guard lock(pools_mutex_);
    // Throws when `db` was not loaded, as after a command that failed for that very reason; the
    // catch below absorbs it.
    auto connection = loaded_pool(db).acquire();
    (*hook)(*connection);
  } catch (...) {
    // The answer has gone; the next command runs the hook first anyway.
  }
}

std::span<const std::string> SqlBridge::unrecorded_tables(const std::string& db) const {
  const auto setup = options_.setups.find(db);
  // No setup means that no table is left out. The span otherwise views options_ and stays valid
  // with it.
  if (setup == options_.setups.end()) return {};
  return setup->second.unrecorded_tables;
}

nlohmann::json SqlBridge::execute(const std::string& db, const std::string& query,
                                  const nlohmann::json::array_t& values,
                                  const std::optional<Step>& step, PendingStep& pending) {
  std::lock_guard lock(pools_mutex_);
  auto connection = loaded_pool(db).acquire();
  // The nesting matters: the recorder is outermost and so covers the hook and the SQL, and the
  // transaction check is innermost, so a transaction left open is rolled back and its error
  // discards the recording.
  const auto result = recorded(db, step, connection, pending, [&] {
    return before_command(db, *connection, [&] {
      return outside_open_transaction(*connection,
                                      [&] { return execute_query(*connection, query, values); });
    });
  });
  return nlohmann::json::array({result.rows_affected, result.last_insert_id});
}

service::JsonText SqlBridge::select(const std::string& db, const std::string& query,
                                    const nlohmann::json::array_t& values,
                                    const std::optional<Step>& step, PendingStep& pending) {
  std::lock_guard lock(pools_mutex_);
  auto connection = loaded_pool(db).acquire();
  // A select is recorded too, since its text may write, as `INSERT ... RETURNING` does.
  return {recorded(db, step, connection, pending, [&] {
    return before_command(db, *connection, [&] {
      return outside_open_transaction(*connection,
                                      [&] { return select_rows_json(*connection, query, values); });
    });
  })};
}

nlohmann::json SqlBridge::batch(const std::string& db,
                                const std::vector<BatchStatement>& statements,
                                const std::optional<Step>& step, PendingStep& pending) {
  std::lock_guard lock(pools_mutex_);
  auto connection = loaded_pool(db).acquire();
  // Starts as an array so that no results would give [] and not null.
  auto answer = nlohmann::json::array();
  for (const auto& result : recorded(db, step, connection, pending, [&] {
         // Needs no outside_open_transaction, because run_batch manages the transaction around the
         // statements itself.
         return before_command(db, *connection, [&] { return run_batch(*connection, statements); });
       }))
    answer.push_back(nlohmann::json::array({result.rows_affected, result.last_insert_id}));
  return answer;
}

nlohmann::json SqlBridge::walk_history(const std::string& db, HistoryWalk walk) {
  std::lock_guard lock(pools_mutex_);
  auto connection = loaded_pool(db).acquire();
  return before_command(db, *connection, [&] {
    // Not wrapped in `recorded`: undo and redo move through the existing history and do not add a
    // step of their own.
    return walk(*connection, history_of(db), options_.restored_names, unrecorded_tables(db));
  });
}

nlohmann::json SqlBridge::history(const std::string& db) {
  std::lock_guard lock(pools_mutex_);
  // Called only for its check, so an unloaded database is refused instead of getting an empty
  // history.
  loaded_pool(db);
  return history_labels(history_of(db));
}

nlohmann::json SqlBridge::close(const std::optional<std::string>& db) {
  std::lock_guard lock(pools_mutex_);
  if (db) {
    // The closed pool stays in pools_ until another load of the same string replaces it. Closing a
    // string that was never loaded fails, while closing without a `db` succeeds even when nothing
    // is loaded.
    loaded_pool(*db).close();
  } else {
    for (auto& [name, pool] : pools_) pool->close();
  }
  return true;
}

}  // namespace vellix::storage
