#include "instance/instance_message.hpp"

#include <stdexcept>

namespace vellix::instance {

std::string encode_message(const Message& message) {
  if (message.payload.size() > kMaxPayload)
    throw std::length_error("an instance message's payload is too large");
  std::string bytes(kMagic);
  bytes.push_back(static_cast<char>(message.type));
  const auto size = static_cast<std::uint32_t>(message.payload.size());
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(size >> shift));
  return bytes + message.payload;
}

std::variant<Header, std::string> decode_header(std::string_view header) {
  if (header.size() != kHeaderSize) return std::string("the header is cut short");
  if (!header.starts_with(kMagic)) return std::string("not a message of this program");
  std::size_t size = 0;
  for (std::size_t i = 5; i < kHeaderSize; ++i)
    size = size << 8 | static_cast<unsigned char>(header[i]);
  if (size > kMaxPayload) return "a payload of " + std::to_string(size) + " bytes is too large";
  return Header{static_cast<std::uint8_t>(header[4]), size};
}

}  // namespace vellix::instance
