#pragma once

#include <vector>

#include "storage/history/restored_names.hpp"

namespace vellix::storage {

// What the host gives the SQL bridge for notes.db: a collection that undo or redo brings back
// while another collection has its name is named "<name> (restored)" (collections.name is
// UNIQUE) instead of the step being refused.
std::vector<RestoredNameRule> notes_restored_names();

}  // namespace vellix::storage
