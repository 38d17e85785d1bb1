#pragma once

#include <QIcon>
#include <QPixmap>

#include "engine/picture.h"

namespace ui {

// Where every picture the windows draw is turned into pixels. Each is decoded
// on first use and kept in the toolkit's pixmap cache, so every square showing
// the same picture draws the same pixmap. On a screen with a device pixel
// ratio above 1 the double-size drawing is used (device pixel ratio 2), so the
// pixmap's device-independent size is the picture's size either way. Needs a
// QGuiApplication.

// A square's picture; Picture::None gives a null pixmap.
QPixmap pixmapFor(engine::Picture picture);

// The main window's background and the face of its Reset button.
QPixmap nightSeaPixmap();
QPixmap resetFacePixmap();

// Lets the memory that holds the night sea's pixels go once they are drawn.
// The pictures at their own size live in the program's file: their pages are
// dropped from the process and read back from the file when the picture is
// next drawn. A window keeps what it drew, so the sea, a megabyte drawn once,
// is read again only when the window is drawn anew. Measured: 1.0 MiB less
// resident at the first frame on Qt 6.4 and on Qt 6.8 (bench/README.md).
void releaseNightSeaPages();

// The icon the windows carry: Saturn on a black tile at 48, 32 and 16 pixels.
// A window hands every size of its icon to the window system when it is first
// shown, so larger drawings would delay the first frame for nothing: launchers
// and docks take those from the installed icon theme, which the window names
// through its desktop file. The icon carries the name of the installed one,
// the desktop file's (set before the first window).
QIcon programIcon();

}  // namespace ui
