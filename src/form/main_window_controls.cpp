/*
 * Builds the main window's controls in declaration order. A Builder appends one Control record per
 * call, with its name, kind, parent name, caption and a tag, and one helper per group adds that
 * group's controls after their parent. Tags carry the zero-based index the handlers read back, so
 * a handler given a tag finds the matching box or field. Once every group is added, the list is
 * taken out of the builder and input hints are added to it.
 */
#include "form/main_window_controls.h"

#include <string>

#include "common/text.h"
#include "form/input_help.h"
#include "rules/band.h"

namespace ledsign {

namespace {

class Builder {
 public:
  // The returned reference points into the vector and lasts only until the next call, because
  // push_back may reallocate. Callers set extra fields such as hint or max_length on it straight
  // away.
  Control& Add(std::string name, ControlKind kind, std::string parent, std::string caption,
               int tag = 0) {
    Control control;
    control.name = std::move(name);
    control.kind = kind;
    control.parent = std::move(parent);
    control.caption = std::move(caption);
    control.tag = tag;
    controls_.push_back(std::move(control));
    return controls_.back();
  }
  Control& Edit(std::string name, std::string parent, std::string caption, int max_length,
                int tag = 0, std::string unit = {}) {
    Control& c =
        Add(std::move(name), ControlKind::Edit, std::move(parent), std::move(caption), tag);
    c.max_length = max_length;
    c.unit = std::move(unit);
    return c;
  }
  Control& List(std::string name, std::string parent, std::string caption,
                std::vector<std::string> items, int tag = 0) {
    Control& c =
        Add(std::move(name), ControlKind::ComboBox, std::move(parent), std::move(caption), tag);
    c.items = std::move(items);
    return c;
  }
  Control& Check(std::string name, std::string parent, std::string caption, int tag = 0) {
    return Add(std::move(name), ControlKind::CheckBox, std::move(parent), std::move(caption), tag);
  }
  Control& Menu(std::string name, std::string parent, std::string caption,
                std::string shortcut = {}) {
    Control& c = Add(std::move(name), ControlKind::MenuItem, std::move(parent), std::move(caption));
    c.shortcut = std::move(shortcut);
    return c;
  }
  // Moves the list out, leaving the builder with no controls.
  std::vector<Control> Take() { return std::move(controls_); }

 private:
  std::vector<Control> controls_;
};

// "Capcode #1".."Capcode #6", "Key 1".."Key 16".
std::vector<std::string> Numbered(const std::string& prefix, int from, int to) {
  // Both ends are included, so 1 to 6 gives six items.
  std::vector<std::string> items;
  for (int i = from; i <= to; ++i)
    items.push_back(prefix + std::to_string(i));
  return items;
}

// Top-level menus have the empty parent, and each one's items follow it with their shortcut texts.
void AddMenu(Builder& b) {
  b.Menu("File1", "", "File");
  b.Menu("Open1", "File1", "Open", "Ctrl+O");
  b.Menu("Save1", "File1", "Save", "Ctrl+S");
  b.Menu("SaveAs1", "File1", "Save As...", "Ctrl+A");
  b.Menu("N1", "File1", "-");
  b.Menu("Exit1", "File1", "Exit");
  b.Menu("File2", "", "File");
  b.Menu("Open2", "File2", "Open");
  b.Menu("OpenDB1", "File2", "Open DB");
  b.Menu("CloseDB1", "File2", "Close DB");
  b.Menu("Pager1", "", "Pager");
  b.Menu("Read1", "Pager1", "Read", "F3");
  b.Menu("Write1", "Pager1", "Write", "F4");
  b.Menu("Verify1", "Pager1", "Verify", "F9");
  b.Menu("System1", "", "System");
  b.Menu("CheckFirmware1", "System1", "Check Firmware");
  b.Menu("NormalMode1", "System1", "Normal Mode");
  b.Menu("S29Mode1", "System1", "S29 Mode");
  b.Menu("AdminMode1", "System1", "Admin Mode");
  b.Menu("AdminMode2", "System1", "Admin");
  b.Menu("LEDSignCommand1", "System1", "LED Sign Command");
}

void AddFrequencyGroup(Builder& b) {
  b.Add("GroupBox2", ControlKind::Group, "grpNormal", "Frequency");
  std::vector<std::string> bands;
  // The band list keeps the order of Bands(), so a list index is a position in it. Refresh shows
  // band_preset() as that index and clears the selection when it is out of range.
  for (const Band& band : Bands())
    bands.emplace_back(band.item);
  b.List("cboDft", "GroupBox2", "Range Of Freq.", bands);
  b.List("cboBaud", "GroupBox2", "Baud Rate", {" 512 bps", "1200 bps", "2400 bps"});
  b.Edit("edtFreq", "GroupBox2", "Freq.", 7, 0, "00Hz");
  b.List("cboPolarity", "GroupBox2", "Polarity", {"Normal", "Invert"});
  b.Add("Label92", ControlKind::Label, "GroupBox2", "Bandwidth");
  b.List("cboBandWidth", "GroupBox2", "Bandwidth", {"WB", "NB"});
}

void AddCapcodeGroup(Builder& b) {
  b.Add("GroupBox3", ControlKind::Group, "grpNormal", "Capcode(Decimal Address)");
  // Each of the six capcodes gets a box and an ON check (both tagged c), four function-type lists
  // and a switch-time box. Box, check and list names count from 1; switch-time boxes count from 0.
  for (int c = 0; c < 6; ++c) {
    b.Edit(Format("Edit%d", c + 1), "GroupBox3", Format("Capcode #%d", c + 1), 7, c);
    b.Check(Format("CheckBox%d", c + 1), "GroupBox3", "ON", c);
    for (int f = 0; f < 4; ++f) {
      // s numbers the slots across all capcodes: capcode index 1 with bit C (f = 2) gives s = 6,
      // named cboFun7 and captioned Fun Bit: C.
      const int s = 4 * c + f;
      b.List(Format("cboFun%d", s + 1), "GroupBox3", Format("Fun Bit: %c", 'A' + f),
             {"STD Num", "PRC Num", "Alpha", "Binary"}, s);
    }
    b.Edit(Format("edtSWTM%d", c), "GroupBox3", "Switch TM:", 7, c);
  }
}

void AddFeaturesGroup(Builder& b) {
  b.Add("grpSerial", ControlKind::Group, "grpNormal", "Features");
  // Tags 0 and 1 tell edtSLCExit and ShowStored which byte field a box holds. The two password
  // boxes are told apart the same way, with the read password as tag 1.
  b.Edit("edtSLC", "grpSerial", "Sequential Lock", 3, 0, "Sec");
  b.Edit("edtORC", "grpSerial", "Out Of Range Time Out", 3, 1, "Min");
  b.Edit("edtReadPass", "grpSerial", "Read Password", 10, 1);
  // Only this password box has password set; the read password box does not.
  b.Edit("edtPassword", "grpSerial", "Air Prm. PW", 10, 0).password = true;
  b.Add("panLang", ControlKind::Panel, "grpSerial", "");
  b.List("cboLng", "panLang", "Language",
         {"English", "Russian", "Danish/Norwegian", "French", "German", "Italian", "Portuguese",
          "Spanish", "Swedish/Finnish", "Swiss", "United Kingdom"});
}

void AddOutputFeatures(Builder& b) {
  b.Add("GroupBox7", ControlKind::Group, "grpNormal", "Output Features");
  b.Check("chkCtl0", "GroupBox7", "Fun. Cmd. Checksum", 0);
  b.Check("chkCtl1", "GroupBox7", "Fun. Cmd. Enable", 1);
  b.Edit("Edit9", "GroupBox7", "Fun. Cmd. Password 1", 10);
  b.Edit("Edit10", "GroupBox7", "Fun. Cmd. Password 2", 10);
  b.Check("chkPower", "GroupBox7", "Power Up Output ");
  for (int n = 0; n < 9; ++n)
    b.Check(Format("chkOutput%d", n), "GroupBox7", Format("%d", n + 1), n);
  b.List("cboScaler", "GroupBox7", "Pre-Scaler of Period",
         {"0.1 sec", "1 sec", "5 sec", "10 sec", "20 sec", "25 sec"});
  b.Add("lblScaler", ControlKind::Label, "GroupBox7", "");
  for (int n = 0; n < 9; ++n)
    b.Edit(Format("edtPlsPer%d", n), "GroupBox7", Format("Output %d Period", n + 1), 4, n, "S");
  b.Check("chkROE", "GroupBox7", "Power && Receiving Output Enable").hint =
      "If \"Power & Receiving Output\" is enabled then Output 7 will be unavailable";
  b.Check("chkORC", "GroupBox7", "Out Of Range Output Enable").hint =
      "If \"Out Of Range Output\" is enabled then Output 8 will be unavailable";
}

void AddSerialOutputPane(Builder& b) {
  // The switch sits in GroupBox1, outside grpPara, so disabling grpPara's tree through
  // chkCtl0Click never disables the switch that turns it back on.
  b.Check("chkCtl5", "GroupBox1", "Serial Output ON", 5);
  b.Add("grpPara", ControlKind::Group, "GroupBox1", "Parameters");
  b.Edit("edtMDly", "grpPara", "Msg Time Out Delay", 5, 0, "Sec");
  b.Check("chkCtl2", "grpPara", "Fun. Cmd. Output Filter Disable", 2);
  b.Check("chkCtl3", "grpPara", "Insert CR Before Detected LF", 3);
  b.Check("chkCtl4", "grpPara", "Insert LF After Detected CR", 4);
  b.Check("chkFunPass", "grpPara", "FC as a Password");
  b.Check("CheckBox8", "grpPara", "Serial O/P Tarvex LED");
  b.Edit("Edit7", "grpPara", "End_Code(HEX)", 2);
  b.Check("CheckBox9", "grpPara", "RTS Enable");
  // Panel2 holds the UART line settings that CheckBox8Click hides. The stop-bits and data-bits
  // lists carry tags 1 and 2, which ComboBox3Click uses to tell them apart.
  b.Add("Panel2", ControlKind::Panel, "grpPara", "");
  b.List("ComboBox5", "Panel2", "UART Baud", {"2400", "4800", "9600", "19200", "38400"});
  b.List("ComboBox4", "Panel2", "Data Bits", {"7", "8"}, 2);
  b.List("ComboBox2", "Panel2", "Parity", {"none", "odd", "even"});
  b.List("ComboBox3", "Panel2", "Stop Bits", {"1", "2"}, 1);
  // The capcode selector picks which capcode's function-bit texts the four groups below show.
  b.List("ComboBox1", "GroupBox1", "Select Capcode:", Numbered("Capcode #", 1, 6));
  for (int f = 0; f < 4; ++f) {
    const std::string group = Format("grpFun%c", 'A' + f);
    b.Add(group, ControlKind::Group, "GroupBox1", Format("Function Bit %c", 'A' + f), f);
    const std::pair<const char*, const char*> boxes[] = {{"edtHeader", "Header Chars."},
                                                         {"edtTrailer", "Trailer Chars."},
                                                         {"edtTimeout", "Timeout Chars."}};
    for (const auto& [box, caption] : boxes) {
      // Header, trailer and timeout boxes are masked boxes of 89 characters, which MaskedFields
      // turns into 30 two-character fields.
      Control& c = b.Add(Format("%s%d", box, f), ControlKind::MaskEdit, group, caption, f);
      c.max_length = 89;
    }
    b.Check(Format("chkOpCmd%d", f), group, "Int. Fun. Cmd.", f);
    // The FC box holds 11 characters, which is four fields.
    b.Add(Format("edtFC%d", f), ControlKind::MaskEdit, group, "FC", f).max_length = 11;
  }
}

void AddAesPane(Builder& b) {
  b.Check("chkAESEN", "groupAES", "AES - Active (enable/disable)");
  b.Check("chkOTAEN", "groupAES", "OTA - Active (enable/disable)");
  for (int k = 0; k < 16; ++k)
    b.Edit(Format("edtAESKey%d", k), "groupAES", Format("Key %d", k + 1), 16, k);
  // Disable comes first, so index 0 disables and index k selects Key k. Refresh shows any stored
  // choice above 16 as 0.
  std::vector<std::string> keys = Numbered("Key ", 1, 16);
  keys.insert(keys.begin(), "Disable");
  // There are 24 selectors, four per capcode: s = 5 is captioned Capcode #2 B.
  for (int s = 0; s < 24; ++s)
    b.List(Format("cboAESKey%d", s), "groupAES", Format("Capcode #%d %c", s / 4 + 1, 'A' + s % 4),
           keys, s);
}

}  // namespace

std::vector<Control> DesignedMainWindowControls() {
  Builder b;
  AddMenu(b);
  // Tabs, the panes the groups hang from, and then the group helpers are added in
  // parent-before-child order.
  b.Add("stcCode", ControlKind::Tab, "", "Capcode && Freq && Features");
  b.Add("stcFeatures", ControlKind::Tab, "", "Serial Output Features");
  b.Add("stcAES", ControlKind::Tab, "", "AES Encryption");
  b.Add("grpNormal", ControlKind::Pane, "", "");
  b.Add("GroupBox1", ControlKind::Pane, "", "Serial Output Settings");
  b.Add("groupAES", ControlKind::Pane, "", "AES Encryption");
  AddFrequencyGroup(b);
  AddCapcodeGroup(b);
  AddFeaturesGroup(b);
  AddOutputFeatures(b);
  AddSerialOutputPane(b);
  AddAesPane(b);
  b.Add("Panel3", ControlKind::Panel, "", "");
  // These are the frequency read-out labels that ShowFrequency fills.
  for (const char* name : {"PLLR", "PLLN", "MULT", "CHANNEL"})
    b.Add(Format("lbl%s", name), ControlKind::Label, "Panel3", Format("%s:", name));
  b.Check("CheckBox7", "", "Test Mode");
  b.Edit("edtNull", "", "", 0);
  b.Add("StatusBar1", ControlKind::StatusBar, "", "");
  b.Add("PB1", ControlKind::Label, "StatusBar1", "");
  std::vector<Control> controls = b.Take();
  // Hints are added only once the whole list exists.
  AddInputHints(controls);
  return controls;
}

}  // namespace ledsign
