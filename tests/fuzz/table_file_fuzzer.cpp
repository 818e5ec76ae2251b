// Table files as Open reads them and the main window shows them. Whatever the bytes, Open either
// refuses the file with one message and keeps the image, or takes it and refreshes every control;
// a file it took saves and opens again to the same image and the same window, so the refresh
// neither loses nor invents anything.

#include <filesystem>
#include <fstream>
#include <string>

#include "form/main_form.h"
#include "fuzz/fuzz_support.h"
#include "support/hex.h"
#include "support/recording_prompter.h"

namespace {

using ledsign::MainForm;
using ledsign::testing::RecordingPrompter;

// One private folder for the whole run, removed at the end.
const std::string& WorkFolder() {
  static const ledsign::testing::TempDir folder;
  static const std::string path = folder.path().string();
  return path;
}

// The start the programs make: the window refreshed from the built-in image, no default.tbl.
struct Window {
  RecordingPrompter prompter;
  MainForm form{prompter, WorkFolder()};
  Window() {
    form.Refresh();
    form.StartWithoutTable();
  }
};

bool SameControls(const MainForm& a, const MainForm& b) {
  const auto& left = a.controls();
  const auto& right = b.controls();
  if (left.size() != right.size())
    return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    const auto& x = left[i];
    const auto& y = right[i];
    if (x.name != y.name || x.text != y.text || x.index != y.index || x.checked != y.checked ||
        x.enabled != y.enabled || x.visible != y.visible || x.items != y.items ||
        x.caption != y.caption) {
      std::fprintf(stderr, "control %s differs after save and open\n", x.name.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = WorkFolder() + "/input.tbl";
  const std::string saved = WorkFolder() + "/saved.tbl";
  std::filesystem::remove(saved);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FUZZ_CHECK(out.good());
  }

  Window window;
  const ledsign::ImageBytes before = window.form.image().Dump();
  const std::size_t shown = window.prompter.shown.size();
  if (!window.form.OpenFile(file)) {
    FUZZ_CHECK(window.prompter.shown.size() == shown + 1);
    FUZZ_CHECK(window.form.image().Dump() == before);
    return 0;
  }
  FUZZ_CHECK(size >= ledsign::layout::kImageSize);

  FUZZ_CHECK(window.form.SaveAs(saved));
  Window reopened;
  FUZZ_CHECK(reopened.form.OpenFile(saved));
  FUZZ_CHECK(reopened.form.image().Dump() == window.form.image().Dump());
  FUZZ_CHECK(SameControls(reopened.form, window.form));
  return 0;
}
