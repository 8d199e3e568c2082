#pragma once

#include <filesystem>

namespace vellix::platform {

// Whether the web view should paint on the processor rather than through GL: without a GPU
// render node in `dri_dir` (/dev/dri), GL runs in software, and compiling its shaders took about
// 1.3 s of processor time while the first page was drawn, where painting on the processor takes
// none.
bool paints_on_cpu(const std::filesystem::path& dri_dir);

}  // namespace vellix::platform
