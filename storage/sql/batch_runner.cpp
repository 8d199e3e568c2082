#include "storage/sql/batch_runner.hpp"

#include <string>
#include <utility>

#include "storage/command_error.hpp"
#include "storage/sqlite/error.hpp"
#include "storage/sqlite/transaction.hpp"

namespace vellix::storage {

namespace {

std::string place(std::size_t statement) {
  return "statements[" + std::to_string(statement) + "]";
}

// While alive, a commit of the connection other than the batch's own is turned into a rollback.
class CommitRefusal {
 public:
  explicit CommitRefusal(sqlite::Connection& connection) : connection_(connection) {
    connection_.refuse_commits(true);
  }
  CommitRefusal(const CommitRefusal&) = delete;
  CommitRefusal& operator=(const CommitRefusal&) = delete;
  ~CommitRefusal() { connection_.refuse_commits(false); }

 private:
  sqlite::Connection& connection_;
};

struct Ran {
  ExecuteResult result;
  bool inserted;
};

// Runs one statement as execute does and tells whether it inserted a row. The connection's last
// insert id is cleared first (a new row may well get the id an earlier insert into another table
// got) and put back when the statement inserted nothing, so the answer is execute's.
Ran run_statement(sqlite::Connection& connection, const std::string& query,
                  const nlohmann::json::array_t& values) {
  const auto previous = connection.last_insert_rowid();
  connection.set_last_insert_rowid(0);
  ExecuteResult result;
  try {
    result = execute_query(connection, query, values);
  } catch (...) {
    connection.set_last_insert_rowid(previous);
    throw;
  }
  const bool inserted = result.last_insert_id != 0;
  if (!inserted) {
    connection.set_last_insert_rowid(previous);
    result.last_insert_id = previous;
  }
  return {result, inserted};
}

nlohmann::json::array_t resolve(const BatchStatement& statement, std::size_t index,
                                const std::vector<Ran>& ran) {
  nlohmann::json::array_t values;
  values.reserve(statement.values.size());
  for (const auto& value : statement.values) {
    if (const auto* plain = std::get_if<nlohmann::json>(&value)) {
      values.push_back(*plain);
      continue;
    }
    const auto earlier = std::get<InsertIdOf>(value).statement;
    if (!ran.at(earlier).inserted) {
      throw CommandError(place(index) + " refers to the insert id of " + place(earlier) +
                         ", which inserted no row");
    }
    values.emplace_back(ran[earlier].result.last_insert_id);
  }
  return values;
}

}  // namespace

std::vector<ExecuteResult> run_batch(sqlite::Connection& connection,
                                     const std::vector<BatchStatement>& statements) {
  if (statements.empty()) return {};
  sqlite::Transaction transaction(connection, sqlite::Transaction::Begin::Immediate);
  std::vector<Ran> ran;
  ran.reserve(statements.size());
  {
    CommitRefusal refusal(connection);
    for (std::size_t index = 0; index < statements.size(); ++index) {
      const auto values = resolve(statements[index], index, ran);
      try {
        ran.push_back(run_statement(connection, statements[index].query, values));
      } catch (const sqlite::Error&) {
        if (connection.commit_refused()) throw CommandError(kBatchTransactionEnded);
        throw;
      }
      // A ROLLBACK (or a COMMIT turned into one) leaves no transaction to go on in.
      if (!connection.in_transaction()) throw CommandError(kBatchTransactionEnded);
    }
  }
  transaction.commit();

  std::vector<ExecuteResult> results;
  results.reserve(ran.size());
  for (const auto& statement : ran) results.push_back(statement.result);
  return results;
}

}  // namespace vellix::storage
