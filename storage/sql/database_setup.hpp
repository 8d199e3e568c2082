#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "storage/sqlite/connection.hpp"

namespace vellix::storage {

// What a database needs besides its migrations, for the SQL bridge to run: `prepare` readies
// each connection before its first use (SQL functions), `after_migrations`
// runs on one connection each time the database is loaded, once it is migrated, and
// `around_command` on a command's connection before each command (it must not throw for a
// failure the command should not report) and again once the command's answer has gone, before
// the next command runs. The undo history
// leaves the `unrecorded_tables` to their triggers: only triggers write them, and they follow the
// recorded tables by themselves when a step is taken back.
struct DatabaseSetup {
  std::function<void(sqlite::Connection&)> prepare;
  std::function<void(sqlite::Connection&)> after_migrations;
  std::function<void(sqlite::Connection&)> around_command;
  std::vector<std::string> unrecorded_tables;
};

using DatabaseSetups = std::map<std::string, DatabaseSetup>;  // by connection string

}  // namespace vellix::storage
