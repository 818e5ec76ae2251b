#pragma once
// Every control of the main window as it is designed, before the start-up sequence hides, checks
// and fills anything: visible, covered and hidden ones alike, parents before their children.

#include <vector>

#include "form/control.h"

namespace ledsign {

std::vector<Control> DesignedMainWindowControls();

}  // namespace ledsign
