#include "dialog_window.h"

#include <QEvent>
#include <QPainter>

#include "engine/colour.h"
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
    painter.fillRect(rect(), toQColor(engine::sys::highlight, palette()));
}

void DialogWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}

}  // namespace ui
