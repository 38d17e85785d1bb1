#pragma once

#include <QIcon>
#include <QPixmap>

#include "engine/picture.h"

namespace ui {

// Every picture the windows draw: the squares' pictures and the window's own.
enum class Artwork { None, WoodBoard, SolidKnight, HollowKnight, Cross, NightSea, ResetFace };

// The artwork a square shows for a picture of the tour.
Artwork artworkFor(engine::Picture picture);

// Turns artwork into pixels. Each picture is decoded on first use and kept in
// the toolkit's pixmap cache, so every square showing the same picture draws
// the same pixmap. On a
// screen with a device pixel ratio above 1 the double-size drawing is used
// (device pixel ratio 2), so the pixmap's device-independent size is the
// picture's size either way. Artwork::None gives a null pixmap. Needs a
// QGuiApplication.
QPixmap pixmapFor(Artwork artwork);

// Lets the memory that holds a picture's pixels go once they are drawn. The
// pictures at their own size live in the program's file: their pages are
// dropped from the process and read back from the file when the picture is
// next drawn. A window keeps what it drew, so the night sea, a megabyte that
// is drawn once, is read again only when the window is drawn anew.
void releasePicturePages(Artwork artwork);

// The icon the windows carry: Saturn on a black tile at 48, 32 and 16 pixels.
// A window hands every size of its icon to the window system when it is first
// shown, so larger drawings would delay the first frame for nothing: launchers
// and docks take those from the installed icon theme, which the window names
// through its desktop file.
QIcon programIcon();

}  // namespace ui
