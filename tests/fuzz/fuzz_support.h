#pragma once
// What every fuzz target shares: the entry point libFuzzer calls, a property check that aborts
// (libFuzzer and the replay driver both take an abort as a finding and keep the input), and a
// reader that takes the fields of one input apart.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::ledsign::fuzz::Fail(#condition, __FILE__, __LINE__))

namespace ledsign::fuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, what);
  std::abort();
}

// Reads an input front to back. Reading past the end gives zeros and empty fields, so that every
// input, however short, means something.
class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size) : rest_(data, size) {}

  std::uint8_t Byte() {
    if (rest_.empty())
      return 0;
    const std::uint8_t byte = rest_.front();
    rest_ = rest_.subspan(1);
    return byte;
  }
  // Little-endian.
  std::uint16_t Word() {
    const unsigned low = Byte();
    return static_cast<std::uint16_t>(low | (Byte() << 8));
  }
  // The bytes before the next zero byte, which is skipped; the rest when there is none.
  std::string_view Field() {
    std::size_t length = 0;
    while (length < rest_.size() && rest_[length] != 0)
      ++length;
    const std::string_view field(reinterpret_cast<const char*>(rest_.data()), length);
    rest_ = rest_.subspan(length < rest_.size() ? length + 1 : length);
    return field;
  }
  std::span<const std::uint8_t> Rest() {
    const auto rest = rest_;
    rest_ = {};
    return rest;
  }
  std::string_view RestAsText() {
    const auto rest = Rest();
    return {reinterpret_cast<const char*>(rest.data()), rest.size()};
  }

 private:
  std::span<const std::uint8_t> rest_;
};

}  // namespace ledsign::fuzz
