#pragma once

#include "storage/sqlite/connection.hpp"

namespace vellix::storage::sqlite {

// BEGIN on construction; ROLLBACK on destruction unless commit() succeeded.
//
// Not thread-safe; used on the thread that uses its connection, and must not outlive it.
class Transaction {
 public:
  // Deferred takes the write lock at the first write; Immediate takes it at once, so a
  // transaction that will write waits for the lock (busy timeout) before doing anything.
  enum class Begin { Deferred, Immediate };

  // Throws sqlite::Error.
  explicit Transaction(Connection& connection, Begin begin = Begin::Deferred);
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();

  void commit();  // throws sqlite::Error; the destructor then still rolls back

 private:
  Connection& connection_;
  bool committed_ = false;
};

}  // namespace vellix::storage::sqlite
