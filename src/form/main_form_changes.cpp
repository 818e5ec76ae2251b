// Unsaved changes: the image against the bytes of the file or module it came from.

#include "form/main_form.h"

namespace ledsign {

namespace {

bool CountsAsChange(std::size_t offset) {
  return offset < layout::kChecksum;
}

}  // namespace

ImageBytes MainForm::EditedBytes() const {
  ConfigImage packed = image_;
  // Texts that cannot be packed leave the slots as they are, as a save would refuse them.
  (void)PackProfile(packed, selected_profile_, SelectedProfileTexts());
  return packed.Dump();
}

bool MainForm::Modified() const {
  const ImageBytes edited = EditedBytes();
  for (std::size_t i = 0; i < edited.size(); ++i) {
    if (CountsAsChange(i) && edited[i] != baseline_[i])
      return true;
  }
  return false;
}

void MainForm::MarkUnmodified() {
  baseline_ = EditedBytes();
}

void MainForm::KeepChangesSince(const ImageBytes& before) {
  const ImageBytes now = EditedBytes();
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (now[i] != before[i])
      baseline_[i] = now[i];
  }
}

bool MainForm::ConfirmDiscardChanges() {
  if (!Modified())
    return true;
  switch (prompter_.AskSaveChanges(Message{"Save changes?", kAppTitle, Icon::Question})) {
    case SaveChoice::Save:
      return Save();
    case SaveChoice::Discard:
      return true;
    case SaveChoice::Cancel:
      return false;
  }
  return false;
}

std::string MainForm::caption() const {
  if (!Modified())
    return caption_;
  const std::size_t file_part = caption_.find('[');
  if (file_part == std::string::npos)
    return caption_ + " *";
  return caption_.substr(0, file_part) + "*" + caption_.substr(file_part);
}

}  // namespace ledsign
