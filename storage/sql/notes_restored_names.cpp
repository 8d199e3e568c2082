/*
 * Gives the single rename rule for restored rows: `collections.name`, marked "restored".
 */
#include "storage/sql/notes_restored_names.hpp"

namespace vellix::storage {

std::vector<RestoredNameRule> notes_restored_names() {
  return {{"collections", "name", "restored"}};
}

}  // namespace vellix::storage
