#pragma once
// Page records: a text for the module to pass on (a test page, or a command line for the LED
// sign), with its own start byte, sequence byte, ID, type letter, time stamp, length, big-endian
// checksum, stuffing and end byte, carried as the data of a data frame.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/clock.h"
#include "common/message.h"
#include "protocol/device_context.h"

namespace ledsign {

inline constexpr std::uint8_t kPageTypeNormal = 'a';
inline constexpr std::uint8_t kPageTypeRussian = 'r';
inline constexpr int kPageFormatText = 0;
inline constexpr int kPageFormatHex = 1;               // the text is hexadecimal digit pairs
inline constexpr std::size_t kPageRecordLimit = 3000;  // stuffed, end byte included
inline constexpr int kPagePauseMs = 1500;
inline constexpr const char* kNotHexText = "Please Input Heximal!";

struct PageRequest {
  int id = 0;
  std::uint8_t type = kPageTypeNormal;
  int format = kPageFormatText;
  std::string text;  // bytes as they are to be sent (already in the module's code page)

  friend bool operator==(const PageRequest&, const PageRequest&) = default;
};

// The stuffed record with its end byte, or the message that rejects the request (format 1 text
// that is not whole hexadecimal pairs; a record over 3000 bytes).
std::variant<std::vector<std::uint8_t>, Message> BuildPageRecord(const PageRequest& request,
                                                                 std::uint8_t sequence,
                                                                 const LocalDateTime& time);

// Whether the request can be sent at any sequence byte and time: nullopt, or the message that
// BuildPageRecord could give. Lets a series of pages be refused before the first goes out.
std::optional<Message> PageFitCheck(const PageRequest& request);

enum class PageResult {
  kSent,       // acknowledged
  kLinkError,  // not acknowledged: the link error flag is set
  kRejected,   // the request was refused with a message; nothing was sent
};

// Sends one page record through the open port and pauses 1.5 s after sending. The caller has run
// ConnectModule (holding an OperationScope for its whole sequence) and cleared the link error
// flag; it tests the flag after each page and reports the outcome.
PageResult SendPage(DeviceContext& context, const PageRequest& request);

}  // namespace ledsign
