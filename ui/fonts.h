#pragma once

#include <QFont>

namespace ui {

// The faces the windows ask for by name, with Cyrillic-capable stand-ins
// registered for desktops that lack them; each name is resolved to a face the
// desktop has once, on first use.
void registerFontSubstitutes();

QFont moveNumberFont();  // the move numbers: a speck, never readable
QFont resetFont();       // "Сброс"
QFont windowFont();      // the contact address: the window's own, never the desktop's
QFont aboutFont();       // the About lines
QFont rulesFont();       // the rules text
QFont dialogFont();      // the victory dialog: its text and its button

}  // namespace ui
