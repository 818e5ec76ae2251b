/*
 * Keeps the recent-file list in `paths_`, loads it once from the settings and writes it back after
 * every change. Add and Remove compare files by absolute path.
 */
#include "ui/recent_files.h"

#include <QFile>
#include <QFileInfo>

namespace ledsign {
namespace {

QString AbsolutePath(const std::string& path) {
  return QFileInfo(QFile::decodeName(path.c_str())).absoluteFilePath();
}

}  // namespace

void RecentFiles::UseSettings(QSettings* settings) {
  settings_ = settings;
  // Without settings, the list in memory stays as it is.
  if (settings_ == nullptr)
    return;
  paths_.clear();
  for (const QString& path : settings_->value(kRecentFilesKey).toStringList()) {
    // Stored entries that are empty, duplicated or beyond eight are dropped.
    if (!path.isEmpty() && !paths_.contains(path) && paths_.size() < kMaxFiles)
      paths_.append(path);
  }
}

void RecentFiles::Add(const std::string& path) {
  const QString absolute = AbsolutePath(path);
  // Removing before prepending moves a file that is already listed to the front instead of listing
  // it twice.
  paths_.removeAll(absolute);
  paths_.prepend(absolute);
  while (paths_.size() > kMaxFiles)
    paths_.removeLast();
  Store();
}

void RecentFiles::Remove(const std::string& path) {
  if (paths_.removeAll(AbsolutePath(path)) > 0)
    Store();
}

void RecentFiles::Store() {
  if (settings_ == nullptr)
    return;
  settings_->setValue(kRecentFilesKey, paths_);
  // Written to storage at once rather than when the settings object is destroyed.
  settings_->sync();
}

}  // namespace ledsign
