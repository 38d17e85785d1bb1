#pragma once

#include <QColor>
#include <QPalette>

#include "options/system_colour.h"

namespace ui {

// The colour to draw now for a desktop colour: looked up in the given palette
// (the desktop's), so it follows a change of colour scheme.
QColor colourOf(options::SystemColour colour, const QPalette& palette);

// Whether the palette is a dark scheme's: its window text lighter than its
// windows. A dark scheme's disabled colours fall toward its dark window, so
// what is greyed is drawn there with the light of its text instead.
bool isDarkScheme(const QPalette& palette);

}  // namespace ui
