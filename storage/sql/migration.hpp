#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vellix::storage {

// Up migrations move the schema forward; down migrations are kept apart and never run here.
enum class MigrationKind { Up, Down };

struct Migration {
  std::int64_t version = 0;
  std::string description;
  std::string sql;  // hashed byte for byte: a released text never changes
  MigrationKind kind = MigrationKind::Up;
};

// Connection string (as the pages send it) to the migrations registered for it.
using MigrationRegistry = std::map<std::string, std::vector<Migration>>;

}  // namespace vellix::storage
