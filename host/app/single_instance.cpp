#include "app/single_instance.hpp"

#include <chrono>
#include <iostream>
#include <system_error>

namespace vellix::app {

namespace {

// A program started a moment ago may still be setting up its window before it listens.
constexpr std::chrono::seconds kPatience{10};

}  // namespace

int hand_over_to_running_program(const std::filesystem::path& app_dir) {
  const instance::Message activate{static_cast<std::uint8_t>(instance::Request::kActivate), {}};
  const auto problem = instance::send_to_running_program(app_dir, activate, kPatience);
  if (!problem) return 0;
  std::cerr << "Vellix already runs on " << app_dir.string()
            << ", but its window could not be brought to the front: " << *problem << std::endl;
  return 1;
}

std::unique_ptr<instance::Listener> serve_later_starts(const std::filesystem::path& app_dir,
                                                       platform::MainThread& main_thread,
                                                       platform::Windows& windows,
                                                       std::string label) {
  auto bring_to_front = [&main_thread, &windows,
                         label = std::move(label)](const instance::Message& message) {
    if (message.type != static_cast<std::uint8_t>(instance::Request::kActivate)) return false;
    main_thread.post([&windows, label] {
      if (auto* window = windows.find(label)) {
        window->unminimize();
        window->show();
      }
    });
    return true;
  };
  try {
    return std::make_unique<instance::Listener>(app_dir, std::move(bring_to_front));
  } catch (const std::system_error& error) {
    std::cerr << "Vellix: later starts on this data folder cannot reach this one: " << error.what()
              << std::endl;
    return nullptr;
  }
}

}  // namespace vellix::app
