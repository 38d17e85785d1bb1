#include "victory_dialog.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QScreen>

#include "dialog_labels.h"
#include "fonts.h"
#include "graphical_button.h"
#include "twips.h"

namespace ui {

VictoryDialog::VictoryDialog(QWidget* owner)
    : DialogWindow(QStringLiteral("victoryDialog"), QStringLiteral("Победа!!!"),
                   QSize(px(6105), px(1365)), owner) {
    // No icon of its own; without this it would show its owner's.
    setWindowIcon(QIcon());
    setFont(dialogFont());

    QLabel* message = dialogLabel(QStringLiteral("message"),
                                  QStringLiteral("Поздравляю! Вы добились желаемого результата!!!"),
                                  options::SystemColour::TooltipBackground, font(), this);
    message->move(twipPoint(1140, 240));
    message->adjustSize();

    okButton_ =
        new GraphicalButton(QStringLiteral("ok"), GraphicalButton::CaptionPlace::Centre, this);
    okButton_->setText(QStringLiteral("OK"));
    okButton_->setBackColour(options::SystemColour::InactiveCaptionText);
    okButton_->setGeometry(twipRect(2520, 720, 1215, 375));
    okButton_->setFocusPolicy(Qt::StrongFocus);
    connect(okButton_, &GraphicalButton::clicked, this, &QDialog::accept);

    centreOn(owner->screen()->availableGeometry());
}

// The close box hides it as Cancel would, and it is kept.
void VictoryDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}

void VictoryDialog::showEvent(QShowEvent* event) {
    DialogWindow::showEvent(event);
    okButton_->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace ui
