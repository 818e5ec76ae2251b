// The INI reader and writer of the sign command files. Input: section, key, value, a second
// section and key to watch (each ended by a zero byte), then the file's bytes. Whatever the file:
// reading and writing it back gives the same bytes; writing one entry changes no line but that
// entry's (a new section or entry is only added), the value written reads back (also after the
// text is parsed again, as the next load does), and the watched entry reads as before.

#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "fuzz/ini_read_back.h"
#include "signcmd/ini_profile.h"

namespace {

using ledsign::IniText;

bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t';
}

// A name as the program writes it: no line break, nothing that ends the name (`stop`), no blanks
// around it, and for a key nothing that makes the line a comment or a section.
std::string NameFrom(std::string_view raw, std::string_view stop, std::string_view fallback) {
  std::string name;
  for (const char ch : raw) {
    if (ch != '\r' && ch != '\n' && stop.find(ch) == std::string_view::npos)
      name += ch;
  }
  while (!name.empty() && (IsBlank(name.front()) || name.front() == ';' || name.front() == '#' ||
                           name.front() == '['))
    name.erase(0, 1);
  while (!name.empty() && IsBlank(name.back()))
    name.pop_back();
  return name.empty() ? std::string(fallback) : name;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char ch) { return (ch >= 'A' && ch <= 'Z') ? char(ch + 32) : ch; };
    if (lower(a[i]) != lower(b[i]))
      return false;
  }
  return true;
}

// The bytes of `before` that `after` no longer holds must lie inside one line: a write replaces
// at most a part of one line and otherwise only adds.
bool OnlyOneLineChanged(std::string_view before, std::string_view after) {
  std::size_t prefix = 0;
  while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
    ++prefix;
  std::size_t suffix = 0;
  while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
         before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  const std::string_view removed = before.substr(prefix, before.size() - prefix - suffix);
  return removed.find('\n') == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ledsign::fuzz::InputReader input(data, size);
  const std::string section = NameFrom(input.Field(), "]", "LED Sign");
  const std::string key = NameFrom(input.Field(), "=", "TXLEDBZ");
  const std::string value(input.Field());
  const std::string watched_section = NameFrom(input.Field(), "]", "LED Sign");
  const std::string watched_key = NameFrom(input.Field(), "=", "TXLEDTM");
  const std::string_view file = input.RestAsText();

  const IniText original(file);
  FUZZ_CHECK(original.Bytes() == file);
  const std::optional<std::string> watched = original.Read(watched_section, watched_key);
  if (watched)
    FUZZ_CHECK(watched->size() <= ledsign::kMaxProfileValue);

  IniText written = original;
  written.Write(section, key, value);
  const std::string bytes = written.Bytes();
  FUZZ_CHECK(OnlyOneLineChanged(file, bytes));
  FUZZ_CHECK(written.Read(section, key) == ledsign::fuzz::ReadBack(value));

  const IniText reloaded(bytes);
  FUZZ_CHECK(reloaded.Bytes() == bytes);
  FUZZ_CHECK(reloaded.Read(section, key) == ledsign::fuzz::ReadBack(value));
  if (!(SameName(section, watched_section) && SameName(key, watched_key))) {
    FUZZ_CHECK(written.Read(watched_section, watched_key) == watched);
    FUZZ_CHECK(reloaded.Read(watched_section, watched_key) == watched);
  }
  return 0;
}
