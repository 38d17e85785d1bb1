#pragma once

#include <QColor>
#include <QPalette>

#include "options/system_colour.h"

namespace ui {

// The colour to draw now for a desktop colour: looked up in the given palette
// (the desktop's), so it follows a change of colour scheme.
QColor colourOf(options::SystemColour colour, const QPalette& palette);

}  // namespace ui
