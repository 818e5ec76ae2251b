#pragma once
// INI profile files as the sign command sets use them: "[section]" lines and "key=value" entries.
// Writing an entry changes that one line (or adds one) and leaves every other byte of the file as
// it was, line ends included, so files shared with other tools keep their foreign sections and
// comments. Text is carried as bytes (Windows-1252 in the files met in practice).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledsign {

// The most characters a read returns; the rest of a longer value is dropped.
inline constexpr std::size_t kMaxProfileValue = 254;

// The text of one INI file, line by line.
class IniText {
 public:
  // CRLF, LF and CR line ends are read; new lines take the file's first line end, and a file
  // without line ends gets CRLF.
  explicit IniText(std::string_view bytes = {});

  // The value of the first entry `key` in the first section `section` (both case-insensitive),
  // trimmed of blanks and of one pair of enclosing quotes (" or '), cut to kMaxProfileValue.
  std::optional<std::string> Read(std::string_view section, std::string_view key) const;

  // Replaces the value of the entry (its key keeps the file's spelling), or adds the entry after
  // the last line of its section, or adds the section at the end of the file. A value that would
  // not read back as itself (blanks at either end, or enclosing quotes) is written in double
  // quotes; line breaks in it become blanks.
  void Write(std::string_view section, std::string_view key, std::string_view value);

  std::string Bytes() const;

 private:
  struct Line {
    std::string text;  // without its line end
    std::string end;   // "\r\n", "\n", or "" for a last line without one
  };
  std::optional<std::size_t> FindSection(std::string_view section) const;
  std::size_t SectionEnd(std::size_t header) const;
  void InsertLine(std::size_t position, std::string text);

  std::vector<Line> lines_;
  std::string new_line_end_ = "\r\n";
  std::string byte_order_mark_;
};

// Reads one entry of a file; `default_value` when the file, section or entry is missing.
std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view default_value);

// Writes one entry of a file, creating the file and the section when missing. False when the
// file could not be read or written; the file is then as it was.
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);

// The largest INI file read: far beyond any command set, small enough that a wrong file given
// by mistake cannot take the memory.
inline constexpr std::size_t kMaxIniFileSize = 1024 * 1024;

// The whole file into `bytes`: 0, or an errno-style result of ReadRegularFile (ENOENT for a
// missing file, kNotRegularFile, EFBIG beyond kMaxIniFileSize).
int ReadIniFile(const std::string& path, std::string& bytes);

// Replaces the file's contents as a whole (ReplaceFile): a failed write (disk full) leaves the old
// file whole and no new file behind. 0 or an errno-style result.
int WriteIniFile(const std::string& path, std::string_view bytes);

// ReadIniFile with "" for a file that does not exist and nullopt for any other failure.
std::optional<std::string> ReadIniBytes(const std::string& path);

// WriteIniFile; false on any failure.
bool WriteIniBytes(const std::string& path, std::string_view bytes);

}  // namespace ledsign
