#pragma once
// Small text helpers shared by the layers (g++ 12 has no <format>).

#include <cstdarg>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ledsign {

// printf-style formatting into a std::string. MinGW's compilers check "printf" formats against
// the old msvcrt.dll's, which has no %zu; the Windows build uses MinGW's C99 printf instead.
#ifdef __MINGW32__
#define LEDSIGN_PRINTF_FORMAT gnu_printf
#else
#define LEDSIGN_PRINTF_FORMAT printf
#endif
std::string Format(const char* fmt, ...) __attribute__((format(LEDSIGN_PRINTF_FORMAT, 1, 2)));

// Removes leading and trailing blanks (spaces, tabs and line ends).
std::string_view Trim(std::string_view text);

// The message of a number that cannot be converted, as the tool reports it everywhere.
std::string NotAnIntegerText(std::string_view text);

}  // namespace ledsign
