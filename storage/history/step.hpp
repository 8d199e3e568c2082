#pragma once

#include <string>

namespace vellix::storage {

// One user action as the pages name it: the commands sent with the same id are undone and redone
// together, under `label` ("Edit note").
struct Step {
  std::string id;
  std::string label;
};

}  // namespace vellix::storage
