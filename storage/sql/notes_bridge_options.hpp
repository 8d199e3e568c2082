#pragma once

#include <ostream>

#include "storage/sql/sql_bridge.hpp"

namespace vellix::storage {

// What the host gives the SQL bridge for notes.db:
// - a collection that undo or redo brings back while another collection has its name is named
//   "<name> (restored)" (collections.name is UNIQUE) instead of the step being refused;
// - the search index's connection setup and its catching up at load (search_index.hpp), which
//   tells `log` when it makes the index anew.
SqlBridgeOptions notes_bridge_options(std::ostream& log);

}  // namespace vellix::storage
