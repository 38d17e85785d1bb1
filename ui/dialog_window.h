#pragma once

#include <QWidget>

namespace ui {

// What the three small dialogs share: a fixed frame with a close box and no
// minimise or maximise box, no taskbar button, the selection colour as
// background. Showing one returns at once; while it is open the dialog is
// application-modal, so the toolkit keeps the mouse and keyboard from the main
// window, which keeps its look. To assistive technology a dialog is a dialog
// (the victory message an alert).
class DialogWindow : public QWidget {
    Q_OBJECT
  public:
    DialogWindow(const QString& name, const QString& title, QSize clientSize, QWidget* owner);

    // Enable, show and activate.
    void open();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void centreOn(const QRect& area);
};

}  // namespace ui
