/*
 * Saves a configuration image as a new table file in a per-user backup folder and works out that
 * folder from the environment. Save creates the folder, giving it owner-only access when it is
 * newly made. It names the file from the clock, capcode #1 and the decoded frequency, and tries
 * numbered names while a name is taken. The folder helpers accept only absolute bases and give an
 * empty string otherwise; an empty folder makes Save fail with the no-folder reason.
 */
#include "form/backup_folder.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "common/file_path.h"
#include "common/regular_file.h"
#include "common/text.h"
#include "rules/band.h"

namespace ledsign {
namespace {

namespace fs = std::filesystem;

// A name taken twice within one second (two Writes in a row) gets a number rather than
// replacing the older backup.
constexpr int kMaxNumber = 99;

#ifdef _WIN32
constexpr const char* kNoFolder = "no folder for backups: LOCALAPPDATA is not set";
#else
constexpr const char* kNoFolder = "no folder for backups: neither XDG_DATA_HOME nor HOME is set";
#endif

#ifdef _WIN32
std::string Utf8FromWide(const wchar_t* text) {
  return Utf8FromPath(fs::path(text));
}
#endif

std::string FrequencyText(const ConfigImage& image) {
  FrequencyState state;
  // An old_firmware value of 1 marks the old generation; any other value decodes as new.
  state.new_firmware = image.old_firmware() != 1;
  if (const auto k = BandMultiplier(image.band_preset(), state.new_firmware))
    state.k = *k;
  const auto readout = RefreshFrequency(image, state);
  if (!readout || readout->freq.empty())
    return "unknown";
  // Non-digits are dropped so the name holds only digits; nothing left gives "unknown".
  std::string digits;
  for (const char c : readout->freq) {
    if (c >= '0' && c <= '9')
      digits.push_back(c);
  }
  return digits.empty() ? "unknown" : digits;
}

std::string Numbered(const std::string& name, int number) {
  // Number 1 is the plain name; other numbers go before the last dot, so "a.tbl" with 2 gives
  // "a_2.tbl".
  if (number == 1)
    return name;
  const std::size_t dot = name.rfind('.');
  return name.substr(0, dot) + Format("_%d", number) + name.substr(dot);
}

}  // namespace

std::string BackupFileName(const ConfigImage& image, const LocalDateTime& time) {
  return Format("%04d-%02d-%02d_%02d%02d%02d_cap%07u_%s.tbl", time.year, time.month, time.day,
                time.hour, time.minute, time.second, static_cast<unsigned>(image.capcode(0)),
                FrequencyText(image).c_str());
}

std::optional<std::string> BackupFolder::Save(const ConfigImage& image, std::string& reason) {
  if (folder_.empty()) {
    reason = kNoFolder;
    return std::nullopt;
  }
  std::error_code error;
  const fs::path folder = PathFromUtf8(folder_);
  // Permissions are set only when create_directories made a folder, so an existing folder keeps
  // its own; an error from either call lands in `error`.
  if (fs::create_directories(folder, error))
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  if (error) {
    reason = folder_ + ": " + error.message();
    return std::nullopt;
  }
  const std::string name = BackupFileName(image, clock_.Now());
  const ImageBytes& bytes = image.Dump();
  const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The loop moves on only when the name is taken (EEXIST), trying name, name_2 and so on up to
  // name_99. Any other failure ends the save with its reason.
  for (int number = 1; number <= kMaxNumber; ++number) {
    const std::string path = Utf8FromPath(folder / Numbered(name, number));
    const int failure = CreateNewFile(path, content);
    if (failure == 0)
      return path;
    if (failure != EEXIST) {
      reason = path + ": " + FileErrorText(failure);
      return std::nullopt;
    }
  }
  // All numbered names were taken; the error is reported against the plain name.
  reason = Utf8FromPath(folder / name) + ": " + FileErrorText(EEXIST);
  return std::nullopt;
}

std::string DefaultBackupFolder(const char* xdg_data_home, const char* home) {
  fs::path data;
  if (xdg_data_home != nullptr && xdg_data_home[0] == '/')
    data = xdg_data_home;
  else if (home != nullptr && home[0] != '\0')
    data = fs::path(home) / ".local" / "share";
  else
    return "";
  return (data / "ledsign" / "backups").string();
}

std::string WindowsBackupFolder(const char* local_app_data) {
  if (local_app_data == nullptr)
    return "";
  const std::string base = local_app_data;
  // Accepted bases are a drive letter with colon and separator ("C:\...") or a share starting with
  // two backslashes; anything else counts as not absolute.
  const bool drive = base.size() >= 3 && std::isalpha(static_cast<unsigned char>(base[0])) &&
                     base[1] == ':' && (base[2] == '\\' || base[2] == '/');
  const bool share = base.rfind("\\\\", 0) == 0;
  if (!drive && !share)
    return "";
  std::string folder = base;
  // A separator is added only when the base lacks one, so "C:\Data" and "C:\Data\" both give
  // "C:\Data\ledsign\backups".
  if (folder.back() != '\\' && folder.back() != '/')
    folder += '\\';
  return folder + "ledsign\\backups";
}

std::string SystemBackupFolder() {
#ifdef _WIN32
  const wchar_t* local_app_data = ::_wgetenv(L"LOCALAPPDATA");
  // The variable is read as UTF-16 and converted, so a folder name outside ASCII comes through as
  // UTF-8.
  return local_app_data == nullptr ? "" : WindowsBackupFolder(Utf8FromWide(local_app_data).c_str());
#else
  return DefaultBackupFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
#endif
}

}  // namespace ledsign
