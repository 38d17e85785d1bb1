#pragma once

#include <QObject>

class QMainWindow;
class QMenuBar;

namespace ui {

// Alt, pressed and released alone, and F10 select the first menu of the menu
// bar, or leave the menu bar, once for each key the window receives.
//
// Qt's own Alt handling (Qt 6.4 to 6.8, qmenubar.cpp) watches every copy of
// a key the application sees. While a screen reader listens to the keys, the
// toolkit's bridge (qspiapplicationadaptor.cpp) holds each key until the
// reader answers and then hands the window a copy: the menu bar saw both the
// key the bridge held and its copy, and when the reader answered after the
// real release (Orca 43, 20 to 75 ms while it speaks) it opened the menus at
// the release and closed them at the copy's release. Here only what reaches
// the window counts, whichever of the two copies that is.
class MenuBarKeys : public QObject {
  public:
    explicit MenuBarKeys(QMainWindow* window);
    ~MenuBarKeys() override;

    // Selects the first menu, or leaves the menu bar if it has the keyboard.
    void toggle();

  private:
    class Filter;

    bool windowEvent(QObject* window, QEvent* event);
    bool applicationEvent(QObject* receiver, QEvent* event);
    bool passedToTheMenus(QObject* receiver, QEvent* event);

    QMainWindow* window_;
    QMenuBar* menuBar_;
    bool aloneSoFar_ = false;  // an Alt press reached the window, and nothing since
    bool toggling_ = false;
    Filter* windowKeys_;
    Filter* appKeys_;
};

}  // namespace ui
