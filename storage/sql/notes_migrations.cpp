/*
 * Builds the registry that gives the notes.db connection string its four migrations, copying each
 * text out of the embedded bytes.
 */
#include "storage/sql/notes_migrations.hpp"

#include <string>

namespace vellix::storage {

MigrationRegistry notes_database_migrations() {
  // The runner refuses an applied version whose text has changed, so a schema change needs a new
  // version at the end.
  return {{std::string(kNotesConnectionString),
           {Migration{1, "Initial DB implementation.", std::string(initial_migration_sql()),
                      MigrationKind::Up},
            Migration{2, "Indexes for lookups by note and by collection.",
                      std::string(lookup_indexes_migration_sql()), MigrationKind::Up},
            Migration{3, "Indexes for reading a view's notes a page at a time.",
                      std::string(view_order_indexes_migration_sql()), MigrationKind::Up},
            Migration{4, "Full-text search index of the notes' visible text.",
                      std::string(search_index_migration_sql()), MigrationKind::Up}}}};
}

}  // namespace vellix::storage
