#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace vellix::core {

// The path a save dialog's pick is written to. A name typed without an extension gets the first
// extension of the file type chosen in the dialog (the first type when the dialog cannot tell),
// so the file shows up under that type's filter when it is opened again. A name that has an
// extension, a type without one, or an extension that is not a plain name part (from the page:
// it must not lead the path elsewhere) leaves the path as typed.
std::string with_type_extension(const std::string& picked,
                                const std::vector<platform::FileFilter>& filters,
                                std::optional<std::size_t> chosen);

}  // namespace vellix::core
