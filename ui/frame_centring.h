#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

// Shows the window centred in the work area of the monitor the player works
// on, and centres it again, frame and all, as soon as it is first exposed,
// and again when the window manager first names its frame
// (_NET_FRAME_EXTENTS), which KWin does only after that: only then is it known
// how thick the frame is. Before that the window stands centred by its client
// area, a few pixels off. The frame is centred on X11 only: a Wayland
// compositor places windows itself, and elsewhere there is no frame.
void showFrameCentred(QWidget* window);

// Where a frame of that size stands centred in the area. Where it is wider or
// taller than the area, its left edge or its title bar lies on the area's
// edge instead, so that the player can still reach the close box and the
// window menu.
QPoint frameCentredIn(const QRect& area, QSize frame);

}  // namespace ui
