#pragma once
// Help the main window gives in place: what each input takes and in which unit (its tooltip), and
// the frequency box's value read in MHz. Kept beside the controls so that the command-line tool
// can tell the same.

#include <string>
#include <string_view>
#include <vector>

#include "form/control.h"

namespace ledsign {

// What the input `name` takes, with its unit and range; empty for a control that takes nothing.
std::string InputHint(std::string_view name);

// Gives every input of `controls` its hint, unless it has one of its own already.
void AddInputHints(std::vector<Control>& controls);

// The frequency box's text (units of 100 Hz) in MHz with four decimals ("462.0000 MHz"); "—" for
// a text that is no whole number of digits.
std::string FrequencyInMegahertz(std::string_view text);

}  // namespace ledsign
