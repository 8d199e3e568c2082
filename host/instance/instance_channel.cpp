/*
 * Lets a later start of the program hand one message to the instance already running, through a
 * Unix socket in a folder both know. Listener binds the socket and serves callers one at a time on
 * its own thread: it checks the user, reads header and payload, runs the handler and answers one
 * byte if the message was taken. send_to_running_program is the other end and reports success only
 * after reading that byte. Sockets are non-blocking, so deadlines bound the waits for the other
 * end. A Listener may be created only while holding the program's lock, because it removes any
 * socket already there.
 */
#include "instance/instance_channel.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>
#include <utility>

namespace vellix::instance {

namespace {

using Clock = std::chrono::steady_clock;

// How long one caller may take to send its message and read the answer.
constexpr std::chrono::milliseconds kCallerTime{2000};

std::string system_text(int error) {
  return std::generic_category().message(error);
}

// The error number is a parameter because cleanup before the throw can overwrite errno.
[[noreturn]] void fail(const std::string& what, int error) {
  throw std::system_error(error, std::generic_category(), what);
}

// The address of a socket in `folder`. A socket path must fit a small fixed field; a longer one
// is reached through the folder's descriptor in /proc, which is short.
class SocketAddress {
 public:
  explicit SocketAddress(const std::filesystem::path& folder) {
    std::string path = (folder / kSocketFileName).string();
    // Equality is already too long, because the terminating zero needs a byte as well: with a
    // field of 108 bytes, 107 characters fit and 108 do not.
    if (path.size() >= sizeof address_.sun_path) {
      folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (folder_ < 0) fail(folder.string(), errno);
      path = "/proc/self/fd/" + std::to_string(folder_) + "/" + kSocketFileName;
    }
    address_.sun_family = AF_UNIX;
    std::memcpy(address_.sun_path, path.c_str(), path.size() + 1);
  }
  // A copy would close the same descriptor a second time.
  SocketAddress(const SocketAddress&) = delete;
  SocketAddress& operator=(const SocketAddress&) = delete;
  ~SocketAddress() {
    // The /proc path works only while this descriptor is open, so the object must outlive each use
    // of path() or get().
    if (folder_ >= 0) ::close(folder_);
  }

  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address_); }
  socklen_t size() const { return sizeof address_; }
  const char* path() const { return address_.sun_path; }

 private:
  sockaddr_un address_{};
  int folder_ = -1;
};

// Waits until `fd` is ready for `events` or the deadline has passed.
bool wait_until_ready(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // The count is cut to whole milliseconds, so less than one millisecond left already counts as
    // passed.
    if (left <= 0) return false;
    pollfd entry{fd, events, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(left));
    // An error or hang-up also counts as ready; the next recv or send then reports it.
    if (ready > 0) return true;
    // After a signal the remaining time is computed afresh, so interruptions do not extend the
    // deadline.
    if (ready < 0 && errno != EINTR) return false;
  }
}

// Reads exactly out.size() bytes from a non-blocking socket before the deadline.
bool read_exactly(int fd, std::string& out, Clock::time_point deadline) {
  // Reading is tried first and waiting follows only when nothing is there. An empty buffer
  // succeeds at once, which is how a message without payload passes.
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ::recv(fd, out.data() + done, out.size() - done, 0);
    if (got > 0) {
      done += static_cast<std::size_t>(got);
    } else if (got == 0) {
      return false;  // the other end went away
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!wait_until_ready(fd, POLLIN, deadline)) return false;
    } else if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

bool write_all(int fd, std::string_view bytes, Clock::time_point deadline) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL: a caller that went away must not end this process with SIGPIPE.
    const ssize_t put = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (put >= 0) {
      // The socket may accept only part of the bytes; the rest is sent in the next round.
      bytes.remove_prefix(static_cast<std::size_t>(put));
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!wait_until_ready(fd, POLLOUT, deadline)) return false;
    } else if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

void refuse(const std::string& why) {
  std::cerr << "Vellix: refused a request from another start of the program: " << why << std::endl;
}

}  // namespace

Listener::Listener(const std::filesystem::path& folder, Handler handler)
    : socket_path_(folder / kSocketFileName), handler_(std::move(handler)) {
  const SocketAddress address(folder);
  socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (socket_ < 0) fail("socket", errno);
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(socket_);
    fail("pipe", error);
  }
  wake_read_ = wake[0];
  wake_write_ = wake[1];
  // From here on three descriptors are open, and the destructor does not run when a constructor
  // throws, so they are closed by hand.
  const auto give_up = [&](const std::string& what, int error) {
    ::close(socket_);
    ::close(wake_read_);
    ::close(wake_write_);
    fail(what, error);
  };
  // Whatever is there was left by a program that has ended: the lock says none runs.
  if (::unlink(address.path()) != 0 && errno != ENOENT) give_up(socket_path_.string(), errno);
  if (::bind(socket_, address.get(), address.size()) != 0) give_up(socket_path_.string(), errno);
  // The mode is set between bind and listen, so no connection can succeed before access is limited
  // to the owner.
  if (::chmod(address.path(), 0600) != 0 || ::listen(socket_, 8) != 0) {
    const int error = errno;
    ::unlink(address.path());
    give_up(socket_path_.string(), error);
  }
  // Started last, because serve() uses the socket, the pipe and the handler at once.
  thread_ = std::jthread([this] { serve(); });
}

Listener::~Listener() {
  const char stop = 0;
  // The byte wakes the poll in serve(), which otherwise waits without limit.
  while (::write(wake_write_, &stop, 1) < 0 && errno == EINTR) {
  }
  // Joined before the descriptors are closed, since the thread still uses them. A caller being
  // served at that moment is finished first.
  if (thread_.joinable()) thread_.join();
  ::close(socket_);
  ::close(wake_read_);
  ::close(wake_write_);
  ::unlink(socket_path_.c_str());
}

void Listener::serve() {
  for (;;) {
    pollfd entries[2] = {{socket_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
    if (::poll(entries, 2, -1) < 0) {
      if (errno == EINTR) continue;
      refuse("the channel failed: " + system_text(errno));
      return;
    }
    // Checked before the socket, so a stop request wins over callers still waiting.
    if (entries[1].revents != 0) return;
    if ((entries[0].revents & POLLIN) == 0) continue;
    const int caller = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (caller < 0) continue;
    serve_caller(caller);
    ::close(caller);
  }
}

// Each refusal returns without sending a byte. The caller then sees the connection close and
// reports that the request was not taken.
void Listener::serve_caller(int caller) {
  ucred peer{};
  socklen_t size = sizeof peer;
  // The user id comes from the kernel, not from anything the caller sends.
  if (::getsockopt(caller, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid())
    return refuse("it came from another user");

  // One deadline covers header and payload together, so sending slowly byte by byte does not gain
  // a caller more time.
  const auto deadline = Clock::now() + kCallerTime;
  std::string header(kHeaderSize, '\0');
  if (!read_exactly(caller, header, deadline)) return refuse("no whole message arrived in time");
  const auto decoded = decode_header(header);
  if (const auto* problem = std::get_if<std::string>(&decoded)) return refuse(*problem);
  const auto& fields = std::get<Header>(decoded);
  Message message{fields.type, std::string(fields.payload_size, '\0')};
  if (!read_exactly(caller, message.payload, deadline))
    return refuse("no whole message arrived in time");

  bool taken = false;
  // An exception leaving the thread's function would end the whole program, so a failing handler
  // only costs this caller its answer.
  try {
    taken = handler_(message);
  } catch (const std::exception& error) {
    return refuse(error.what());
  }
  if (!taken) return refuse("a request of type " + std::to_string(message.type) + " is not known");
  write_all(caller, std::string_view(&kTaken, 1), deadline);
}

// Returns nullopt on success and otherwise the reason as text. Patience limits only the attempts
// to connect; the exchange that follows has its own time limit.
std::optional<std::string> send_to_running_program(const std::filesystem::path& folder,
                                                   const Message& message,
                                                   std::chrono::milliseconds patience) {
  const std::string bytes = encode_message(message);
  const SocketAddress address(folder);
  const auto reach_by = Clock::now() + patience;
  int fd = -1;
  for (;;) {
    // Each attempt takes a new socket, because a socket's state after a failed connect is not
    // dependable.
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return "no socket: " + system_text(errno);
    if (::connect(fd, address.get(), address.size()) == 0) break;
    const int error = errno;
    ::close(fd);
    // Not listening yet (just started), or too many callers at once.
    const bool worth_waiting = error == ENOENT || error == ECONNREFUSED || error == EAGAIN;
    // The time is checked after an attempt, so even a patience of zero tries once.
    if (!worth_waiting || Clock::now() >= reach_by)
      return "it cannot be reached: " + system_text(error);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const auto deadline = Clock::now() + kCallerTime;
  std::string answer(1, '\0');
  const bool answered = write_all(fd, bytes, deadline) && read_exactly(fd, answer, deadline);
  ::close(fd);
  if (!answered || answer[0] != kTaken) return std::string("it did not take the request");
  return std::nullopt;
}

}  // namespace vellix::instance
