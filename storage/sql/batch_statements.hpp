#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace vellix::storage {

// A value standing for the insert id of an earlier statement of the same batch (written by the
// page as {"insertIdOf": index}, the index counting statements from 0).
struct InsertIdOf {
  std::size_t statement;
};

// A value as execute binds it (see bind_values), or a reference to an earlier insert id.
using BatchValue = std::variant<nlohmann::json, InsertIdOf>;

struct BatchStatement {
  std::string query;
  std::vector<BatchValue> values;
};

// Decodes the `statements` argument of the batch command: a sequence of maps, each with a string
// `query` and a sequence `values`. A value that is a map must be exactly {"insertIdOf": i} with
// i the index of an earlier statement; every other value is kept as it is. Throws
// service::ArgumentError naming the statement (and value) at fault, so a malformed batch runs
// nothing.
std::vector<BatchStatement> decode_batch_statements(const nlohmann::json& statements);

}  // namespace vellix::storage
