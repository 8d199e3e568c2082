#include "storage/sql/statement_runner.hpp"

#include <optional>

#include <sqlite3.h>

#include "storage/sql/parameter_binding.hpp"
#include "storage/sql/row_conversion.hpp"
#include "storage/sqlite/error.hpp"

namespace vellix::storage {

namespace {

template <class OnStatement>
void for_each_statement(sqlite::Connection& connection, std::string_view query,
                        const nlohmann::json::array_t& values, OnStatement&& on_statement) {
  std::string_view rest = query;
  try {
    // Only the first statement is kept in the connection's cache, under the whole text.
    for (bool first = true; !rest.empty(); first = false) {
      auto statement = first ? connection.prepare(rest) : connection.prepare_uncached(rest);
      const auto used = statement->consumed();
      if (!statement->empty()) {
        bind_values(*statement, values);
        on_statement(*statement);
      }
      if (used == 0) break;
      rest.remove_prefix(used);
    }
  } catch (const sqlite::Error& error) {
    // SQLite says only "not authorized"; the page is told what was refused.
    if (error.code() == SQLITE_AUTH && connection.last_refusal() != nullptr)
      throw sqlite::Error(error.code(), connection.last_refusal());
    throw;
  }
}

}  // namespace

ExecuteResult execute_query(sqlite::Connection& connection, std::string_view query,
                            const nlohmann::json::array_t& values) {
  ExecuteResult result;
  for_each_statement(connection, query, values, [&](sqlite::Statement& statement) {
    const auto before = connection.total_changes();
    while (statement.step()) {
    }
    // changes() still reports an earlier statement when this one changed nothing.
    if (connection.total_changes() != before)
      result.rows_affected += static_cast<std::uint64_t>(connection.changes());
  });
  result.last_insert_id = connection.last_insert_rowid();
  return result;
}

std::string select_rows_json(sqlite::Connection& connection, std::string_view query,
                             const nlohmann::json::array_t& values) {
  std::string out = "[";
  for_each_statement(connection, query, values, [&](sqlite::Statement& statement) {
    // Column names are read at the first row: stepping may have prepared the statement anew
    // for a changed schema.
    std::optional<RowJsonWriter> writer;
    while (statement.step()) {
      if (!writer) writer.emplace(statement);
      if (out.size() > 1) out.push_back(',');
      writer->append_row(statement, out);
    }
  });
  out.push_back(']');
  return out;
}

}  // namespace vellix::storage
