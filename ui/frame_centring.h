#pragma once

class QWidget;

namespace ui {

// Centres the shown window, frame and all, on its screen as soon as it is
// first exposed: only then does a desktop's window manager tell how thick its
// frame is. Before that the window stands centred by its client area, a few
// pixels off. Nothing to do where the compositor places windows (Wayland) or
// where there is no frame.
void centreFrameOnceExposed(QWidget* window);

}  // namespace ui
