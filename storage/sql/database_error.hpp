#pragma once

#include <string>

#include "storage/sqlite/error.hpp"

namespace vellix::storage {

// The text the pages receive for a failure SQLite reported: "error returned from database: "
// and SQLite's own text.
std::string database_error_text(const sqlite::Error& error);

}  // namespace vellix::storage
