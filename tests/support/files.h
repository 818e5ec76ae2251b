/*
 * Reads and writes whole files through binary streams, so no newline translation happens on any
 * platform, and text and bytes differ only in the container returned.
 */
#pragma once
// Test helpers: whole files read and written as bytes or as text.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ledsign::testing {

inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as empty rather than failing, since the unopened stream's
  // buffer reports end of file at once.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline void WriteFileText(const std::string& path, const std::string& text) {
  // The temporary stream flushes and closes at the end of this statement, and nothing reports a
  // failure to open or write.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace ledsign::testing
