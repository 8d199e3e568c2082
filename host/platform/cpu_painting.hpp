#pragma once

#include <filesystem>

namespace vellix::platform {

// Whether the web view should draw on the processor rather than through GL: without a GPU render
// node in `dri_dir` (/dev/dri), GL runs in software (llvmpipe). The web view then paints on the
// processor (compiling GL's shaders took about 1.3 s of processor time while the first page was
// drawn) and does not composite its layers either: compositing them through software GL took
// about half the web process's processor time while notes were typed and moved, and every frame
// that changed anything twice as long (a page shifted by a few pixels: 20 ms against 8).
bool paints_on_cpu(const std::filesystem::path& dri_dir);

}  // namespace vellix::platform
