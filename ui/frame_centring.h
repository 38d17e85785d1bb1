#pragma once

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

}  // namespace ui
