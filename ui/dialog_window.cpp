#include "dialog_window.h"

#include <dlfcn.h>
#include <QGuiApplication>
#include <QHideEvent>
#include <QPainter>

#include "accessible_roles.h"
#include "system_colours.h"

namespace ui {

namespace {

// On X11 the toolkit talks to the server over xcb, but through a connection
// that Xlib shares, and Xlib keeps a small record of the requests sent each
// time the toolkit takes the connection back from it; it drops them only when
// it waits for a reply itself. Each dialog window adds some (about 0.1 KiB an
// opening), so a round trip through Xlib when a dialog is put away keeps them
// from piling up over an evening. Xlib is already loaded by the toolkit's X11
// support; elsewhere (Wayland, offscreen) there is nothing to do.
void dropXlibRequestRecords() {
#if QT_CONFIG(xcb)
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->display() == nullptr) {
        return;
    }
    using Sync = int (*)(Display*, int);
    static const auto sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "XSync"));
    if (sync != nullptr) {
        sync(x11->display(), 0);  // 0: the events queued are kept
    }
#endif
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
        dropXlibRequestRecords();
    }
    QWidget::hideEvent(event);
}

void DialogWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colourOf(options::SystemColour::Highlight, palette()));
}

}  // namespace ui
