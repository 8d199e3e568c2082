/*
 * Joins a later start to the program already running on the same data folder, from both ends. The
 * later start sends one message and turns the outcome into its exit status. The running program
 * checks that message on the channel's thread, stores a file there, and leaves window work to the
 * main thread.
 */
#include "app/single_instance.hpp"

#include <chrono>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <variant>

namespace vellix::app {

namespace {

// A program started a moment ago may still be setting up its window before it listens.
constexpr std::chrono::seconds kPatience{10};

// An activate request goes with an empty payload; one that carries a path is refused by the
// receiver.
instance::Message request_for(const std::optional<std::string>& file) {
  if (!file) return {static_cast<std::uint8_t>(instance::Request::kActivate), {}};
  return {static_cast<std::uint8_t>(instance::Request::kOpenFile), *file};
}

}  // namespace

int hand_over_to_running_program(const std::filesystem::path& app_dir,
                                 const std::optional<std::string>& file) {
  // Checked before anything is sent, so a relative path, for one, fails here with its reason.
  if (file) {
    if (const auto problem = instance::open_file_problem(*file)) {
      std::cerr << "Vellix: " << *file << " cannot be handed to the running program: " << *problem
                << std::endl;
      return 1;
    }
  }
  const auto problem = instance::send_to_running_program(app_dir, request_for(file), kPatience);
  if (!problem) return 0;
  std::cerr << "Vellix already runs on " << app_dir.string()
            << ", but its window could not be brought to the front: " << *problem << std::endl;
  return 1;
}

std::unique_ptr<instance::Listener> serve_later_starts(
    const std::filesystem::path& app_dir, platform::MainThread& main_thread,
    platform::Windows& windows, std::string label,
    std::function<void(const std::string&)> offer_file, std::function<void()> announce_file) {
  auto take = [&main_thread, &windows, label = std::move(label), offer_file = std::move(offer_file),
               announce_file = std::move(announce_file)](const instance::Message& message) {
    const auto request = instance::read_request(message);
    // The listener says why on stderr and hangs up without an answer.
    if (const auto* refused = std::get_if<std::string>(&request))
      throw std::runtime_error(*refused);
    const bool with_file = std::holds_alternative<instance::OpenFileRequest>(request);
    // Stored before the task is posted: the announcement tells the page to fetch the file, so it
    // must already be there.
    if (with_file) offer_file(std::get<instance::OpenFileRequest>(request).path);
    main_thread.post([&windows, label, with_file, announce_file] {
      if (auto* window = windows.find(label)) {
        window->unminimize();
        window->show();
      }
      if (with_file) announce_file();
    });
    // Returned while the posted task may still be waiting, so a sender's exit status 0 means the
    // request was taken, not that the window is in front.
    return true;
  };
  try {
    return std::make_unique<instance::Listener>(app_dir, std::move(take));
  } catch (const std::system_error& error) {
    std::cerr << "Vellix: later starts on this data folder cannot reach this one: " << error.what()
              << std::endl;
    return nullptr;
  }
}

}  // namespace vellix::app
