/*
 * Builds the pages' error text by prefixing the message the error carries.
 */
#include "storage/sql/database_error.hpp"

namespace vellix::storage {

std::string database_error_text(const sqlite::Error& error) {
  return "error returned from database: " + std::string(error.what());
}

}  // namespace vellix::storage
