#pragma once

#include <QWidget>

namespace ui {

// What the three small dialogs share: a fixed frame with a close box and no
// minimise or maximise box, no taskbar button, the selection colour as
// background. Showing one returns at once; while it is open the main window
// takes no input (it is application-modal) and keeps its look.
class DialogWindow : public QWidget {
    Q_OBJECT
  public:
    DialogWindow(const QString& name, const QString& title, QSize clientSize, QWidget* owner);

    // Enable, show and activate.
    void open();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void centreOn(const QRect& area);
};

}  // namespace ui
