// What the file-access scope lets through: picked files exactly, picked folders with or without
// their subfolders, never a way out through a symbolic link.

#include "core/file_scope.hpp"

#include "core_fakes.hpp"

namespace vellix::core::testing {
namespace {

namespace fs = std::filesystem;

class FileScopeTest : public ::testing::Test {
 protected:
  FileScopeTest() {
    write_bytes(tmp / "picked.txt", "a");
    write_bytes(tmp / "other.txt", "b");
    write_bytes(tmp / "box/top.txt", "c");
    write_bytes(tmp / "box/inner/deep.txt", "d");
    write_bytes(tmp / "boxes/near.txt", "e");
  }
  TempDir tmp;
  FileScope scope;
};

TEST_F(FileScopeTest, StartsEmpty) {
  EXPECT_FALSE(scope.allows(tmp / "picked.txt"));
  EXPECT_FALSE(scope.allows("/"));
}

TEST_F(FileScopeTest, PickedFileIsAllowedExactlyAndNothingBesideIt) {
  scope.allow_file(tmp / "picked.txt");
  EXPECT_TRUE(scope.allows(tmp / "picked.txt"));
  EXPECT_TRUE(scope.allows(tmp.path() / "." / "picked.txt"));
  EXPECT_TRUE(scope.allows(tmp.path().string() + "//picked.txt"));
  EXPECT_FALSE(scope.allows(tmp / "other.txt"));  // exists, never picked
  EXPECT_FALSE(scope.allows(tmp.path()));
  EXPECT_FALSE(scope.allows(tmp / "picked.txt/x"));
}

TEST_F(FileScopeTest, FileNotYetCreatedCanBePicked) {
  scope.allow_file(tmp / "new-export.vellix");
  EXPECT_TRUE(scope.allows(tmp / "new-export.vellix"));
  write_bytes(tmp / "new-export.vellix", "x");
  EXPECT_TRUE(scope.allows(tmp / "new-export.vellix"));
}

TEST_F(FileScopeTest, FolderReachDependsOnRecursive) {
  struct Case {
    bool recursive;
    std::string path;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {false, "box", true},
      {false, "box/top.txt", true},
      {false, "box/new.txt", true},
      {false, "box/inner", true},
      {false, "box/inner/deep.txt", false},
      {false, "boxes/near.txt", false},
      {false, "picked.txt", false},
      {true, "box/inner/deep.txt", true},
      {true, "box/inner/new/x.txt", true},
      {true, "box/top.txt", true},
      {true, "boxes/near.txt", false},
      {true, "other.txt", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + (c.recursive ? " recursive" : " flat"));
    FileScope fresh;
    fresh.allow_folder(tmp / "box", c.recursive);
    EXPECT_EQ(fresh.allows(tmp / c.path), c.allowed);
  }
}

TEST_F(FileScopeTest, SymlinkInsidePickedFolderPointingOutsideIsRefused) {
  fs::create_symlink(tmp / "other.txt", tmp / "box/escape.txt");
  fs::create_directory_symlink(tmp.path(), tmp / "box/up");
  scope.allow_folder(tmp / "box", true);
  EXPECT_FALSE(scope.allows(tmp / "box/escape.txt"));
  EXPECT_FALSE(scope.allows(tmp / "box/up/other.txt"));
  EXPECT_FALSE(scope.allows(tmp / "box/up/box/../other.txt"));
  EXPECT_TRUE(scope.allows(tmp / "box/up/box/top.txt"));  // leads back inside
}

TEST_F(FileScopeTest, ResolveGivesThePathWithLinksResolved) {
  fs::create_directory_symlink(tmp / "box", tmp / "alias");
  scope.allow_folder(tmp / "box", false);
  EXPECT_EQ(scope.resolve(tmp / "alias/top.txt"), tmp / "box/top.txt");
  EXPECT_EQ(scope.resolve(tmp / "other.txt"), std::nullopt);
}

TEST_F(FileScopeTest, PickedThroughALinkMatchesTheRealPath) {
  fs::create_directory_symlink(tmp / "box", tmp / "alias");
  scope.allow_file(tmp / "alias/top.txt");
  EXPECT_TRUE(scope.allows(tmp / "box/top.txt"));
}

}  // namespace
}  // namespace vellix::core::testing
