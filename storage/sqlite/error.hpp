#pragma once

#include <stdexcept>
#include <string>

namespace vellix::storage::sqlite {

// A failure reported by SQLite: its result code, and its own text as what() ("UNIQUE constraint
// failed: ..."). What the pages are told is the SQL bridge's business (sql/database_error.hpp).
class Error : public std::runtime_error {
 public:
  Error(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

  int code() const noexcept { return code_; }

 private:
  int code_;
};

}  // namespace vellix::storage::sqlite
