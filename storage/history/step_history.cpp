/*
 * Keeps undo and redo entries as two stacks, with bytes_ as the running total of the changesets in
 * both. Entries move between the stacks as steps are taken back, each time with the changeset that
 * doing so produced. Nothing recounts bytes_, so code that adds, replaces or removes an entry must
 * adjust it as well.
 */
#include "storage/history/step_history.hpp"

#include <utility>

namespace vellix::storage {

void StepHistory::record(const Step& step, Changeset changes) {
  if (changes.empty()) return;
  if (!undo_.empty() && undo_.back().id == step.id) {
    auto& newest = undo_.back();
    // Merged into a separate changeset first, so that a throw comes before bytes_ or the label is
    // touched.
    auto merged = concat_changesets(newest.done, changes);
    bytes_ = bytes_ - newest.done.size() + merged.size();
    newest.done = std::move(merged);
    newest.label = step.label;
    if (newest.done.empty()) undo_.pop_back();
    trim();
    return;
  }
  for (const auto& entry : redo_) bytes_ -= entry.done.size();
  redo_.clear();
  push_undo({step.id, step.label, std::move(changes)});
}

const HistoryEntry* StepHistory::newest_undo() const noexcept {
  return undo_.empty() ? nullptr : &undo_.back();
}

const HistoryEntry* StepHistory::newest_redo() const noexcept {
  return redo_.empty() ? nullptr : &redo_.back();
}

void StepHistory::undone(Changeset done) {
  if (undo_.empty()) return;
  auto entry = std::move(undo_.back());
  undo_.pop_back();
  bytes_ = bytes_ - entry.done.size() + done.size();
  entry.done = std::move(done);
  redo_.push_back(std::move(entry));
}

void StepHistory::redone(Changeset done) {
  if (redo_.empty()) return;
  auto entry = std::move(redo_.back());
  redo_.pop_back();
  bytes_ -= entry.done.size();
  entry.done = std::move(done);
  push_undo(std::move(entry));
}

void StepHistory::drop_newest_undo() noexcept {
  if (undo_.empty()) return;
  bytes_ -= undo_.back().done.size();
  undo_.pop_back();
}

void StepHistory::drop_newest_redo() noexcept {
  if (redo_.empty()) return;
  bytes_ -= redo_.back().done.size();
  redo_.pop_back();
}

void StepHistory::push_undo(HistoryEntry entry) {
  // Read before the move below, which leaves entry.done without its contents.
  const auto size = entry.done.size();
  undo_.push_back(std::move(entry));
  bytes_ += size;
  trim();
}

void StepHistory::trim() noexcept {
  // With max_steps at 500, a 501st entry pushes out the front one. Redo entries count towards
  // bytes_ but are not dropped here.
  while (undo_.size() > 1 && (undo_.size() > limits_.max_steps || bytes_ > limits_.max_bytes)) {
    bytes_ -= undo_.front().done.size();
    undo_.pop_front();
  }
}

}  // namespace vellix::storage
