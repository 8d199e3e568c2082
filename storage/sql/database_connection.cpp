#include "storage/sql/database_connection.hpp"

#include "storage/sql/file_confinement.hpp"

namespace vellix::storage {

std::unique_ptr<sqlite::Connection> open_database_connection(const std::filesystem::path& file) {
  auto connection =
      std::make_unique<sqlite::Connection>(file, sqlite::Connection::OpenMode::ReadWrite);
  connection->set_busy_timeout(kBusyTimeout);
  connection->execute("PRAGMA foreign_keys = ON");
  // A statement that fires a trigger (every write of a note, for the search index) keeps a
  // statement journal of the pages it changes; in memory rather than in temporary files, undoing
  // the deletion of 2,000 notes applied them in 70 instead of 115 ms.
  connection->execute("PRAGMA temp_store = MEMORY");
  confine_to_own_file(*connection);
  return connection;
}

void create_database_file(const std::filesystem::path& file) {
  sqlite::Connection connection(file, sqlite::Connection::OpenMode::ReadWriteCreate);
  connection.execute("PRAGMA journal_mode = WAL");
  connection.execute("PRAGMA foreign_keys = ON");
}

}  // namespace vellix::storage
