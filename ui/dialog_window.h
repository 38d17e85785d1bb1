#pragma once

#include <QDialog>

namespace ui {

// What the three small dialogs share: a fixed frame with a close box and no
// minimise or maximise box, no taskbar button, the selection colour as
// background. Showing one returns at once; while it is open the dialog is
// application-modal, so the toolkit keeps the mouse and keyboard from the main
// window, which keeps its look. Escape closes none of them.
class DialogWindow : public QDialog {
    Q_OBJECT
  public:
    DialogWindow(const QString& name, const QString& title, QSize clientSize, QWidget* owner);

    // Show and activate.
    void open() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void centreOn(const QRect& area);
};

}  // namespace ui
