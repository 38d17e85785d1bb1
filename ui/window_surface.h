#pragma once

#include <QWidget>

namespace ui {

// The main window's client area: the desktop colour, and the night sea at its
// natural size from the top-left corner, never stretched.
class WindowSurface : public QWidget {
    Q_OBJECT
  public:
    explicit WindowSurface(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ui
