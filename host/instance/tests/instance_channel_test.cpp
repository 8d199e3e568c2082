/*
 * Runs a real Listener on a fresh temporary folder per test and calls it in two ways: through
 * send_to_running_program, and through a bare socket that can send malformed bytes. The listener's
 * handler stores what it gets in the fixture, and the tests read that back after the caller has
 * its answer. Timing, the socket file's mode and removal, and long folder paths are checked too.
 */
#include "instance/instance_channel.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace vellix::instance {
namespace {

using namespace std::chrono_literals;

constexpr auto kActivate = static_cast<std::uint8_t>(Request::kActivate);

class InstanceChannel : public ::testing::Test {
 protected:
  // Two random numbers in the name keep test runs at the same time out of each other's folders.
  InstanceChannel() {
    std::random_device random;
    folder = std::filesystem::temp_directory_path() /
             ("vellix-channel-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(folder);
  }
  ~InstanceChannel() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // The handler runs on the listener's thread, hence the mutex. It holds a pointer to the fixture,
  // so a listener must be gone before the fixture is; the tests keep theirs in local variables. A
  // message is stored even when its type is then refused.
  Listener::Handler recorder() {
    return [this](const Message& message) {
      std::lock_guard lock(mutex);
      received.push_back(message);
      return message.type == kActivate;
    };
  }
  std::vector<Message> taken() {
    std::lock_guard lock(mutex);
    return received;
  }
  // Connects as a caller of its own and sends raw bytes; gives the connection.
  int raw_caller(const std::string& bytes) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const auto path = (folder / kSocketFileName).string();
    // Copies the closing NUL too. Nothing checks the length, so this works only while the socket's
    // path fits sun_path (108 bytes on Linux).
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Without MSG_NOSIGNAL, a listener that has already hung up would end the test process with
    // SIGPIPE.
    EXPECT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
    return fd;
  }
  // What the listener answers a raw caller: its one byte, or nothing once it hung up.
  static std::string answer_to(int fd) {
    char answer = 0;
    const ssize_t got = ::recv(fd, &answer, 1, 0);
    ::close(fd);
    // An orderly close (0) and a reset connection (-1) both count as hung up.
    return got == 1 ? std::string(1, answer) : std::string();
  }

  std::filesystem::path folder;
  std::mutex mutex;
  std::vector<Message> received;
};

TEST_F(InstanceChannel, AMessageReachesTheRunningProgramWhichSaysItTookIt) {
  const Listener listener(folder, recorder());
  EXPECT_EQ(send_to_running_program(folder, {kActivate, {}}, 1s), std::nullopt);
  // The recorder looks only at the type, so an activation with a payload is taken here, although
  // read_request would refuse it.
  EXPECT_EQ(send_to_running_program(folder, {kActivate, "/home/me/notes \xc3\xa9.vellix"}, 1s),
            std::nullopt);
  // No waiting is needed: the recorder stores a message before it answers, and the sender returns
  // only after that answer.
  const auto got = taken();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].type, kActivate);
  EXPECT_EQ(got[0].payload, "");
  EXPECT_EQ(got[1].payload, "/home/me/notes \xc3\xa9.vellix");
}

TEST_F(InstanceChannel, ARequestItDoesNotKnowIsRefusedAndTheNextOneServed) {
  const Listener listener(folder, recorder());
  ::testing::internal::CaptureStderr();
  // The recorder answers false for type 99. The reason printed on stderr is the text read_request
  // gives for it.
  EXPECT_EQ(send_to_running_program(folder, {99, "x"}, 1s), "it did not take the request");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Vellix: refused a request from another start of the program: a request of type 99 "
            "is not known\n");
  EXPECT_EQ(send_to_running_program(folder, {kActivate, {}}, 1s), std::nullopt);
}

TEST_F(InstanceChannel, CallersThatDoNotSpeakTheFormatAreHungUpOn) {
  const Listener listener(folder, recorder());
  using namespace std::string_literals;
  const std::string cases[] = {
      "GET / HTTP/1.1\r\n\r\n",
      "VLX1\x01\xff\xff\xff\xff"s,  // announces more than the limit
      "VLX1\x01\0\0\0\x10short"s,   // sends less than it announced, then stalls
      "VLX1"s,                      // stops inside the header
  };
  ::testing::internal::CaptureStderr();
  // The read in answer_to blocks until the listener hangs up, so the cases that stall take as long
  // as the listener's time limit. The third announces 16 bytes and sends 5.
  for (const auto& bytes : cases) EXPECT_EQ(answer_to(raw_caller(bytes)), "") << bytes;
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(taken().empty());
  EXPECT_EQ(send_to_running_program(folder, {kActivate, {}}, 1s), std::nullopt);
}

TEST_F(InstanceChannel, NobodyListeningIsReportedOnceThePatienceRunsOut) {
  const auto started = std::chrono::steady_clock::now();
  // The folder exists but holds no socket, so the last attempt fails with ENOENT.
  EXPECT_EQ(send_to_running_program(folder, {kActivate, {}}, 300ms),
            "it cannot be reached: No such file or directory");
  // Shows that it kept trying instead of giving up at the first failure.
  EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
}

TEST_F(InstanceChannel, AProgramThatStartsListeningWithinThePatienceIsReached) {
  // Declared outside the thread so that the listener lives on after the thread has ended, until
  // the test is over.
  std::optional<Listener> listener;
  std::thread late([&] {
    std::this_thread::sleep_for(300ms);
    listener.emplace(folder, recorder());
  });
  EXPECT_EQ(send_to_running_program(folder, {kActivate, {}}, 5s), std::nullopt);
  // Joined before the listener can be destroyed, so that emplace has surely returned by then.
  late.join();
  EXPECT_EQ(taken().size(), 1u);
}

TEST_F(InstanceChannel, TheSocketIsTheOwnersAloneAndGoesWithTheListener) {
  // A socket file left by a program that was killed is replaced.
  std::ofstream(folder / kSocketFileName) << "stale";
  {
    const Listener listener(folder, recorder());
    struct stat status {};
    // lstat looks at the entry itself; stat would follow a symbolic link.
    ASSERT_EQ(::lstat((folder / kSocketFileName).c_str(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));
    // The mask drops the file type bits, leaving the permissions.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
  }
  EXPECT_FALSE(std::filesystem::exists(folder / kSocketFileName));
}

TEST_F(InstanceChannel, WorksInAFolderWhosePathIsTooLongForASocketAddress) {
  // 200 bytes is well past what sun_path holds, so the listener and the sender must both reach the
  // socket without its full path in the address.
  auto deep = folder;
  while (deep.string().size() < 200) deep /= "a-rather-long-folder-name";
  std::filesystem::create_directories(deep);
  const Listener listener(deep, recorder());
  EXPECT_EQ(send_to_running_program(deep, {kActivate, {}}, 1s), std::nullopt);
  EXPECT_EQ(taken().size(), 1u);
}

}  // namespace
}  // namespace vellix::instance
