#pragma once

#include <stdexcept>
#include <string>

namespace vellix::storage::sqlite {

// A failure reported by SQLite. message() is SQLite's own text ("UNIQUE constraint failed: ...");
// what() is the text the pages receive for it.
class Error : public std::runtime_error {
 public:
  Error(int code, std::string message);

  int code() const noexcept { return code_; }
  const std::string& message() const noexcept { return message_; }

 private:
  int code_;
  std::string message_;
};

}  // namespace vellix::storage::sqlite
