#pragma once

#include <QPointer>
#include <QWidget>

namespace ui {

// What the three small dialogs share: a fixed frame with a close box and no
// minimise or maximise box, no taskbar button, the selection colour as
// background. Showing one returns at once; while it is open the main window
// takes no input and keeps its look: the dialog is application-modal, and the
// main window is disabled, so that a screen reader's actions, which reach its
// widgets directly, are refused too. Its widgets draw by their own flag only.
// To assistive technology a dialog is a dialog (the victory message an alert).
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

  private:
    // Where the keyboard focus was in the main window when the dialog opened.
    QPointer<QWidget> ownerFocus_;
};

}  // namespace ui
