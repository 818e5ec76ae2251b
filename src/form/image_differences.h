#pragma once
// The fields in which two configuration images differ, named and shown as the main window shows
// them: the band and the frequency decoded with the given firmware generation, the capcodes with
// their "ON" boxes, message types and switch times, the features, the serial output with each
// capcode's function-bit texts, and the hidden panes. Passwords and keys are masked. Bytes that
// no control shows are listed by offset when nothing shown tells the images apart.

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

}  // namespace ledsign
