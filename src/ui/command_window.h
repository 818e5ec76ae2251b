#pragma once
// "LED Sign Command": the 34 sign commands, each a label and an input control bound to the command
// set, the default message, and Send / Save INI File / Open INI File. The window lives for the
// whole run and keeps its contents between openings.

#include <QDialog>
#include <array>
#include <functional>
#include <map>
#include <string>

#include "common/clock.h"
#include "common/file_dialogs.h"
#include "common/prompter.h"
#include "signcmd/command_set.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace ledsign {

class MessageMemo;

// Where "Send" hands the command set: the main window sends it through the module as one device
// operation (SendCommandSet), tests through a fake SignLink. Nothing happens while another device
// operation runs.
using CommandSetSend = std::function<void(const CommandSet&)>;

class TfrmCommand : public QDialog {
  Q_OBJECT

 public:
  // The INI file dialogs start in `working_directory`.
  TfrmCommand(Prompter& prompter, Clock& clock, FileDialogs& file_dialogs, CommandSetSend send,
              std::string working_directory, QWidget* parent = nullptr);

  // Start-up preparation: every label's key text and tooltip, and the defaults of the commands.
  // The message field keeps its text. The constructor has already done it once.
  void Prepare();

  // Whenever the window becomes active: the date and time boxes take the current date and time.
  void FormActivate();
  // "Send": the reset command, the message and every changed setting.
  void Button2Click();
  // "Save INI File" and "Open INI File".
  void Button1Click();
  void Button3Click();

  const CommandSet& Commands() const { return set_; }
  bool Sending() const { return sending_; }

  QGroupBox* grpCommand;
  std::array<QLabel*, kCommandCount> lblCmd{};
  // The input control of each command, by command index (Memo1 for the message).
  std::array<QWidget*, kCommandCount> inputs{};
  MessageMemo* Memo1;
  QPushButton* Button2;
  QPushButton* Button1;
  QPushButton* Button3;

 protected:
  bool event(QEvent* event) override;

 private:
  QWidget* MakeInput(const CommandInfo& command);
  // The user's text goes into the command set as Windows-1252 bytes; a character without a byte
  // there keeps the set unchanged and is reported by the next Send or Save.
  void StoreTyped(int index, const QString& text);
  void StoreSelected(int index, int position);
  void ShowCommand(int index);
  void ShowAllCommands();
  // The message naming the first input that holds a character without a byte, if any.
  std::optional<Message> UnmappableInput(const char* consequence) const;
  FileDialogRequest IniDialogRequest() const;
  // A file's message, with the file and the system's reason below it where there is one.
  void ShowFileError(const Message& error, const std::string& path, const std::string& cause);

  Prompter& prompter_;
  Clock& clock_;
  FileDialogs& file_dialogs_;
  CommandSetSend send_;
  std::string working_directory_;
  CommandSet set_;
  std::map<int, char32_t> unmappable_;  // command index -> the first refused character
  bool showing_ = false;                // the program is putting the set into the controls
  bool sending_ = false;
};

}  // namespace ledsign
