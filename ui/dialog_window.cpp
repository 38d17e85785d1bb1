/*
 * Gives dialogs a fixed size, application-wide modality and a background filled from the palette
 * at each paint. open() only shows and activates, so the modality set in the constructor stays in
 * force.
 */
#include "dialog_window.h"

#include <QKeyEvent>
#include <QPainter>

#include "system_colours.h"

namespace ui {
DialogWindow::DialogWindow(const QString& name, const QString& title, QSize clientSize,
                           QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(name);
    setWindowTitle(title);
    setFixedSize(clientSize);
    setWindowModality(Qt::ApplicationModal);
    // Closing a dialog must not count as closing the last window, which would end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
}

// QDialog::open() would make it window-modal; these block the whole game.
void DialogWindow::open() {
    show();
    raise();
    activateWindow();
}

// QDialog closes on Escape; these dialogs do not.
void DialogWindow::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogWindow::centreOn(const QRect& area) {
    // With the centre at (960, 540), a 300 by 200 dialog moves to (810, 440).
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void DialogWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colourOf(options::SystemColour::Highlight, palette()));
}

}  // namespace ui
