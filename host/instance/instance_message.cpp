/*
 * Turns a message into its wire bytes and judges what arrives in two steps: decode_header checks
 * the fixed nine bytes before a payload need be read, then read_request checks the type and the
 * payload. Refusals come back as text, but encoding too large a payload throws.
 */
#include "instance/instance_message.hpp"

#include <stdexcept>

#include "service/utf8.hpp"

namespace vellix::instance {

std::string encode_message(const Message& message) {
  if (message.payload.size() > kMaxPayload)
    throw std::length_error("an instance message's payload is too large");
  std::string bytes(kMagic);
  bytes.push_back(static_cast<char>(message.type));
  const auto size = static_cast<std::uint32_t>(message.payload.size());
  // Most significant byte first: a size of 65536 is written as 0, 1, 0, 0.
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(size >> shift));
  return bytes + message.payload;
}

std::variant<Header, std::string> decode_header(std::string_view header) {
  if (header.size() != kHeaderSize) return std::string("the header is cut short");
  if (!header.starts_with(kMagic)) return std::string("not a message of this program");
  std::size_t size = 0;
  // The cast keeps a byte such as 0xff from being sign-extended over the higher bits. The bytes 0,
  // 1, 0, 1 give 65537, one more than the limit.
  for (std::size_t i = 5; i < kHeaderSize; ++i)
    size = size << 8 | static_cast<unsigned char>(header[i]);
  if (size > kMaxPayload) return "a payload of " + std::to_string(size) + " bytes is too large";
  return Header{static_cast<std::uint8_t>(header[4]), size};
}

std::optional<std::string> open_file_problem(std::string_view path) {
  if (path.empty()) return "the file name is empty";
  if (path.size() > kMaxPathBytes)
    return "a file name of " + std::to_string(path.size()) + " bytes is too long";
  if (path.find('\0') != std::string_view::npos) return "the file name holds a NUL byte";
  if (path.front() != '/') return "the file name is not an absolute path";
  if (!service::is_valid_utf8(path)) return "the file name is not UTF-8";
  return std::nullopt;
}

ReadRequest read_request(const Message& message) {
  switch (static_cast<Request>(message.type)) {
    case Request::kActivate:
      if (!message.payload.empty()) return std::string("an activation carries nothing");
      return ActivateRequest{};
    case Request::kOpenFile:
      if (auto problem = open_file_problem(message.payload)) return *std::move(problem);
      return OpenFileRequest{message.payload};
  }
  // The cast lets a number without an enumerator into the switch, so 0 or 9 falls through to here.
  return "a request of type " + std::to_string(message.type) + " is not known";
}

}  // namespace vellix::instance
