#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vellix::instance {

// What a later start of the program asks of the one already running on the same data folder.
// New requests get new numbers; a running program that does not know a number refuses the
// request.
enum class Request : std::uint8_t {
  kActivate = 1,  // bring the window to the front
  kOpenFile = 2,  // bring the window to the front and offer the payload's file to import
};

struct Message {
  std::uint8_t type = 0;
  std::string payload;
};

// On the wire: the 4 bytes "VLX1", the type (1 byte), the payload's length (4 bytes, big-endian),
// then the payload. Fixed and small, so that the receiver can check every field before it reads
// further.
inline constexpr std::string_view kMagic = "VLX1";
inline constexpr std::size_t kHeaderSize = 9;
inline constexpr std::size_t kMaxPayload = std::size_t{64} * 1024;

// The running program's answer once it took a request.
inline constexpr char kTaken = 'k';

std::string encode_message(const Message& message);

// The type and payload length a header announces; a header of another format, or announcing
// more than kMaxPayload bytes, gives the reason it is refused.
struct Header {
  std::uint8_t type;
  std::size_t payload_size;
};
std::variant<Header, std::string> decode_header(std::string_view header);

// The payload of kOpenFile: the file's absolute path, of at most kMaxPathBytes (the system's
// PATH_MAX, with its closing NUL), in UTF-8 (the page hears of it in JSON), without NUL bytes.
inline constexpr std::size_t kMaxPathBytes = 4095;

// Why `path` cannot be the payload of kOpenFile, or nothing when it can. Both ends check: the
// sender before it sends, the running program before it acts on what another process sent.
std::optional<std::string> open_file_problem(std::string_view path);

// A message as the running program acts on it, or why it is refused (as text).
struct ActivateRequest {};
struct OpenFileRequest {
  std::string path;
};
using ReadRequest = std::variant<ActivateRequest, OpenFileRequest, std::string>;
ReadRequest read_request(const Message& message);

}  // namespace vellix::instance
