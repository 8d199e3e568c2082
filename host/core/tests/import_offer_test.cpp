// A file named on the command line: taken once by the page, readable through the Fs module like
// a pick, and refused as an unreadable file when it is not there.

#include "core_fakes.hpp"

namespace vellix::core::testing {
namespace {

class ImportOfferTest : public CoreHarness {
 protected:
  nlohmann::json take() { return value_of("App", {{"cmd", "takeImportFile"}}); }
  TempDir tmp;
};

TEST_F(ImportOfferTest, TheNewestOfferIsTakenOnceAndItsFileCanBeRead) {
  EXPECT_TRUE(take().is_null());
  write_bytes(tmp / "first.vellix", "1");
  write_bytes(tmp / "my notes ✓.vellix", "{\"collection\":{}}");
  import_offer.offer(tmp / "first.vellix");
  import_offer.offer(tmp / "my notes ✓.vellix");
  EXPECT_EQ(take(), (tmp / "my notes ✓.vellix").string());
  EXPECT_TRUE(take().is_null());
  EXPECT_EQ(
      value_of("Fs", {{"cmd", "readTextFile"}, {"path", (tmp / "my notes ✓.vellix").string()}}),
      "{\"collection\":{}}");
  // Only the files offered join the scope, not their folder.
  write_bytes(tmp / "other.vellix", "x");
  EXPECT_FALSE(scope.allows(tmp / "other.vellix"));
}

TEST_F(ImportOfferTest, AMissingFileIsOfferedAndItsReadFailsWithAnError) {
  const auto missing = tmp / "gone" / "nothing.vellix";
  import_offer.offer(missing);
  EXPECT_EQ(take(), missing.string());
  EXPECT_FALSE(error_of("Fs", {{"cmd", "readTextFile"}, {"path", missing.string()}}).empty());
}

}  // namespace
}  // namespace vellix::core::testing
