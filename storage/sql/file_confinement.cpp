#include "storage/sql/file_confinement.hpp"

#include <sqlite3.h>

namespace vellix::storage {

namespace {

bool moves_sqlite_files(const char* pragma) {
  return sqlite3_stricmp(pragma, "temp_store_directory") == 0 ||
         sqlite3_stricmp(pragma, "data_store_directory") == 0;
}

const char* refuse_other_files(int action, const char* detail1, const char* detail2) {
  switch (action) {
    case SQLITE_ATTACH:
      // The file name arrives only when the statement spells it out; a bound one is refused
      // unseen. The empty name is the temporary database plain VACUUM works in.
      if (detail1 != nullptr && detail1[0] == '\0') return nullptr;
      return kAttachRefused;
    case SQLITE_PRAGMA:
      // Reading them (no value given) is harmless.
      if (detail1 != nullptr && detail2 != nullptr && moves_sqlite_files(detail1))
        return kFileDirectoryPragmaRefused;
      return nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

void confine_to_own_file(sqlite::Connection& connection) {
  connection.set_authorizer(&refuse_other_files);
}

}  // namespace vellix::storage
