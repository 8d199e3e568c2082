#pragma once

#include <nlohmann/json.hpp>

#include "storage/sqlite/statement.hpp"

namespace vellix::storage {

// Binds the pages' values to a statement's parameters: `$n` and `?n` take element n (counting
// from 1; one element may serve several occurrences), each plain `?` takes the next element in
// order, and a parameter past the end of `values` stays NULL. null binds NULL, a string binds
// as that text, and every other value as the text of its compact JSON (5 -> "5", true ->
// "true"); column affinity turns numeric-looking text back into numbers where it applies.
// Throws CommandError for a named parameter (":name", "@name", "$name").
void bind_values(sqlite::Statement& statement, const nlohmann::json::array_t& values);

}  // namespace vellix::storage
