#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "instance/instance_message.hpp"

namespace vellix::instance {

// The socket's name in the data folder.
inline constexpr const char* kSocketFileName = ".instance.sock";

// The running program's end of the channel between starts of the program on one data folder: a
// Unix socket in the folder that only the same user can reach (the socket's mode allows only its
// owner, and every caller's user is checked). Each caller sends one message, read with a size
// limit and a time limit, and gets kTaken back once the handler took it.
class Listener {
 public:
  // Runs on the listener's own thread; answers whether it took the message. It must check what
  // it is given: the message comes from another process.
  using Handler = std::function<bool(const Message&)>;

  // Only the holder of the folder's InstanceLock may listen: a socket left behind by a program
  // that ended is replaced. Throws std::system_error when the socket cannot be made.
  Listener(const std::filesystem::path& folder, Handler handler);
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  // Stops listening, waiting for a caller being served, and removes the socket.
  ~Listener();

 private:
  void serve();
  void serve_caller(int caller);

  std::filesystem::path socket_path_;
  Handler handler_;
  int socket_ = -1;
  int wake_read_ = -1;
  int wake_write_ = -1;
  std::jthread thread_;  // last: started once everything it uses exists
};

// Hands `message` to the program running on `folder` and waits until it took it. A program that
// has only just started may not listen yet, so reaching it is tried again for `patience`.
// Gives nothing when it was taken, else why not.
std::optional<std::string> send_to_running_program(const std::filesystem::path& folder,
                                                   const Message& message,
                                                   std::chrono::milliseconds patience);

}  // namespace vellix::instance
