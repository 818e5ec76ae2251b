#pragma once
// What the Windows implementations of the file and clock helpers share: the program's UTF-8 text
// as the UTF-16 the wide Win32 calls take and back, and Win32 error codes as the errno values
// the rest of the program reports. Built on Windows only.

#include <string>

namespace ledsign::windows {

// Invalid UTF-8 gives U+FFFD in its place, as the system does for such names.
std::wstring Utf16FromUtf8(const std::string& utf8);
std::string Utf8FromUtf16(const std::wstring& utf16);

// The errno value nearest to a GetLastError() code (EIO for those without one).
int ErrnoFromWin32Error(unsigned long error);

// GetLastError() as an errno value, also stored in errno.
int LastErrorAsErrno();

}  // namespace ledsign::windows
