/*
 * Holds the parent in a QPointer so that a destroyed parent is seen as null, and routes opening
 * and saving through one Ask.
 */
#pragma once
// FileDialogs shown as Qt file dialogs.

#include <QPointer>
#include <QWidget>

#include "common/file_dialogs.h"

namespace ledsign {

class QtFileDialogs : public FileDialogs {
 public:
  explicit QtFileDialogs(QWidget* parent = nullptr);
  std::optional<std::string> AskOpenFile(const FileDialogRequest& request) override;
  std::optional<std::string> AskSaveFile(const FileDialogRequest& request) override;

 private:
  std::optional<std::string> Ask(const FileDialogRequest& request, bool save);
  QPointer<QWidget> parent_;
};

}  // namespace ledsign
