// Start-up and the table files as the main window uses them.

#include <filesystem>

#include "common/file_path.h"
#include "common/text.h"
#include "form/image_differences.h"
#include "form/main_form.h"
#include "image/table_file.h"

namespace ledsign {

bool MainForm::Exists(const std::string& path) const {
  return FileExists(path);
}

void MainForm::FormShow() {
  Refresh();
  const std::string default_table = PathInFolder(working_directory_, kDefaultTableFile);
  current_file_ = default_table;
  if (Exists(default_table) && Open())
    return;
  // A default.tbl that was refused has shown its message; the start then goes on as without one,
  // so the window never shows the built-in image's words undecoded.
  current_file_ = default_table;
  StartWithoutTable();
  MarkUnmodified();  // what the start made of the image is no change of the user's
}

void MainForm::StartWithoutTable() {
  image_.set_old_firmware(0);
  SelectItem("cboDft", 4);
}

void MainForm::ShowFileProblem(const Message& problem, const std::string& path,
                               const std::string& cause) {
  if (cause.empty())
    prompter_.Show(problem);
  else
    prompter_.ShowWithCause(problem, path + ": " + cause);
}

bool MainForm::Open() {
  return OpenFile(current_file_);
}

bool MainForm::OpenFile(const std::string& path) {
  // A refused file never becomes the current one: Save would otherwise write over it.
  std::string cause;
  if (const auto problem = LoadTableFile(path, image_, &cause)) {
    ShowFileProblem(*problem, path, cause);
    return false;
  }
  current_file_ = path;
  Refresh();
  caption_ = CaptionWithFileName(caption_, path);
  MarkUnmodified();
  return true;
}

bool MainForm::Save() {
  return SaveAs(current_file_);
}

bool MainForm::SaveAs(const std::string& path) {
  // The function-bit texts are packed into the bytes that go to the file; the image takes them
  // only once the file could be written, so a save that fails leaves the image as it was. Texts
  // that cannot be packed are reported and nothing is written, so a file never holds half of an
  // edit.
  ConfigImage packed = image_;
  if (const auto problem = PackProfile(packed, selected_profile_, SelectedProfileTexts())) {
    prompter_.Show(*problem);
    return false;
  }
  std::string cause;
  if (const auto problem = SaveTableFile(path, packed, &cause)) {
    ShowFileProblem(*problem, path, cause);
    return false;
  }
  image_ = packed;
  current_file_ = path;  // only a file that holds the image becomes the current one
  caption_ = CaptionWithFileName(caption_, path);
  MarkUnmodified();
  return true;
}

bool MainForm::CompareWithFile(const std::string& path) {
  ConfigImage file;
  std::string cause;
  if (const auto problem = LoadTableFile(path, file, &cause)) {
    ShowFileProblem(*problem, path, cause);
    return false;
  }
  ConfigImage shown = image_;
  if (const auto problem = PackProfile(shown, selected_profile_, SelectedProfileTexts())) {
    prompter_.Show(*problem);
    return false;
  }
  const std::string name = std::filesystem::path(path).filename().string();
  const std::vector<FieldDifference> differences = ImageDifferences(shown, file, new_firmware());
  if (differences.empty()) {
    prompter_.Show(PlainMessage("The configuration in the window is the same as in " + name + "."));
    return true;
  }
  // The list follows the message's own text, as the ports tried follow "not found".
  prompter_.Show(PlainMessage(
      Format("The configuration in the window differs from %s in %zu field%s:", name.c_str(),
             differences.size(), differences.size() == 1 ? "" : "s") +
      "\n\n" + DifferenceLines(differences, "in the window", "in " + name)));
  return true;
}

}  // namespace ledsign
