#pragma once

#include <QPalette>
#include <QPixmap>

class QStyle;

namespace ui {

// The light grey that buttons treat as see-through in their pictures.
inline constexpr QRgb keyColour = qRgb(192, 192, 192);

// A picture as a button face shows it over its back colour: the key colour
// cut out, and greyed in the desktop's disabled style when the button is
// disabled, standing apart from the full-coloured picture in any scheme. Made
// once per picture and look and kept in the toolkit's pixmap cache.
QPixmap buttonPixmap(const QPixmap& source, bool enabled, const QStyle& style,
                     const QPalette& palette, const QColor& backColour);

}  // namespace ui
