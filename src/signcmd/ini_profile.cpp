#include "signcmd/ini_profile.h"

#include <algorithm>
#include <cerrno>

#include "common/regular_file.h"

namespace ledsign {
namespace {

char LowerAscii(char ch) {
  return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + 32) : ch;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i]))
      return false;
  }
  return true;
}

// Spaces and tabs, and a stray carriage return that ends a line without a line feed.
std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::optional<std::string_view> SectionName(std::string_view line) {
  const std::string_view text = TrimBlanks(line);
  if (text.empty() || text.front() != '[')
    return std::nullopt;
  const auto close = text.find(']');
  return TrimBlanks(text.substr(1, close == std::string_view::npos ? text.npos : close - 1));
}

bool IsComment(std::string_view text) {
  return text.front() == ';' || text.front() == '#';
}

struct Entry {
  std::string_view key;
  std::string_view value;
};

std::optional<Entry> EntryOf(std::string_view line) {
  const std::string_view text = TrimBlanks(line);
  if (text.empty() || IsComment(text) || text.front() == '[')
    return std::nullopt;
  const auto equals = text.find('=');
  if (equals == std::string_view::npos)
    return std::nullopt;
  return Entry{TrimBlanks(text.substr(0, equals)), TrimBlanks(text.substr(equals + 1))};
}

bool EnclosedInQuotes(std::string_view value) {
  return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
         value.back() == value.front();
}

std::string_view Unquoted(std::string_view value) {
  return EnclosedInQuotes(value) ? value.substr(1, value.size() - 2) : value;
}

// A line break inside a value would end the entry and turn the rest into lines of their own
// (even a section), so each one is written as a blank.
std::string EntryLine(std::string_view key, std::string_view raw_value) {
  std::string value(raw_value);
  for (char& ch : value) {
    if (ch == '\r' || ch == '\n')
      ch = ' ';
  }
  const bool needs_quotes = EnclosedInQuotes(value) || TrimBlanks(value).size() != value.size();
  if (needs_quotes)
    return std::string(key) + "=\"" + value + "\"";
  return std::string(key) + "=" + value;
}

}  // namespace

IniText::IniText(std::string_view bytes) {
  // A UTF-8 byte order mark is kept apart so that the first line still reads as a section.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    byte_order_mark_ = kByteOrderMark;
    bytes.remove_prefix(kByteOrderMark.size());
  }
  bool end_seen = false;
  while (!bytes.empty()) {
    // A lone CR ends a line too: files from old Macintosh editors use nothing else.
    const auto end = bytes.find_first_of("\r\n");
    Line line;
    if (end == std::string_view::npos) {
      line.text = std::string(bytes);
      bytes = {};
    } else {
      const bool crlf = bytes.substr(end, 2) == "\r\n";
      line.text = std::string(bytes.substr(0, end));
      line.end = crlf ? "\r\n" : std::string(1, bytes[end]);
      bytes.remove_prefix(end + line.end.size());
      if (!end_seen)
        new_line_end_ = line.end;
      end_seen = true;
    }
    lines_.push_back(std::move(line));
  }
}

std::optional<std::size_t> IniText::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionName(lines_[i].text);
    if (name && SameName(*name, section))
      return i;
  }
  return std::nullopt;
}

// The index after the section's last line that is not blank: where a new entry goes, so that
// blank lines before the next section stay there.
std::size_t IniText::SectionEnd(std::size_t header) const {
  std::size_t end = header + 1;
  for (std::size_t i = header + 1; i < lines_.size() && !SectionName(lines_[i].text); ++i) {
    if (!TrimBlanks(lines_[i].text).empty())
      end = i + 1;
  }
  return end;
}

std::optional<std::string> IniText::Read(std::string_view section, std::string_view key) const {
  const auto header = FindSection(section);
  if (!header)
    return std::nullopt;
  for (std::size_t i = *header + 1; i < lines_.size() && !SectionName(lines_[i].text); ++i) {
    const auto entry = EntryOf(lines_[i].text);
    if (entry && SameName(entry->key, key)) {
      const std::string_view value = Unquoted(entry->value);
      return std::string(value.substr(0, kMaxProfileValue));
    }
  }
  return std::nullopt;
}

void IniText::InsertLine(std::size_t position, std::string text) {
  // A line added after a last line without a line end takes over that missing end, so the file
  // still ends the way it did.
  std::string end = new_line_end_;
  if (position > 0 && lines_[position - 1].end.empty()) {
    lines_[position - 1].end = new_line_end_;
    end.clear();
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position),
                Line{std::move(text), std::move(end)});
}

void IniText::Write(std::string_view section, std::string_view key, std::string_view value) {
  auto header = FindSection(section);
  if (!header) {
    InsertLine(lines_.size(), "[" + std::string(section) + "]");
    header = lines_.size() - 1;
  }
  for (std::size_t i = *header + 1; i < lines_.size() && !SectionName(lines_[i].text); ++i) {
    const auto entry = EntryOf(lines_[i].text);
    if (entry && SameName(entry->key, key)) {
      // Only the value changes: the key keeps its spelling and the blanks around "=" stay.
      std::string& text = lines_[i].text;
      const auto value_start = text.find_first_not_of(" \t", text.find('=') + 1);
      const std::string kept = text.substr(0, std::min(value_start, text.size()));
      const std::string line = EntryLine(key, value);
      text = kept + line.substr(key.size() + 1);
      return;
    }
  }
  InsertLine(SectionEnd(*header), EntryLine(key, value));
}

std::string IniText::Bytes() const {
  std::string bytes = byte_order_mark_;
  for (const Line& line : lines_) {
    bytes += line.text;
    bytes += line.end;
  }
  return bytes;
}

int ReadIniFile(const std::string& path, std::string& bytes) {
  return ReadRegularFile(path, kMaxIniFileSize, bytes);
}

int WriteIniFile(const std::string& path, std::string_view bytes) {
  // Never shortened in place: the old text is replaced only as a whole.
  return ReplaceFile(path, bytes, OldTail::kDrop);
}

std::optional<std::string> ReadIniBytes(const std::string& path) {
  std::string bytes;
  const int error = ReadIniFile(path, bytes);
  if (error == ENOENT)
    return std::string();
  if (error != 0)
    return std::nullopt;
  return bytes;
}

bool WriteIniBytes(const std::string& path, std::string_view bytes) {
  return WriteIniFile(path, bytes) == 0;
}

std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view default_value) {
  const auto bytes = ReadIniBytes(path);
  if (bytes) {
    if (auto value = IniText(*bytes).Read(section, key))
      return *value;
  }
  return std::string(default_value.substr(0, kMaxProfileValue));
}

bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value) {
  const auto bytes = ReadIniBytes(path);
  if (!bytes)
    return false;
  IniText text(*bytes);
  text.Write(section, key, value);
  return WriteIniBytes(path, text.Bytes());
}

}  // namespace ledsign
