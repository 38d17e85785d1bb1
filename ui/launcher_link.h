#pragma once

class QWidget;

namespace ui {

// Takes back the launcher's name that the toolkit writes on each of its X11
// windows (Qt 6.8 and later: _KDE_NET_WM_DESKTOP_FILE, _GTK_APPLICATION_ID).
// A window manager that finds the launcher by it (KWin) draws the launcher's
// icon in the window's title bar, in place of the window's own. Makes the
// native window if it has none yet; must be called before the window is first
// shown. Nothing elsewhere than on X11.
void unlinkFromLauncher(QWidget* window);

}  // namespace ui
