/*
 * Builds the options for notes.db, with the search setup keyed by the same connection string as
 * its migrations; pool and history limits keep their defaults.
 */
#include "storage/sql/notes_bridge_options.hpp"

#include <string>

#include "storage/search/search_index.hpp"
#include "storage/sql/notes_migrations.hpp"

namespace vellix::storage {

SqlBridgeOptions notes_bridge_options(std::ostream& log) {
  SqlBridgeOptions options;
  options.restored_names = {{"collections", "name", "restored"}};
  options.setups.emplace(std::string(kNotesConnectionString), notes_search_setup(log));
  return options;
}

}  // namespace vellix::storage
