#pragma once
// The main window's behaviour without a window: every control by its name with its state, the
// handlers under their names, the refresh from the image, the focus and typed values, the program
// state kept beside the image, start-up and the table files. The Qt window forwards its widgets'
// events here and mirrors the controls back after each call; the command-line tool drives it the
// same way; device operations reach it through their hooks.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/prompter.h"
#include "form/control.h"
#include "form/counting_prompter.h"
#include "image/config_image.h"
#include "image/profile.h"
#include "rules/band.h"
#include "rules/capcodes.h"
#include "rules/rule_result.h"

namespace ledsign {

inline constexpr const char* kMainCaption = "Tarvex LED Sign Programmer Version 1.4";
inline constexpr const char* kTableFileFilter = "Text files (*.tbl)|*.tbl";
inline constexpr const char* kDefaultTableFile = "default.tbl";
inline constexpr const char* kInputSink = "edtNull";

class MainForm {
 public:
  // Builds the window as designed and runs its creation: hides what stays hidden, checks
  // "Serial Output ON" and "Serial O/P Tarvex LED" (running their rules), records the working
  // directory and applies the image's start-up stamping.
  MainForm(Prompter& prompter, std::string working_directory);
  // The event table's handlers hold `this`: a copy or a moved-to form would run them on the
  // form it came from.
  MainForm(const MainForm&) = delete;
  MainForm& operator=(const MainForm&) = delete;
  MainForm(MainForm&&) = delete;
  MainForm& operator=(MainForm&&) = delete;

  // The window is first shown: refresh, then `default.tbl` from the working directory, or band
  // preset 4 when there is none.
  void FormShow();
  // What the start does when there is no `default.tbl`: old_firmware cleared, band preset 4 chosen
  // as a user would choose it.
  void StartWithoutTable();

  // --- Program state ----------------------------------------------------------------------
  ConfigImage& image() { return image_; }
  const ConfigImage& image() const { return image_; }
  bool new_firmware() const { return frequency_.new_firmware; }
  // As identifying a module does: the flag, and cboBandWidth with its label Label92 shown or
  // hidden.
  void SetNewFirmware(bool new_firmware);
  const FrequencyState& frequency() const { return frequency_; }
  int selected_profile() const { return selected_profile_; }
  double prescaler() const { return prescaler_; }
  const std::string& working_directory() const { return working_directory_; }
  const std::string& current_file() const { return current_file_; }
  // The window's caption: "*" before its file part while the image holds unsaved changes.
  std::string caption() const;
  void SetStatusText(const std::string& text);
  void SetProgress(int maximum, int position);
  int progress_max() const { return progress_max_; }
  int progress_position() const { return progress_position_; }

  // --- Controls ---------------------------------------------------------------------------
  const std::vector<Control>& controls() const { return controls_; }
  const Control* Find(std::string_view name) const;
  const Control& control(std::string_view name) const;  // throws std::out_of_range
  // Whether the user can put the keyboard focus there: an input that is visible and enabled, with
  // every container around it (a covered pane counts as visible: Tab still reaches it).
  bool CanFocus(std::string_view name) const;
  bool IsInput(std::string_view name) const;

  // --- What the user does ------------------------------------------------------------------
  const std::string& focused() const { return focused_; }
  // Moves the focus: the exit rule of the control that had it, then the enter rule of the new
  // one (unless the exit rule kept the focus).
  void Focus(std::string_view name);
  // A typed character in the focused control, through its key filter. Shows the filter's message;
  // Enter moves the focus to the input sink. Returns what reaches the box.
  KeyVerdict KeyPress(char ch);
  // The focused edit box's text after a key went in, then its key-up rule.
  void KeyUp(std::string_view text);
  // KeyPress, then the character put in at the box's cursor (replacing its selection; within the
  // box's length, or into the fields of a masked box) and KeyUp. Returns the filter's verdict; a
  // character beyond the length is dropped as a real box does.
  KeyVerdict Type(char ch);
  // Text pasted or dropped into the focused box: each character through the box's key filter
  // (each message shown once), line breaks left out, what passes put in at the cursor as typed
  // characters are, then the key-up rule once.
  void Paste(std::string_view text);
  // The Delete key in the focused box: the selection or the character at the cursor goes (a
  // masked box blanks it and keeps its shape), then the key-up rule.
  void DeleteKey();
  // Where the cursor and selection of an edit box are (the window tells before an edit).
  void SetCursor(std::string_view name, int cursor, int selected);
  // Sets an edit box's text as typed, without any rule (the window's own edits). A masked box
  // takes it in its fields.
  void SetText(std::string_view name, std::string_view text);
  // The user picks a list item: the index, then the list's click rule.
  void SelectItem(std::string_view name, int index);
  // The user sets a check box: when its state changes, the new state and its click rule.
  void SetChecked(std::string_view name, bool checked);
  // The mouse moves over the window's background: the focus goes to the input sink.
  void FormMouseMove() { Focus(kInputSink); }
  // What a menu command does before Save, Write and Verify: the focused box is left for the input
  // sink, which runs its exit rule. False when that rule showed a message or kept the focus: the
  // command must not go on with a value the user has just been told is wrong.
  bool CommitTyping();

  // --- Refresh ----------------------------------------------------------------------------
  void Refresh();
  // The serial output and output features shown again from the image. The function-bit texts are
  // packed into the selected profile first, since this resets the selection to capcode #1.
  void RefreshFeatures();

  // --- Table files ------------------------------------------------------------------------
  // Open with the current table file name (start-up, no dialog) or a chosen one. The window shows
  // the dialogs itself (starting in working_directory(), filter kTableFileFilter).
  bool Open();
  bool OpenFile(const std::string& path);
  bool Save();
  bool SaveAs(const std::string& path);
  // File > Compare with File: one message listing every field in which the configuration shown
  // (as Save would write it) differs from the file's, or saying that none does. Nothing changes.
  bool CompareWithFile(const std::string& path);
  // The function-bit texts back into the selected profile (before Save, Write and Verify).
  std::optional<Message> PackSelectedProfile();

  // --- Unsaved changes --------------------------------------------------------------------
  // The image's bytes as a save would write them: the function-bit texts packed in.
  ImageBytes EditedBytes() const;
  // Whether those bytes differ from the file or module the image came from. The checksum does
  // not count: only sealing the image for the module sets it.
  bool Modified() const;
  // The image as it stands is what its file or module holds (after a load, a read, a save).
  void MarkUnmodified();
  // Bytes a device operation changed on its own since `before` (firmware fields, re-encoded
  // frequency words) are the module's doing, not the user's: they count as unchanged.
  void KeepChangesSince(const ImageBytes& before);
  // Before the image is replaced or the window closes. With changes, asks "Save changes?": Save
  // saves to the current table file (false when that fails), Discard lets them go, Cancel
  // keeps them (false). True at once when nothing changed.
  bool ConfirmDiscardChanges();

  // --- Handlers ---------------------------------------------------------------------------
  void cboDftClick();
  void edtFreqEnter(std::string_view sender);  // also the other numeric boxes
  // False when the rule refused the text (its message has been shown).
  bool edtFreqExit();
  void cboBaudClick();
  void cboPolarityClick();
  void cboBandWidthClick();
  void edtAddrEnter(std::string_view sender);
  void Edit1KeyUp(int c);
  void edtAddrExit();
  void CheckBox1Click(int c);
  void cboFunClick(int s);
  void edtSWTM0Enter(std::string_view sender);
  void edtSWTM0Exit(int c);
  void ComboBox1Click();
  void Edit7Enter();
  void Edit7Exit();
  void edtMDlyExit();
  void edtSLCExit(int tag);
  void edtPlsPer0Exit(int n);
  void edtPasswordExit(int tag);
  void Edit9Exit();
  void Edit10Exit();
  void cboScalerClick();
  void chkCtl0Click(int tag);
  void chkOutput0Click(int n);
  void ComboBox5Click();
  void ComboBox2Click();
  void ComboBox3Click(int tag);
  void CheckBox8Click();
  void CheckBox9Click();
  void chkFunPassClick();
  void chkPowerClick();
  void chkROEClick();
  void chkORCClick();
  void CheckBox7Click();
  void chkAESENClick();
  void chkOTAENClick();
  void cboLngClick();

 private:
  struct Events {
    std::function<void()> enter, exit, key_up, click;
    KeyVerdict (*filter)(char) = nullptr;
  };

  Control& Mutable(std::string_view name);
  void BuildEventTable();
  void RunExit(const std::string& name);
  void RunEnter(const std::string& name);
  void RunClick(const std::string& name);
  void RunKeyUp(const std::string& name);
  // Puts `typed` (characters that passed the key filter) into the box at its cursor.
  void InsertTyped(Control& box, std::string_view typed);
  // Shows the rule's message, redisplays, and keeps the focus in `name` when asked.
  void Apply(const RuleResult& result, const std::string& name);
  void ShowStored(const std::string& name);
  void ShowCapcodeGroup();
  void ShowFrequency();
  void ShowSwitchTimes();
  void UnpackSelectedProfile();
  // RefreshFeatures without packing, for a whole refresh, whose image the texts do not belong to.
  // Without `reset_profile` the groups keep their texts and their profile.
  void ShowFeatures(bool reset_profile);
  void ShowScaler();
  ProfileTexts SelectedProfileTexts() const;
  // A check box set by the program: when the state changes, its click rule runs as for a click.
  void SetCheckedByProgram(std::string_view name, bool checked);
  void SetActiveLowFrom(std::string_view name, std::size_t offset);
  void EnableTree(const std::string& name, bool enabled);
  void UpdateFunctionCommandControls();
  bool Exists(const std::string& path) const;
  // A table file's message, with the reason behind it where the system gave one.
  void ShowFileProblem(const Message& problem, const std::string& path, const std::string& cause);

  CountingPrompter prompter_;
  ConfigImage image_;
  FrequencyState frequency_;
  int selected_profile_ = 0;
  double prescaler_ = 1;
  std::string working_directory_;
  std::string current_file_;
  std::string caption_;
  ImageBytes baseline_{};
  std::string focused_ = kInputSink;
  // Whether the focused box has been typed in since it was entered.
  bool typed_since_entered_ = false;
  // The word of the capcode box being edited as it was when the box was entered.
  int capcode_entered_ = -1;
  CapcodeWord capcode_at_entry_{};
  int progress_max_ = 100;
  int progress_position_ = 0;
  std::vector<Control> controls_;
  std::map<std::string, std::size_t, std::less<>> by_name_;
  std::map<std::string, Events, std::less<>> events_;
};

}  // namespace ledsign
