/*
 * Checks the lock against real folders: one holder per folder, release when the holder goes, and a
 * reason when no lock can be made.
 */
#include "instance/instance_lock.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "tests/support/temp_dir.hpp"

namespace vellix::instance {
namespace {

using State = InstanceLock::State;

using test_support::TempDir;

TEST(InstanceLock, OneHolderPerFolderUntilItGoes) {
  TempDir data;
  TempDir other;
  {
    const auto first = InstanceLock::take(data.path() / "Vellix");  // made when missing
    EXPECT_EQ(first.state(), State::kOwned);
    // A second take in the same process is refused because it opens the file anew and flock
    // belongs to the open file.
    EXPECT_EQ(InstanceLock::take(data.path() / "Vellix").state(), State::kHeldElsewhere);
    EXPECT_EQ(InstanceLock::take(other.path() / "Vellix").state(), State::kOwned)
        << "another data folder is another program's";
  }
  EXPECT_EQ(InstanceLock::take(data.path() / "Vellix").state(), State::kOwned);
}

TEST(InstanceLock, AFolderThatCannotBeMadeLeavesItUnknownAndSaysWhy) {
  TempDir data;
  std::filesystem::create_directories(data.path());
  std::ofstream(data.path() / "Vellix") << "a file where the folder should be";
  // create_directories fails on a regular file, so take() returns before it opens a lock file.
  const auto lock = InstanceLock::take(data.path() / "Vellix");
  EXPECT_EQ(lock.state(), State::kUnavailable);
  EXPECT_NE(lock.problem().find((data.path() / "Vellix").string()), std::string::npos)
      << lock.problem();
}

}  // namespace
}  // namespace vellix::instance
