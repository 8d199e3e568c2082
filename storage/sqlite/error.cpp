/*
 * Prefixes the exception text with a fixed phrase and keeps the result code beside it.
 */
#include "storage/sqlite/error.hpp"

#include <utility>

namespace vellix::storage::sqlite {

Error::Error(int code, std::string message)
    : std::runtime_error("error returned from database: " + message),
      code_(code),
      message_(std::move(message)) {}

}  // namespace vellix::storage::sqlite
