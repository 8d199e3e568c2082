#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "instance/instance_channel.hpp"
#include "platform/platform.hpp"

namespace vellix::app {

// One program per data folder, so that two never save their settings over each other.

// A start on a data folder where the program already runs: asks that program to bring its
// window to the front, and to offer `file` (an absolute path) for import when there is one.
// Gives this start's exit status: 0 once the running program took it.
int hand_over_to_running_program(const std::filesystem::path& app_dir,
                                 const std::optional<std::string>& file);

// Serves later starts on the data folder: each brings the window `label` to the front; a file a
// start hands over goes to `offer_file` first (on the channel's thread), then `announce_file`
// runs on the main thread once the window is in front. Gives nothing when the channel cannot be
// opened (said on stderr); the program then runs without it.
std::unique_ptr<instance::Listener> serve_later_starts(
    const std::filesystem::path& app_dir, platform::MainThread& main_thread,
    platform::Windows& windows, std::string label,
    std::function<void(const std::string&)> offer_file, std::function<void()> announce_file);

}  // namespace vellix::app
