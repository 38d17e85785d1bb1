#include "dialog_window.h"

#include <QHideEvent>
#include <QPainter>

#include "accessible_roles.h"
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
    useAccessibleDialogRoles();
}

void DialogWindow::open() {
    QWidget* owner = parentWidget();
    ownerFocus_ = owner->focusWidget();
    owner->setEnabled(false);
    setEnabled(true);  // a window may be enabled under a disabled owner
    show();
    raise();
    activateWindow();
}

void DialogWindow::centreOn(const QRect& area) {
    move(area.center() - QPoint(width() / 2, height() / 2));
}

// Hidden by OK, the close box or closing: the main window takes input again.
// A hide the desktop does on its own (say, showing the desktop) is not one.
void DialogWindow::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) {
        parentWidget()->setEnabled(true);
        if (ownerFocus_ != nullptr && ownerFocus_->isEnabled()) {
            ownerFocus_->setFocus();
        }
    }
    QWidget::hideEvent(event);
}

void DialogWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colourOf(options::SystemColour::Highlight, palette()));
}

}  // namespace ui
