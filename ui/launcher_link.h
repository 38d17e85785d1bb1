#pragma once

class QWidget;

namespace ui {

// Keeps KWin from finding the program's launcher for this X11 window, and so
// from drawing the launcher's icon in its title bar in place of the window's
// own. KWin finds the launcher by the name the toolkit writes on each window
// (Qt 6.8 and later: _KDE_NET_WM_DESKTOP_FILE, _GTK_APPLICATION_ID), which is
// taken back; where there is none, KWin 6.7 looks for a launcher whose
// StartupWMClass is the window's WM_CLASS instance, which becomes the
// window's object name (its class stays the program's). Makes the native
// window if it has none yet; must be called before the window is first shown.
// Nothing elsewhere than on X11.
void unlinkFromLauncher(QWidget* window);

}  // namespace ui
