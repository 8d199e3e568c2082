/*
 * Checks the message format without a socket: encoding and decoding agree, bad headers are refused
 * with the exact reason, and read_request accepts only well-formed requests. The cases sit at the
 * edges of the limits, one byte to either side, so a changed limit or comparison shows up here.
 */
#include "instance/instance_message.hpp"

#include <gtest/gtest.h>

namespace vellix::instance {
namespace {

TEST(InstanceMessage, AHeaderAnnouncesTheTypeAndPayloadThatFollow) {
  // An empty payload, one whose length fits the last length byte, and the largest allowed, whose
  // length is written as 0, 1, 0, 0.
  for (const std::size_t size : {std::size_t{0}, std::size_t{17}, kMaxPayload}) {
    SCOPED_TRACE(size);
    // Type 7 is no known request: the header passes a type on unjudged, and only read_request
    // refuses it.
    const Message message{7, std::string(size, 'p')};
    const auto bytes = encode_message(message);
    ASSERT_EQ(bytes.size(), kHeaderSize + size);
    const auto header = decode_header(std::string_view(bytes).substr(0, kHeaderSize));
    ASSERT_TRUE(std::holds_alternative<Header>(header));
    EXPECT_EQ(std::get<Header>(header).type, 7);
    EXPECT_EQ(std::get<Header>(header).payload_size, size);
    EXPECT_EQ(bytes.substr(kHeaderSize), message.payload);
  }
  EXPECT_THROW(encode_message({1, std::string(kMaxPayload + 1, 'p')}), std::length_error);
}

TEST(InstanceMessage, HeadersOfAnotherFormatOrTooLargeArePassedOver) {
  using namespace std::string_literals;
  // The first three are 0, 8 and 10 bytes long; the size must be exactly 9, so too long is refused
  // with the same words as too short. The s suffix keeps the zero bytes, at which a plain
  // literal's conversion to a string would stop.
  const std::pair<std::string, std::string> cases[] = {
      {"", "the header is cut short"},
      {"VLX1\x01\0\0\0"s, "the header is cut short"},
      {"VLX1\x01\0\0\0\0\0"s, "the header is cut short"},
      {"GET / HTTP"s.substr(0, 9), "not a message of this program"},
      {"VLX2\x01\0\0\0\0"s, "not a message of this program"},
      {"VLX1\x01\0\x01\0\x01"s, "a payload of 65537 bytes is too large"},
      {"VLX1\x01\xff\xff\xff\xff"s, "a payload of 4294967295 bytes is too large"},
  };
  for (const auto& [header, why] : cases) {
    SCOPED_TRACE(header);
    const auto decoded = decode_header(header);
    ASSERT_TRUE(std::holds_alternative<std::string>(decoded));
    EXPECT_EQ(std::get<std::string>(decoded), why);
  }
}

TEST(InstanceMessage, TheRunningProgramActsOnlyOnWellFormedRequests) {
  using namespace std::string_literals;
  constexpr auto kActivate = static_cast<std::uint8_t>(Request::kActivate);
  constexpr auto kOpenFile = static_cast<std::uint8_t>(Request::kOpenFile);
  // The slash and 4094 letters make exactly 4095 bytes; the case with one more letter must be
  // refused.
  const std::string longest = "/" + std::string(kMaxPathBytes - 1, 'n');
  struct Case {
    const char* name;
    Message message;
    std::string path;  // of the file to open; empty for a refusal or an activation
    bool refused;
  };
  // In the NUL case, a C call given the payload would see only "/tmp/a", not the whole name. The
  // byte 0xff cannot occur in UTF-8 at all.
  const Case cases[] = {
      {"activation", {kActivate, ""}, "", false},
      {"activation with a payload", {kActivate, "/x"}, "", true},
      {"a file", {kOpenFile, "/home/me/my notes.vellix"}, "/home/me/my notes.vellix", false},
      {"a file named in Unicode",
       {kOpenFile, "/tmp/R\xc3\xa9sum\xc3\xa9 \xe6\x97\xa5.vellix"},
       "/tmp/R\xc3\xa9sum\xc3\xa9 \xe6\x97\xa5.vellix",
       false},
      {"the longest path", {kOpenFile, longest}, longest, false},
      {"a path too long", {kOpenFile, longest + "n"}, "", true},
      {"no path", {kOpenFile, ""}, "", true},
      {"a relative path", {kOpenFile, "notes.vellix"}, "", true},
      {"a NUL byte", {kOpenFile, "/tmp/a\0/etc/passwd"s}, "", true},
      {"not UTF-8", {kOpenFile, "/tmp/\xff.vellix"}, "", true},
      {"an unknown type", {9, "/tmp/a.vellix"}, "", true},
      {"type 0", {0, ""}, "", true},
  };
  for (const auto& [name, message, path, refused] : cases) {
    SCOPED_TRACE(name);
    const auto request = read_request(message);
    EXPECT_EQ(std::holds_alternative<std::string>(request), refused);
    if (const auto* open = std::get_if<OpenFileRequest>(&request)) {
      EXPECT_EQ(open->path, path);
    } else {
      // Also fails when a case names a path but the request was not read as a file to open.
      EXPECT_EQ(path, "");
    }
  }
}

}  // namespace
}  // namespace vellix::instance
