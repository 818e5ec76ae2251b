/*
 * Tests the descriptor loops WriteAll and ReadFull, and the owning UniqueFd wrapper, over a pipe.
 * FaultyFdCalls, installed for a scope by ScopedFdCalls, makes the calls get interrupted, move
 * only a few bytes at a time, or run out of disk space. The loops must keep going through the
 * first two and report the third together with the count of bytes already moved.
 */
#include "common/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/faulty_fd_calls.h"

namespace ledsign {
namespace {

using testing::FaultyFdCalls;

// Both ends stay invalid if pipe2 fails, which the tests detect through valid().
struct Pipe {
  Pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) == 0) {
      read_end = UniqueFd(fds[0]);
      write_end = UniqueFd(fds[1]);
    }
  }
  UniqueFd read_end, write_end;
};

// The bytes cycle from a to z, so a chunk that is lost, doubled or reordered shows in the
// comparison.
std::string Pattern(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    text[i] = static_cast<char>('a' + i % 26);
  return text;
}

TEST(FdLoops, InterruptedAndShortCallsStillMoveEveryByte) {
  FaultyFdCalls calls;
  calls.interrupt = true;
  calls.chunk = 7;
  const ScopedFdCalls scope(calls);
  Pipe pipe;
  ASSERT_TRUE(pipe.read_end.valid());
  const std::string sent = Pattern(1000);
  const IoResult written = WriteAll(pipe.write_end.get(), sent.data(), sent.size());
  EXPECT_TRUE(written.ok());
  EXPECT_EQ(written.bytes, sent.size());
  ASSERT_EQ(pipe.write_end.Close(), 0);

  // The buffer is twice the size of what was sent, so ReadFull must stop at end of file, not at a
  // full buffer. Closing the write end above is what gives that end of file.
  std::string got(2000, '\0');
  const IoResult read = ReadFull(pipe.read_end.get(), got.data(), got.size());
  EXPECT_TRUE(read.ok());
  ASSERT_EQ(read.bytes, sent.size());  // the end of the pipe ends the read
  EXPECT_EQ(got.substr(0, read.bytes), sent);
  EXPECT_GT(calls.interruptions, 100);
  EXPECT_GT(calls.short_calls, 100);
}

TEST(FdLoops, AFullDiskIsReportedWithWhatWasWritten) {
  FaultyFdCalls calls;
  calls.disk_space = 10;
  const ScopedFdCalls scope(calls);
  Pipe pipe;
  const IoResult written = WriteAll(pipe.write_end.get(), "0123456789abcdef", 16);
  EXPECT_EQ(written.error, ENOSPC);
  EXPECT_EQ(written.bytes, 10u);
}

TEST(FdLoops, AFullNonBlockingDescriptorReturnsWhatItTookSoTheCallerCanWait) {
  Pipe pipe;
  ASSERT_EQ(::fcntl(pipe.write_end.get(), F_SETFL, O_NONBLOCK), 0);
  const int capacity = ::fcntl(pipe.write_end.get(), F_GETPIPE_SZ);
  ASSERT_GT(capacity, 0);
  const std::string sent = Pattern(static_cast<std::size_t>(capacity) + 100);
  // This writes 100 bytes more than the pipe holds. The pipe fills at its capacity and the next
  // write fails with EAGAIN, so WriteAll returns that error with the capacity as its byte count.
  const IoResult written = WriteAll(pipe.write_end.get(), sent.data(), sent.size());
  EXPECT_EQ(written.error, EAGAIN);
  EXPECT_EQ(written.bytes, static_cast<std::size_t>(capacity));
}

TEST(UniqueFd, ClosesOnceAndHandsOverOnMove) {
  Pipe pipe;
  const int fd = pipe.read_end.get();
  UniqueFd moved(std::move(pipe.read_end));
  EXPECT_FALSE(pipe.read_end.valid());
  EXPECT_EQ(moved.get(), fd);
  EXPECT_EQ(moved.Close(), 0);
  EXPECT_FALSE(moved.valid());
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1);  // really closed
  EXPECT_EQ(moved.Close(), 0);          // and not closed twice
}

}  // namespace
}  // namespace ledsign
