/*
 * Tests FileDescriptor and write_all against real files in a temporary directory. To see whether a
 * descriptor was really closed, the tests keep its raw number and ask the system about it with
 * fcntl after the owner has let go.
 */
#include "service/file_descriptor.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"

namespace vellix::service {
namespace {

using test_support::read_bytes;
using test_support::TempDir;

TEST(FileDescriptor, WritesEveryByteAndClosesOnce) {
  const TempDir dir;
  const auto file = dir / "out.bin";
  // Larger than a pipe's or a single write's usual chunk, with every byte value.
  std::string bytes;
  // 300000 bytes are 1171 full rounds of the 256 values and 224 more, zero bytes included, so text
  // handling that stops at a zero would show.
  for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<char>(i % 256));
  int raw = -1;
  {
    FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    ASSERT_GE(fd.get(), 0);
    raw = fd.get();
    write_all(fd.get(), bytes);
    fd.close();
    // The old number may be given to another file at once, so an owner that kept it could later
    // close a file that is not its own.
    EXPECT_EQ(fd.get(), -1);
  }  // nothing left to close
  EXPECT_EQ(read_bytes(file), bytes);
  // This holds only while nothing has been opened under the same number since and left open.
  EXPECT_EQ(::fcntl(raw, F_GETFD), -1) << "closed";
}

TEST(FileDescriptor, TheDestructorClosesAnOpenDescriptor) {
  const TempDir dir;
  int raw = -1;
  {
    const FileDescriptor fd(::open((dir / "f").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    raw = fd.get();
    ASSERT_GE(raw, 0);
  }
  // Successful calls do not clear errno, so an EBADF left from earlier could otherwise satisfy the
  // check below.
  errno = 0;
  EXPECT_EQ(::fcntl(raw, F_GETFD), -1);
  EXPECT_EQ(errno, EBADF);
}

TEST(FileDescriptor, AFailedWriteOrCloseThrowsTheSystemsText) {
  try {
    write_all(-1, "x");
    FAIL() << "writing to no descriptor should fail";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code().value(), EBADF);
    EXPECT_EQ(std::string(error.what()), std::system_category().message(EBADF));
  }
  FileDescriptor none(-1);
  EXPECT_THROW(none.close(), std::system_error);
}

}  // namespace
}  // namespace vellix::service
