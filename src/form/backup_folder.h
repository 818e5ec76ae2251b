#pragma once
// The folder where Write keeps what a module held before it was erased: one table file per
// Write, named by the date and time, the module's capcode #1 and its frequency, so that a person
// finds the right one ("2026-12-12_203015_cap0001234_4620000.tbl").

#include <string>

#include "common/clock.h"
#include "image/backup_store.h"

namespace ledsign {

class BackupFolder : public BackupStore {
 public:
  BackupFolder(std::string folder, Clock& clock) : folder_(std::move(folder)), clock_(clock) {}

  const std::string& folder() const { return folder_; }
  // Creates the folder when it is missing; a name already taken gets a number ("..._2.tbl").
  std::optional<std::string> Save(const ConfigImage& image, std::string& reason) override;

 private:
  std::string folder_;
  Clock& clock_;
};

// The file name for `image` saved at `time`: the frequency as edtFreq shows it (units of 100 Hz,
// decoded for the firmware generation the image records), "unknown" when its words decode to none.
std::string BackupFileName(const ConfigImage& image, const LocalDateTime& time);

// $XDG_DATA_HOME/ledsign/backups, else ~/.local/share/ledsign/backups (a relative XDG_DATA_HOME
// counts as unset); empty when neither variable gives a folder.
std::string DefaultBackupFolder(const char* xdg_data_home, const char* home);

// %LOCALAPPDATA%\ledsign\backups, the place of a program's own data that stays on the machine;
// empty when the variable is missing or not an absolute path.
std::string WindowsBackupFolder(const char* local_app_data);

// The backup folder of the system the program runs on, from its environment (UTF-8).
std::string SystemBackupFolder();

}  // namespace ledsign
