/*
 * Pins the text of the first migration script and its place in the list of migrations for the
 * notes database. The size and digest catch a changed byte, the line checks show what kind of
 * change it was, and the last test ties the registered script to the same text.
 */
#include <cstdio>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "storage/sha384.hpp"
#include "storage/sql/notes_migrations.hpp"

namespace vellix::storage {
namespace {

std::string hex(const Sha384Digest& digest) {
  std::string text;
  for (const unsigned char byte : digest) {
    char pair[3];
    // The width of two keeps a leading zero: byte 10 becomes "0a", not "a". The third char of the
    // buffer holds the terminator, and 48 digest bytes give 96 digits.
    std::snprintf(pair, sizeof pair, "%02x", byte);
    text += pair;
  }
  return text;
}

// The released script is stored in every database it migrated (as its digest); a single changed
// byte, line end included, makes every existing notes.db refuse to open.
TEST(InitialMigrationSql, IsTheReleasedTextByteForByte) {
  const std::string_view sql = initial_migration_sql();
  EXPECT_EQ(sql.size(), 2008u);
  EXPECT_EQ(hex(sha384(sql)),
            "3170ed5a7e4d027f3108a66be2021d219a5cc05cc06d5c1cb8cc6e41371a550461070a5d14e21d6feb5480"
            "3a6430872d");
}

TEST(InitialMigrationSql, HasFiftySixLinesEachEndedByCrLf) {
  const std::string_view sql = initial_migration_sql();
  std::size_t lines = 0;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    if (sql[i] == '\n') {
      ++lines;
      // Both directions are checked: an LF needs a CR before it, and a CR needs an LF after it.
      // The index tests come first so that neither look goes outside the text.
      EXPECT_TRUE(i > 0 && sql[i - 1] == '\r') << "bare LF ending line " << lines;
    } else if (sql[i] == '\r') {
      // The line's LF has not been counted yet, hence the plus one in the message.
      EXPECT_TRUE(i + 1 < sql.size() && sql[i + 1] == '\n') << "bare CR in line " << lines + 1;
    }
  }
  EXPECT_EQ(lines, 56u);
  EXPECT_TRUE(sql.ends_with("INSERT INTO collections (name) VALUES (\"Vellix\");\r\n"));
  EXPECT_TRUE(sql.starts_with("-- Initial Vellix Migration\r\n\r\n-- Create Table Notes\r\n"));
}

TEST(InitialMigrationSql, IsRegisteredForNotesDbAsVersionOneAndTheIndexesAfterIt) {
  const auto registry = notes_database_migrations();
  // Stops the test here on an empty registry, because the next line dereferences begin().
  ASSERT_EQ(registry.size(), 1u);
  const auto& [connection_string, migrations] = *registry.begin();
  EXPECT_EQ(connection_string, "sqlite:notes.db");
  ASSERT_EQ(migrations.size(), 4u);
  EXPECT_EQ(migrations[0].version, 1);
  EXPECT_EQ(migrations[0].description, "Initial DB implementation.");
  EXPECT_EQ(migrations[0].kind, MigrationKind::Up);
  EXPECT_EQ(migrations[0].sql, initial_migration_sql());
  EXPECT_EQ(migrations[1].version, 2);
  EXPECT_EQ(migrations[1].kind, MigrationKind::Up);
  EXPECT_EQ(migrations[1].sql, lookup_indexes_migration_sql());
  EXPECT_EQ(migrations[2].version, 3);
  EXPECT_EQ(migrations[2].kind, MigrationKind::Up);
  EXPECT_EQ(migrations[2].sql, view_order_indexes_migration_sql());
  EXPECT_EQ(migrations[3].version, 4);
  EXPECT_EQ(migrations[3].kind, MigrationKind::Up);
  EXPECT_EQ(migrations[3].sql, search_index_migration_sql());
}

}  // namespace
}  // namespace vellix::storage
