#pragma once

#include <QIcon>
#include <QPixmap>

#include "engine/picture.h"

namespace ui {

// Turns a picture value into pixels. Each picture is decoded from the
// program's built-in resources on first use and then shared, so every square
// holding the same picture draws the same pixmap. On a screen with a device
// pixel ratio above 1 the double-size drawing is used (device pixel ratio 2),
// so the pixmap's device-independent size is the picture's size either way.
// Picture::None gives a null pixmap. Needs a QGuiApplication.
const QPixmap& pixmapFor(engine::Picture picture);

// The program icon: Saturn on a black tile, 16 to 256 pixels.
QIcon programIcon();

// The icon the windows carry: the program icon at 48, 32 and 16 pixels only.
// A window hands every size of its icon to the window system when it is first
// shown, so the larger drawings would delay the first frame for nothing:
// launchers and docks take those from the installed icon theme, which the
// window names through its desktop file.
QIcon smallProgramIcon();

}  // namespace ui
