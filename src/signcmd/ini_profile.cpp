#include "signcmd/ini_profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "common/text.h"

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

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool WriteInPlace(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0)
    return false;
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  return (::close(fd) == 0) && written;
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
    const auto newline = bytes.find('\n');
    Line line;
    if (newline == std::string_view::npos) {
      line.text = std::string(bytes);
      bytes = {};
    } else {
      const bool crlf = newline > 0 && bytes[newline - 1] == '\r';
      line.text = std::string(bytes.substr(0, crlf ? newline - 1 : newline));
      line.end = crlf ? "\r\n" : "\n";
      bytes.remove_prefix(newline + 1);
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
      lines_[i].text = EntryLine(key, value);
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

std::optional<std::string> ReadIniBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
  // Only a plain file is read: a device or a pipe could deliver bytes without end.
  struct stat info {};
  std::optional<std::string> bytes;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    bytes.emplace();
    char buffer[8192];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got > 0) {
        bytes->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0) {
        break;
      } else if (errno != EINTR) {
        bytes.reset();
        break;
      }
    }
  }
  ::close(fd);
  return bytes;
}

bool WriteIniBytes(const std::string& path, std::string_view bytes) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Through a symbolic link the file it points to is updated, not replaced by a plain file.
  const fs::path target = fs::weakly_canonical(fs::path(path), error);
  if (error)
    return false;
  struct stat existing {};
  if (::stat(target.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode))
    return WriteInPlace(target.string(), bytes);  // a new file: nothing to lose

  std::string temp = target.parent_path() / ("." + target.filename().string() + ".XXXXXX");
  const int fd = ::mkstemp(temp.data());
  if (fd < 0)
    return WriteInPlace(target.string(), bytes);
  bool ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
  ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok)
    ::unlink(temp.c_str());
  return ok;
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
