#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "storage/history/changeset.hpp"
#include "storage/history/step.hpp"

namespace vellix::storage {

struct HistoryLimits {
  std::size_t max_steps = 500;                     // undo entries
  std::size_t max_bytes = std::size_t{256} << 20;  // changesets of undo and redo entries together
};

struct HistoryEntry {
  std::string id;
  std::string label;
  Changeset done;  // what the step changed; undo and redo apply its inverse (see take_back)
};

// The undo and redo entries of one database. Beyond the limits the oldest undo entries are
// dropped; the newest one is always kept, however big.
//
// Not thread-safe.
class StepHistory {
 public:
  explicit StepHistory(HistoryLimits limits = {}) : limits_(limits) {}

  // A command of `step` changed `changes`. Nothing is recorded when they are empty. When the
  // newest undo entry has the step's id they are merged into it: their net effect, under the
  // newest label (a stay in a note that ends by deleting it is "Delete Note"), and an entry whose
  // changes cancel out (a note made and deleted again) goes. Otherwise they become a new entry
  // and the redo entries go, since they were taken back from a state that no longer is. Throws
  // sqlite::Error when merging fails.
  void record(const Step& step, Changeset changes);

  // Null when there is none.
  const HistoryEntry* newest_undo() const noexcept;
  const HistoryEntry* newest_redo() const noexcept;

  // The newest undo entry was taken back, changing `done`: it becomes the newest redo entry.
  void undone(Changeset done);
  // The newest redo entry was taken back, changing `done`: it becomes the newest undo entry.
  void redone(Changeset done);
  // The newest entry could not be taken back: dropped, so the next one can.
  void drop_newest_undo() noexcept;
  void drop_newest_redo() noexcept;

  std::size_t undo_size() const noexcept { return undo_.size(); }
  std::size_t redo_size() const noexcept { return redo_.size(); }
  std::size_t bytes() const noexcept { return bytes_; }

 private:
  void push_undo(HistoryEntry entry);
  void trim() noexcept;

  HistoryLimits limits_;
  std::deque<HistoryEntry> undo_;   // oldest first
  std::vector<HistoryEntry> redo_;  // the next to redo last
  std::size_t bytes_ = 0;
};

}  // namespace vellix::storage
