#pragma once

#include <QLabel>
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
