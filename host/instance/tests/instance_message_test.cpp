#include "instance/instance_message.hpp"

#include <gtest/gtest.h>

namespace vellix::instance {
namespace {

TEST(InstanceMessage, AHeaderAnnouncesTheTypeAndPayloadThatFollow) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{17}, kMaxPayload}) {
    SCOPED_TRACE(size);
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

}  // namespace
}  // namespace vellix::instance
