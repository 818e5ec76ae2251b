#pragma once
// The table files opened or saved last, newest first, for the File menu. Kept in the program's
// settings when it has them, so that they are offered again after a restart.

#include <QSettings>
#include <QStringList>
#include <string>

namespace ledsign {

inline constexpr const char* kRecentFilesKey = "recentFiles";

class RecentFiles {
 public:
  static constexpr int kMaxFiles = 8;

  // Loads the list from `settings` and keeps every change there; without settings the list
  // lasts for this run only.
  void UseSettings(QSettings* settings);
  // Puts the file first (by its absolute path), once, dropping the oldest beyond kMaxFiles.
  void Add(const std::string& path);
  void Remove(const std::string& path);
  const QStringList& paths() const { return paths_; }

 private:
  void Store();

  QSettings* settings_ = nullptr;
  QStringList paths_;
};

}  // namespace ledsign
