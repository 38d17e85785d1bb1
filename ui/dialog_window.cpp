#include "dialog_window.h"

#include <QHideEvent>
#include <QPainter>

#include "accessible_roles.h"
#include "system_colours.h"

namespace ui {
namespace {

void carryFocusMarks(const QWidget* from, QWidget* to) {
    to->setAttribute(Qt::WA_KeyboardFocusChange, from->testAttribute(Qt::WA_KeyboardFocusChange));
}

}  // namespace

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
    useOwnAccessibleInterfaces();
}

// Focus marks show in every window once the player has used Tab in one, until
// the next mouse click; Qt keeps that per window.
void DialogWindow::open() {
    carryFocusMarks(parentWidget()->window(), this);
    setEnabled(true);
    show();
    raise();
    activateWindow();
}

void DialogWindow::centreOn(const QRect& area) {
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void DialogWindow::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        carryFocusMarks(this, parentWidget()->window());
    }
    QWidget::hideEvent(event);
}

void DialogWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colourOf(options::SystemColour::Highlight, palette()));
}

}  // namespace ui
