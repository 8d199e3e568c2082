#include "core/refusal.hpp"

namespace vellix::core {

std::string not_in_allowlist(std::string_view operation) {
  return std::string(operation) + " not in the allowlist";
}

}  // namespace vellix::core
