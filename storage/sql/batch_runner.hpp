#pragma once

#include <vector>

#include "storage/sql/batch_statements.hpp"
#include "storage/sql/statement_runner.hpp"
#include "storage/sqlite/connection.hpp"

namespace vellix::storage {

// What a page receives when a statement of its batch tried to end the batch's transaction.
inline constexpr const char* kBatchTransactionEnded =
    "a batch runs in one transaction of its own: its statements cannot commit or roll it back";

// Runs the statements in order, each as execute would run it, inside one transaction taken
// with BEGIN IMMEDIATE, and commits them together: all of them are stored or none is. Gives one
// result per statement, as execute answers it.
//
// An insert id reference takes the last insert id of the statement it names, which must have
// inserted a row (a row with id 0 counts as none). At the first failure (a statement's
// error, a reference to a statement that inserted nothing, a statement that tried to commit or
// roll back) everything is rolled back and the failure is thrown: sqlite::Error with SQLite's
// text for a statement's own error, CommandError otherwise.
std::vector<ExecuteResult> run_batch(sqlite::Connection& connection,
                                     const std::vector<BatchStatement>& statements);

}  // namespace vellix::storage
