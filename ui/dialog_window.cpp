#include "dialog_window.h"

#include <QPainter>

#include "system_colours.h"

namespace ui {

DialogWindow::DialogWindow(const QString& name, const QString& title, QSize clientSize,
                           QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(name);
    setWindowTitle(title);
    setFixedSize(clientSize);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_QuitOnClose, false);
    setEnabled(false);  // a dialog is enabled only while it is shown
}

void DialogWindow::open() {
    setEnabled(true);
    show();
    raise();
    activateWindow();
}

void DialogWindow::centreOn(const QRect& area) {
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void DialogWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colourOf(options::SystemColour::Highlight, palette()));
}

}  // namespace ui
