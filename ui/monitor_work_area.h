#pragma once

#include <QRect>

class QWidget;

namespace ui {

// The work area (the desktop's panels left out) of the monitor the player
// works on, where a window manager puts a new window: the one under the
// pointer, else the primary one.
QRect playersWorkArea();

// The work area of the monitor that holds the middle of a window.
QRect workAreaOfMonitorUnder(const QWidget* window);

}  // namespace ui
