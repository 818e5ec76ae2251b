/*
 * Shows one modal QFileDialog for both opening and saving, built from the request's filter,
 * directory and default suffix. Saving accepts any name; opening accepts only an existing file.
 * The first chosen path comes back in the system's file-name encoding, and nullopt comes back on
 * cancel.
 */
#include "ui/qt_file_dialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace ledsign {

QtFileDialogs::QtFileDialogs(QWidget* parent) : parent_(parent) {}

std::optional<std::string> QtFileDialogs::AskOpenFile(const FileDialogRequest& request) {
  return Ask(request, false);
}

std::optional<std::string> QtFileDialogs::AskSaveFile(const FileDialogRequest& request) {
  return Ask(request, true);
}

std::optional<std::string> QtFileDialogs::Ask(const FileDialogRequest& request, bool save) {
  // QPointer is null once the parent is destroyed, so the dialog then opens over the active
  // window.
  QFileDialog dialog(parent_ ? parent_.data() : QApplication::activeWindow());
  dialog.setNameFilter(QString::fromStdString(request.filter));
  dialog.setDirectory(QString::fromStdString(request.directory));
  dialog.setDefaultSuffix(QString::fromStdString(request.default_suffix));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  // encodeName gives the bytes the system's file calls take; RecentFiles decodes them with
  // decodeName.
  return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

}  // namespace ledsign
