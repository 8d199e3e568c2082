#include "storage/sqlite/transaction.hpp"

namespace vellix::storage::sqlite {

Transaction::Transaction(Connection& connection, Begin begin) : connection_(connection) {
  connection_.execute(begin == Begin::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
  // SQLite may already have rolled back by itself (for example after a full disk); a second
  // ROLLBACK would only fail, so roll back only what is still open.
  if (committed_ || !connection_.in_transaction()) return;
  try {
    connection_.execute("ROLLBACK");
  } catch (...) {
    // Nothing more can be done here; the connection closes the transaction when it closes.
  }
}

void Transaction::commit() {
  connection_.execute("COMMIT");
  committed_ = true;
}

}  // namespace vellix::storage::sqlite
