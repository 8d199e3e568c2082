#include "instance/instance_lock.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace vellix::instance {
namespace {

using State = InstanceLock::State;

class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("vellix-instance-" + std::to_string(random()) + std::to_string(random()));
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(InstanceLock, OneHolderPerFolderUntilItGoes) {
  TempFolder data;
  TempFolder other;
  {
    const auto first = InstanceLock::take(data.path() / "Vellix");  // made when missing
    EXPECT_EQ(first.state(), State::kOwned);
    EXPECT_EQ(InstanceLock::take(data.path() / "Vellix").state(), State::kHeldElsewhere);
    EXPECT_EQ(InstanceLock::take(other.path() / "Vellix").state(), State::kOwned)
        << "another data folder is another program's";
  }
  EXPECT_EQ(InstanceLock::take(data.path() / "Vellix").state(), State::kOwned);
}

TEST(InstanceLock, AFolderThatCannotBeMadeLeavesItUnknownAndSaysWhy) {
  TempFolder data;
  std::filesystem::create_directories(data.path());
  std::ofstream(data.path() / "Vellix") << "a file where the folder should be";
  const auto lock = InstanceLock::take(data.path() / "Vellix");
  EXPECT_EQ(lock.state(), State::kUnavailable);
  EXPECT_NE(lock.problem().find((data.path() / "Vellix").string()), std::string::npos)
      << lock.problem();
}

}  // namespace
}  // namespace vellix::instance
