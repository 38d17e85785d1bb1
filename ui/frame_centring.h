#pragma once

class QWidget;

namespace ui {

// Centres the shown window, frame and all, on its screen as soon as it is
// first exposed, and again when the window manager first names its frame
// (_NET_FRAME_EXTENTS), which KWin does only after that: only then is it known
// how thick the frame is. Before that the window stands centred by its client
// area, a few pixels off. X11 only: a Wayland compositor places windows
// itself, and elsewhere there is no frame.
void centreFrameOnceExposed(QWidget* window);

}  // namespace ui
