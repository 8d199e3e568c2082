#pragma once

#include "storage/sqlite/connection.hpp"

namespace vellix::storage {

// What a page receives when its SQL tries to reach another file.
inline constexpr const char* kAttachRefused =
    "not authorized: ATTACH and VACUUM INTO cannot open or write other database files";
inline constexpr const char* kFileDirectoryPragmaRefused =
    "not authorized: the folders of SQLite's own files cannot be changed";

// Keeps the SQL run on `connection` to the database file it was opened on. An authorizer
// refuses, whenever SQLite prepares a statement:
//   - ATTACH of any file, and so VACUUM INTO, which attaches its target to write it (plain
//     VACUUM attaches an unnamed temporary database, which stays allowed);
//   - setting the pragmas that move SQLite's own files (temp_store_directory,
//     data_store_directory).
// The refused statement fails with SQLITE_AUTH before it touches any file.
void confine_to_own_file(sqlite::Connection& connection);

}  // namespace vellix::storage
