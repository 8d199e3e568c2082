#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "service/executor.hpp"
#include "service/service.hpp"
#include "storage/sql/batch_statements.hpp"
#include "storage/sql/connection_pool.hpp"
#include "storage/sql/migration.hpp"

namespace vellix::storage {

// What a page receives when the text of an execute or select opened a transaction and left it
// open; the transaction is rolled back.
inline constexpr const char* kTransactionLeftOpen =
    "a command cannot leave a transaction open: its changes were rolled back (batch stores "
    "several statements together)";

// The "sql" service: the pages' way into their SQLite databases.
//
//   load    {db}                  -> db, after creating the file and migrating it if needed
//   execute {db, query, values}   -> [rows affected, last insert id]
//   select  {db, query, values}   -> [{column: value, ...}, ...]
//   batch   {db, statements: [{query, values}, ...]}
//                                 -> [[rows affected, last insert id], ...], one per statement,
//                                    all stored in one transaction or none (see run_batch)
//   close   {db?}                 -> true
//
// The SQL of every command reaches no file but its database (confine_to_own_file).
// execute, select, batch and close run one at a time in arrival order; load runs beside them and
// takes the open-database lock only to publish its pool. Thread-safe.
class SqlBridge : public service::Service {
 public:
  SqlBridge(std::filesystem::path app_dir, MigrationRegistry migrations,
            PoolOptions pool_options = {});
  SqlBridge(const SqlBridge&) = delete;
  SqlBridge& operator=(const SqlBridge&) = delete;
  ~SqlBridge() override;

  std::string name() const override { return "sql"; }
  void handle(const std::string& command, const nlohmann::json& message,
              service::Reply reply) override;

 private:
  std::string load(const std::string& db);
  void migrate(const std::string& db, ConnectionPool& pool);
  nlohmann::json execute(const std::string& db, const std::string& query,
                         const nlohmann::json::array_t& values);
  service::JsonText select(const std::string& db, const std::string& query,
                           const nlohmann::json::array_t& values);
  nlohmann::json batch(const std::string& db, const std::vector<BatchStatement>& statements);
  nlohmann::json close(const std::optional<std::string>& db);
  // Requires pools_mutex_.
  ConnectionPool& loaded_pool(const std::string& db);

  const std::filesystem::path app_dir_;
  const PoolOptions pool_options_;

  std::mutex migrations_mutex_;
  MigrationRegistry migrations_;  // taken out by the first load of each connection string

  std::mutex pools_mutex_;
  std::map<std::string, std::shared_ptr<ConnectionPool>> pools_;  // key: db as the page sent it

  // Last: finish their queued commands before the state above goes away.
  service::Executor statements_{1};  // execute, select, batch, close
  service::Executor loads_{1};
};

}  // namespace vellix::storage
