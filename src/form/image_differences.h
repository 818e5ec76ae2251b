#pragma once
// The fields in which two configuration images differ, named and shown as the main window shows
// them: the band and the frequency decoded with the given firmware generation, the capcodes with
// their "ON" boxes, message types and switch times, the features, the serial output with each
// capcode's function-bit texts, and the hidden panes. Passwords and keys are masked. Bytes that
// no control shows are listed by offset when nothing shown tells the images apart.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/config_image.h"

namespace ledsign {

struct FieldDifference {
  std::string field;  // e.g. "Capcode #2", "Capcode #2 ON", "Freq.", "Read Password"
  std::string a;      // the value shown for the first image
  std::string b;      // the value shown for the second image

  friend bool operator==(const FieldDifference&, const FieldDifference&) = default;
};

// In window order; empty when the window would show both images alike and bytes 0 to 4093 agree
// (the checksum bytes follow from the rest and are not compared).
std::vector<FieldDifference> ImageDifferences(const ConfigImage& a, const ConfigImage& b,
                                              bool new_firmware);

// The fields in which a module differs from `image`, given the module's leading bytes as Verify
// reads them (bytes 0 to 4093): the image's own bytes stand in for those not read.
std::vector<FieldDifference> ModuleDifferences(const ConfigImage& image,
                                               std::span<const std::uint8_t> module_bytes,
                                               bool new_firmware);

// One line per difference, for a person: `Capcode #1: "1234" in the window, "2000" in b.tbl`
// with `a_where` = "in the window" and `b_where` = "in b.tbl"; lines are joined by "\n".
std::string DifferenceLines(const std::vector<FieldDifference>& differences,
                            const std::string& a_where, const std::string& b_where);

}  // namespace ledsign
