#pragma once

#include <QLabel>
#include <QWidget>

#include "engine/colour.h"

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

// An opaque rectangle in a system colour, like the dark frame behind the board.
class SolidRectangle : public QWidget {
    Q_OBJECT
  public:
    SolidRectangle(const QString& name, engine::Colour colour, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    engine::Colour colour_;
};

// The contact address: plain text over the background, clickable.
class ContactLabel : public QLabel {
    Q_OBJECT
  public:
    ContactLabel(const QString& address, QWidget* parent);

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace ui
