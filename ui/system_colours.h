#pragma once

#include <QColor>
#include <QPalette>

#include "engine/colour.h"

namespace ui {

// The colour to draw now for a colour value: system colours are looked up in
// the given palette (the desktop's), plain ones are 0x00BBGGRR.
QColor toQColor(engine::Colour colour, const QPalette& palette);

}  // namespace ui
