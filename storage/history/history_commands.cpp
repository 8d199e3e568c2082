/*
 * Carries out undo and redo on a StepHistory and reports the result as JSON. Both commands go
 * through take_back_newest, which picks the newest entry of its side, has take_back reverse it in
 * the database, and only then updates the history. The database therefore comes first, and the
 * history moves or drops an entry according to how that went.
 */
#include "storage/history/history_commands.hpp"

#include <utility>

#include "storage/command_error.hpp"
#include "storage/history/step_replay.hpp"

namespace vellix::storage {

namespace {

// A key of one column is given as the bare value, such as 3, and any other key as an array, such
// as [3, 7].
nlohmann::json restored_json(const RestoredRow& row) {
  nlohmann::json id = nullptr;
  if (row.key.size() == 1) {
    id = to_json(row.key.front());
  } else {
    id = nlohmann::json::array();
    for (const auto& value : row.key) id.push_back(to_json(value));
  }
  return {{"table", row.table},
          {"id", std::move(id)},
          {"name", to_json(row.name)},
          {"was", to_json(row.was)}};
}

enum class Direction { Undo, Redo };

nlohmann::json take_back_newest(sqlite::Connection& connection, StepHistory& history,
                                std::span<const RestoredNameRule> rules,
                                std::span<const std::string> unrecorded, Direction direction) {
  const bool undoing = direction == Direction::Undo;
  const auto* entry = undoing ? history.newest_undo() : history.newest_redo();
  if (entry == nullptr) return nullptr;

  // An exception from here passes straight on, before the history has been touched. An empty
  // result is the other kind of failure: a refusal, handled below.
  auto taken = take_back(connection, entry->done, rules, unrecorded);
  if (!taken) {
    if (undoing) {
      // Dropped before the throw, so the next request meets the entry before it instead of failing
      // on the same one again.
      history.drop_newest_undo();
      throw CommandError(kUndoRefused);
    }
    history.drop_newest_redo();
    throw CommandError(kRedoRefused);
  }

  // The label is copied now because entry points at an entry of the history, which undone() or
  // redone() is about to change.
  nlohmann::json answer = {{"label", entry->label}, {"restored", nlohmann::json::array()}};
  for (const auto& row : taken->restored) answer["restored"].push_back(restored_json(row));
  if (undoing) {
    // What goes to the other side is the record take_back returned, not entry->done: the next redo
    // has to reverse what this undo really did.
    history.undone(std::move(taken->done));
  } else {
    history.redone(std::move(taken->done));
  }
  return answer;
}

}  // namespace

nlohmann::json undo_step(sqlite::Connection& connection, StepHistory& history,
                         std::span<const RestoredNameRule> rules,
                         std::span<const std::string> unrecorded) {
  return take_back_newest(connection, history, rules, unrecorded, Direction::Undo);
}

nlohmann::json redo_step(sqlite::Connection& connection, StepHistory& history,
                         std::span<const RestoredNameRule> rules,
                         std::span<const std::string> unrecorded) {
  return take_back_newest(connection, history, rules, unrecorded, Direction::Redo);
}

nlohmann::json history_labels(const StepHistory& history) {
  const auto label = [](const HistoryEntry* entry) {
    // Both branches are made JSON explicitly because a string and a null have no common type for
    // the conditional.
    return entry != nullptr ? nlohmann::json(entry->label) : nlohmann::json(nullptr);
  };
  return {{"undo", label(history.newest_undo())}, {"redo", label(history.newest_redo())}};
}

}  // namespace vellix::storage
