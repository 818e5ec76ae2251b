/*
 * Compares two configuration images by building a headless main window for each and comparing what
 * their controls show. It then compares each capcode's function-bit texts unpacked from the
 * images. Only when neither step finds a difference does it list runs of raw bytes before the
 * checksum. Secret fields become asterisks of the same length, so a change in length still shows.
 * ModuleDifferences lays the bytes read from a module over a copy of the image and compares the
 * two.
 */
#include "form/image_differences.h"

#include <algorithm>

#include "common/text.h"
#include "form/main_form.h"
#include "image/profile.h"

namespace ledsign {
namespace {

using namespace layout;

// The refresh of a headless window says nothing to anyone.
class SilentPrompter : public Prompter {
 public:
  // Shows nothing, declines each question and cancels save prompts, so nothing a refresh asks
  // reaches a user.
  void Show(const Message&) override {}
  bool Ask(const Message&) override { return false; }
  SaveChoice AskSaveChanges(const Message&) override { return SaveChoice::Cancel; }
  std::optional<std::string> Input(const std::string&, const std::string&, const std::string&,
                                   bool) override {
    return std::nullopt;
  }
};

// A window that shows `image` as a refresh shows it.
class ShownImage {
 public:
  // The firmware generation is set before Refresh so the band and frequency are decoded for it.
  ShownImage(const ConfigImage& image, bool new_firmware) : form_(prompter_, "") {
    form_.SetNewFirmware(new_firmware);
    form_.image() = image;
    form_.Refresh();
  }
  const MainForm& form() const { return form_; }

 private:
  // Declared before form_, so it is built first and exists when form_ takes it.
  SilentPrompter prompter_;
  MainForm form_;
};

bool Secret(const std::string& name) {
  return name == "edtPassword" || name == "edtReadPass" || name == "Edit9" || name == "Edit10" ||
         name.starts_with("edtAESKey");
}

std::string Masked(const std::string& text) {
  return std::string(text.size(), '*');
}

// What the control shows: an edit's text, a list's item, a check box's state.
std::string Shown(const Control& c) {
  switch (c.kind) {
    case ControlKind::ComboBox:
      // An index outside the items, such as -1 for none, shows as empty.
      return c.index >= 0 && c.index < static_cast<int>(c.items.size())
                 ? c.items[static_cast<std::size_t>(c.index)]
                 : "";
    case ControlKind::CheckBox:
      return c.checked ? "checked" : "unchecked";
    default:
      return Secret(c.name) ? Masked(c.text) : c.text;
  }
}

// Strips trailing colons and spaces: "Freq.: " gives "Freq.".
std::string WithoutColon(std::string caption) {
  while (!caption.empty() && (caption.back() == ':' || caption.back() == ' '))
    caption.pop_back();
  return caption;
}

// The name a technician knows the control by: its caption, with the capcode, output or key it
// belongs to where the caption alone repeats.
std::string FieldName(const Control& c) {
  const std::string caption = WithoutColon(ShownCaption(c.caption));
  // In GroupBox3 the Edit boxes keep their bare caption and the other boxes get their capcode in
  // front. Function-type lists are tagged per function bit, so their tag is divided by
  // kFunctionBits to get the capcode. The other boxes' tags are the capcode index itself, shown
  // one-based.
  if (c.parent == "GroupBox3" && !c.name.starts_with("Edit")) {
    const int capcode = c.name.starts_with("cboFun") ? c.tag / kFunctionBits : c.tag;
    return Format("Capcode #%d %s", capcode + 1, caption.c_str());
  }
  if (c.name.starts_with("chkOutput"))
    return "Power Up Output " + caption;
  if (c.name.starts_with("edtAESKey"))
    return "AES " + caption;
  if (c.name.starts_with("cboAESKey"))
    return "AES Key of " + caption;
  return caption;
}

// Controls that hold no image field of their own: the input sink, the profile selector (the
// profiles are compared one by one below) and the function-bit boxes of the selected profile.
bool Compared(const Control& c) {
  if (c.name == kInputSink || c.name == "ComboBox1" || c.parent.starts_with("grpFun"))
    return false;
  return IsInputKind(c.kind) || c.name == "lblCHANNEL";  // the spacing the frequency words give
}

void AddIfDifferent(std::vector<FieldDifference>& out, std::string field, std::string a,
                    std::string b) {
  if (a != b)
    out.push_back({std::move(field), std::move(a), std::move(b)});
}

void CompareProfiles(const ConfigImage& a, const ConfigImage& b,
                     std::vector<FieldDifference>& out) {
  // Each capcode's profile is compared here because the window shows only the one ComboBox1
  // selects.
  for (int c = 0; c < kCapcodes; ++c) {
    const ProfileTexts ta = UnpackProfile(a, c);
    const ProfileTexts tb = UnpackProfile(b, c);
    for (int f = 0; f < kFunctionBits; ++f) {
      const std::string group = Format("Capcode #%d Function Bit %c ", c + 1, 'A' + f);
      const FunctionBitTexts& x = ta[static_cast<std::size_t>(f)];
      const FunctionBitTexts& y = tb[static_cast<std::size_t>(f)];
      AddIfDifferent(out, group + "Header Chars.", x.header, y.header);
      AddIfDifferent(out, group + "Trailer Chars.", x.trailer, y.trailer);
      AddIfDifferent(out, group + "Timeout Chars.", x.timeout, y.timeout);
      AddIfDifferent(out, group + "Int. Fun. Cmd.", x.int_fun_cmd ? "checked" : "unchecked",
                     y.int_fun_cmd ? "checked" : "unchecked");
      AddIfDifferent(out, group + "FC", x.fc, y.fc);
    }
  }
}

// Bytes from `from` up to but not including `to`, separated by spaces, e.g. "0A FF".
std::string HexBytes(const ImageBytes& bytes, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i)
    text += Format(i == from ? "%02X" : " %02X", bytes[i]);
  return text;
}

// Runs of differing bytes before the checksum, for images that no control tells apart.
void CompareUnshownBytes(const ConfigImage& a, const ConfigImage& b,
                         std::vector<FieldDifference>& out) {
  const ImageBytes& x = a.Dump();
  const ImageBytes& y = b.Dump();
  // A run grows while the bytes keep differing: differences at 10, 11 and 12 give one entry "Bytes
  // 10-12", and a lone one at 20 gives "Byte 20". Comparison stops before kChecksum.
  for (std::size_t i = 0; i < kChecksum;) {
    if (x[i] == y[i]) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < kChecksum && x[end] != y[end])
      ++end;
    const std::string field =
        end - i == 1 ? Format("Byte %zu", i) : Format("Bytes %zu-%zu", i, end - 1);
    out.push_back({field, HexBytes(x, i, end), HexBytes(y, i, end)});
    i = end;
  }
}

}  // namespace

std::vector<FieldDifference> ImageDifferences(const ConfigImage& a, const ConfigImage& b,
                                              bool new_firmware) {
  std::vector<FieldDifference> out;
  // Both windows are built with the same firmware generation, and the controls of the second are
  // looked up by the names of the first.
  const ShownImage shown_a(a, new_firmware);
  const ShownImage shown_b(b, new_firmware);
  for (const Control& c : shown_a.form().controls()) {
    if (Compared(c))
      AddIfDifferent(out, FieldName(c), Shown(c), Shown(shown_b.form().control(c.name)));
  }
  CompareProfiles(a, b, out);
  // Raw bytes are listed only when no named field differs, so a shown difference is not repeated
  // as bytes.
  if (out.empty())
    CompareUnshownBytes(a, b, out);
  return out;
}

std::vector<FieldDifference> ModuleDifferences(const ConfigImage& image,
                                               std::span<const std::uint8_t> module_bytes,
                                               bool new_firmware) {
  ImageBytes bytes = image.Dump();
  // Module bytes overwrite the image's leading bytes, at most the image's size, and any bytes not
  // read keep the image's values. Load then turns the result into a second image to compare.
  std::copy_n(module_bytes.begin(), std::min(module_bytes.size(), bytes.size()), bytes.begin());
  ConfigImage module;
  module.Load(bytes);
  return ImageDifferences(image, module, new_firmware);
}

std::string DifferenceLines(const std::vector<FieldDifference>& differences,
                            const std::string& a_where, const std::string& b_where) {
  std::string lines;
  for (const FieldDifference& d : differences) {
    // A newline goes only between entries, so the text has no trailing newline.
    if (!lines.empty())
      lines += '\n';
    lines += d.field + ": \"" + d.a + "\" " + a_where + ", \"" + d.b + "\" " + b_where;
  }
  return lines;
}

}  // namespace ledsign
