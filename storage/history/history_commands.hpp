#pragma once

#include <span>

#include <nlohmann/json.hpp>

#include "storage/history/restored_names.hpp"
#include "storage/history/step_history.hpp"
#include "storage/sqlite/connection.hpp"

namespace vellix::storage {

// What a page receives when the step it asked to undo or redo meets rows changed since it was
// recorded (without a step, or by a step no longer in the history). The step is dropped from the
// history and the database left as it was. Pages compare the failure text with these.
inline constexpr const char* kUndoRefused =
    "This step cannot be taken back: the notes it changed were changed since.";
inline constexpr const char* kRedoRefused =
    "This step cannot be done again: the notes it changed were changed since.";

// The undo and redo commands: take back the newest undo (redo) entry of `history` on
// `connection` (see take_back) and move it to the redo (undo) side. Answer
// {"label": label, "restored": [{"table", "id", "name", "was"}, ...]}, the rows brought back under
// another name, or null when there is nothing to undo (redo). Throw CommandError with
// kUndoRefused (kRedoRefused) when a conflict refused it, sqlite::Error for other failures
// (the entry then stays). Tables named in `unrecorded` are left to their triggers.
nlohmann::json undo_step(sqlite::Connection& connection, StepHistory& history,
                         std::span<const RestoredNameRule> rules,
                         std::span<const std::string> unrecorded);
nlohmann::json redo_step(sqlite::Connection& connection, StepHistory& history,
                         std::span<const RestoredNameRule> rules,
                         std::span<const std::string> unrecorded);

// The history command: {"undo": label or null, "redo": label or null}, the labels of the entries
// undo and redo would take.
nlohmann::json history_labels(const StepHistory& history);

}  // namespace vellix::storage
