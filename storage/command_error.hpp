#pragma once

#include <stdexcept>

namespace vellix::storage {

// A command of a storage service failed; what() is the exact text the page receives.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vellix::storage
