#include "victory_dialog.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QPixmap>

#include "dialog_labels.h"
#include "fonts.h"
#include "graphical_button.h"
#include "monitor_work_area.h"
#include "twips.h"

namespace ui {

VictoryDialog::VictoryDialog(QWidget* owner)
    : DialogWindow(QStringLiteral("victoryDialog"), QStringLiteral("Победа!!!"),
                   QSize(px(6105), px(1365)), owner) {
    // It shows no icon. Without one of its own it would show its owner's, and
    // a window manager the program's icon (xfwm4) or its own (Openbox) for a
    // window without any: a wholly see-through icon is what shows nothing.
    QPixmap nothing(16, 16);
    nothing.fill(Qt::transparent);
    setWindowIcon(QIcon(nothing));
    setFont(dialogFont());

    QLabel* message = dialogLabel(QStringLiteral("message"),
                                  QStringLiteral("Поздравляю! Вы добились желаемого результата!!!"),
                                  options::SystemColour::TooltipBackground, font(), this);
    message->move(twipPoint(1140, 240));
    message->adjustSize();

    okButton_ =
        new GraphicalButton(QStringLiteral("ok"), GraphicalButton::CaptionPlace::Centre, this);
    okButton_->setText(QStringLiteral("OK"));
    okButton_->keepCaptionLegible();
    okButton_->setBackColour(options::SystemColour::InactiveCaptionText);
    okButton_->setGeometry(twipRect(2520, 720, 1215, 375));
    okButton_->setFocusPolicy(Qt::StrongFocus);
    connect(okButton_, &GraphicalButton::clicked, this, &QWidget::hide);

    centreOn(workAreaOfMonitorUnder(owner));
}

// OK and the close box only hide it. QDialog's accept and reject would close
// it, and Qt (6.4 to 6.11) then destroys its native window, to make another
// at the next showing: the soak measured 0.22 KiB of heap kept a tour that way
// on Qt 6.4, 0.30 on 6.8 and 0.28 on 6.11, against 0.01 when it is hidden.
// heaptrack placed a part in the connection that follows the focus of the
// active window, which Qt does not drop when it destroys that window.
void VictoryDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    hide();
}

void VictoryDialog::showEvent(QShowEvent* event) {
    DialogWindow::showEvent(event);
    okButton_->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace ui
