#pragma once
// The program's icon, drawn at run time: a moving-sign panel of LEDs.

#include <QIcon>

namespace ledsign {

QIcon AppIcon();

}  // namespace ledsign
