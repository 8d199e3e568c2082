/*
 * Checks the bookkeeping of StepHistory without a database: which steps stay once the step or byte
 * limit is passed, how an entry crosses between the undo and redo sides, and what bytes() adds up.
 * The changesets are filler of a chosen size, so each expected total can be worked out by hand.
 */
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "storage/history/step_history.hpp"

namespace vellix::storage {
namespace {

// Bytes that stand for a changeset of that size: the history only counts them (merging, which
// reads them, is tested through the bridge with real changesets).
Changeset of_size(std::size_t size) {
  return Changeset(size, 0x2a);
}

// The ids of the undo entries, newest first, emptying the undo side.
std::vector<std::string> drain_undo(StepHistory& history) {
  std::vector<std::string> ids;
  while (const auto* entry = history.newest_undo()) {
    // The id is copied out before the drop, which takes away the entry the pointer refers to.
    ids.push_back(entry->id);
    history.drop_newest_undo();
  }
  return ids;
}

TEST(StepHistoryTest, DropsTheOldestStepsBeyondTheLimitsButNeverTheNewest) {
  struct Case {
    const char* name;
    HistoryLimits limits;
    std::vector<std::size_t> sizes;  // of steps "0", "1", ...
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {"within both", {3, 100}, {10, 10, 10}, {"2", "1", "0"}},
      {"one step too many", {3, 100}, {1, 1, 1, 1}, {"3", "2", "1"}},
      {"one byte too many", {10, 30}, {10, 10, 11}, {"2", "1"}},
      {"the newest alone is too big", {10, 30}, {10, 10, 31}, {"2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StepHistory history(c.limits);
    for (std::size_t i = 0; i < c.sizes.size(); ++i)
      history.record({std::to_string(i), "Step"}, of_size(c.sizes[i]));
    std::size_t kept_bytes = 0;
    // Steps go from the old end, so the kept ones are the last in sizes: 10, 10, 11 under a limit
    // of 30 sum to 31, step "0" goes and 21 bytes stay.
    for (std::size_t i = c.sizes.size() - c.kept.size(); i < c.sizes.size(); ++i)
      kept_bytes += c.sizes[i];
    EXPECT_EQ(history.bytes(), kept_bytes);
    EXPECT_EQ(drain_undo(history), c.kept);
    EXPECT_EQ(history.bytes(), 0u);
  }
}

TEST(StepHistoryTest, RedoEntriesCountTowardsTheBytes) {
  StepHistory history({10, 30});
  history.record({"a", "A"}, of_size(10));
  history.record({"b", "B"}, of_size(10));
  history.undone(of_size(12));  // b, as taken back
  // 10 for a on the undo side and 12 for b on the redo side; the 10 that b was recorded with no
  // longer count.
  EXPECT_EQ(history.bytes(), 22u);
  history.redone(of_size(25));  // b again: 10 + 25 is over, but b is the newest
  EXPECT_EQ(drain_undo(history), std::vector<std::string>{"b"});
}

TEST(StepHistoryTest, EntriesMoveBetweenUndoAndRedoWithWhatTakingThemBackDid) {
  StepHistory history;
  history.record({"a", "A"}, of_size(1));
  history.record({"b", "B"}, of_size(2));
  history.record({"none", "Nothing"}, {});
  EXPECT_EQ(history.undo_size(), 2u) << "an empty change is not recorded";

  history.undone(of_size(5));
  ASSERT_NE(history.newest_redo(), nullptr);
  EXPECT_EQ(history.newest_redo()->label, "B");
  EXPECT_EQ(history.newest_redo()->done, of_size(5));
  EXPECT_EQ(history.newest_undo()->label, "A");

  history.redone(of_size(7));
  EXPECT_EQ(history.newest_redo(), nullptr);
  EXPECT_EQ(history.newest_undo()->label, "B");
  EXPECT_EQ(history.newest_undo()->done, of_size(7));
  // 1 for a and 7 for b: the size given to redone() replaces the 5 that b had on the redo side.
  EXPECT_EQ(history.bytes(), 8u);

  history.undone(of_size(3));
  history.drop_newest_redo();
  EXPECT_EQ(history.newest_redo(), nullptr);
  history.record({"c", "C"}, of_size(4));
  // Puts c on the redo side, so that recording d has something to clear; a's 1 and d's 6 then make
  // the 7 bytes.
  history.undone(of_size(4));
  history.record({"d", "D"}, of_size(6));
  EXPECT_EQ(history.newest_redo(), nullptr) << "a new step clears what could be redone";
  EXPECT_EQ(history.bytes(), 7u);
}

}  // namespace
}  // namespace vellix::storage
