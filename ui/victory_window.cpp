/*
 * Builds a congratulation dialog that is reused rather than closed: the OK button and the close
 * box both lead to dismiss, which hides and disables it. Each showing puts the focus back on OK.
 */
#include "victory_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include "dialog_labels.h"
#include "fonts.h"
#include "graphical_button.h"
#include "twips.h"

namespace ui {

VictoryWindow::VictoryWindow(QWidget* owner)
    : DialogWindow(QStringLiteral("Dialog"), QStringLiteral("Победа!!!"), QSize(px(6105), px(1365)),
                   owner) {
    // No icon of its own; without this it would show its owner's.
    setWindowIcon(QIcon());
    // Set before the label is made, because font() is passed to it below.
    setFont(dialogFont());

    QLabel* label = dialogLabel(QStringLiteral("Label1"),
                                QStringLiteral("Поздравляю! Вы добились желаемого результата!!!"),
                                engine::sys::tooltipBackground, font(), this);
    label->move(twipPoint(1140, 240));
    label->adjustSize();

    okButton_ = new GraphicalButton(QStringLiteral("OKButton"),
                                    GraphicalButton::CaptionPlace::Centre, this);
    okButton_->setText(QStringLiteral("OK"));
    okButton_->setBackColour(engine::sys::inactiveCaptionText);
    okButton_->setGeometry(twipRect(2520, 720, 1215, 375));
    okButton_->setFocusPolicy(Qt::StrongFocus);
    connect(okButton_, &GraphicalButton::clicked, this, &VictoryWindow::dismiss);

    // Done only at construction, so a later showing is not centred again by this class.
    centreOn(owner->screen()->availableGeometry());
}

// Hiding and showing don't undo the disabling: the dialog needs setEnabled(true) before OK can be
// clicked again.
void VictoryWindow::dismiss() {
    hide();
    setEnabled(false);
}

void VictoryWindow::closeEvent(QCloseEvent* event) {
    // An ignored close event stops Qt from closing the window, so dismiss alone decides what
    // happens.
    event->ignore();
    dismiss();
}

void VictoryWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();  // not a cancel: the dialog stays
        return;
    }
    DialogWindow::keyPressEvent(event);
}

void VictoryWindow::showEvent(QShowEvent* event) {
    DialogWindow::showEvent(event);
    // Qt gives no focus to a disabled widget, so the dialog must be enabled by this point.
    okButton_->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace ui
