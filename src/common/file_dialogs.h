#pragma once
// Asking the user for a file to open or a name to save under. The GUI shows Qt file dialogs;
// tests answer from a script.

#include <optional>
#include <string>

namespace ledsign {

struct FileDialogRequest {
  std::string filter;          // e.g. "Table files (*.ini)"
  std::string directory;       // where the dialog starts
  std::string default_suffix;  // added to a typed name without one, e.g. "ini"
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // An existing file; nullopt when cancelled.
  virtual std::optional<std::string> AskOpenFile(const FileDialogRequest& request) = 0;
  // A name to save under, overwriting confirmed by the user; nullopt when cancelled.
  virtual std::optional<std::string> AskSaveFile(const FileDialogRequest& request) = 0;
};

}  // namespace ledsign
