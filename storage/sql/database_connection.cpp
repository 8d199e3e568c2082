#include "storage/sql/database_connection.hpp"

#include "storage/sql/file_confinement.hpp"

namespace vellix::storage {

std::unique_ptr<sqlite::Connection> open_database_connection(const std::filesystem::path& file) {
  auto connection =
      std::make_unique<sqlite::Connection>(file, sqlite::Connection::OpenMode::ReadWrite);
  connection->set_busy_timeout(kBusyTimeout);
  connection->execute("PRAGMA foreign_keys = ON");
  confine_to_own_file(*connection);
  return connection;
}

void create_database_file(const std::filesystem::path& file) {
  sqlite::Connection connection(file, sqlite::Connection::OpenMode::ReadWriteCreate);
  connection.execute("PRAGMA journal_mode = WAL");
  connection.execute("PRAGMA foreign_keys = ON");
}

}  // namespace vellix::storage
