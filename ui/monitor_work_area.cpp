#include "monitor_work_area.h"

#include <xcb/xcb.h>
#include <xcb/xinerama.h>

#include <QCursor>
#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QWidget>
#include <cstdlib>

namespace ui {
namespace {

// The monitors that the X server's Xinerama names within one of the
// toolkit's screens, in the toolkit's pixels; none unless there are two or
// more. Qt (6.4, 6.8 and 6.11) takes a Xinerama screen made of several
// monitors, where the X server offers no RandR (Xorg with Xinerama over two
// screens), for one screen as wide as all of them, and a window centred on it
// for one across the seam.
QList<QRect> xineramaMonitorsWithin(const QScreen* screen) {
    QList<QRect> monitors;
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        screen->virtualSiblings().size() != 1) {
        return monitors;  // or the toolkit knows every monitor as a screen of its own
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return monitors;
    }
    const xcb_query_extension_reply_t* xinerama =
        xcb_get_extension_data(connection, &xcb_xinerama_id);
    if (xinerama == nullptr || xinerama->present == 0) {
        return monitors;
    }
    xcb_xinerama_query_screens_reply_t* reply = xcb_xinerama_query_screens_reply(
        connection, xcb_xinerama_query_screens(connection), nullptr);
    if (reply == nullptr) {
        return monitors;
    }
    const QRect whole = screen->geometry();
    const qreal ratio = screen->devicePixelRatio();
    for (auto it = xcb_xinerama_query_screens_screen_info_iterator(reply); it.rem != 0;
         xcb_xinerama_screen_info_next(&it)) {
        // The toolkit keeps a screen's origin and scales what lies beyond it.
        const QPoint origin(it.data->x_org, it.data->y_org);
        const QRect monitor(whole.topLeft() + (origin - whole.topLeft()) / ratio,
                            QSize(it.data->width, it.data->height) / ratio);
        if (whole.contains(monitor.center())) {
            monitors.append(monitor & whole);
        }
    }
    std::free(reply);
    if (monitors.size() < 2) {
        monitors.clear();
    }
    return monitors;
}

// The screen's work area. Where the toolkit scales its windows (at 120 dpi
// and more), Qt 6.11 gives the area's offset from the screen's corner in the
// screen's pixels, not in its own, so that a panel along the top or the left
// reaches a little further into the area than it does: the area then juts out
// of the screen by as much, which Qt 6.4 and 6.8 never do.
QRect availableArea(const QScreen* screen) {
    const QRect whole = screen->geometry();
    QRect available = screen->availableGeometry();
    if (!whole.contains(available)) {
        available.moveTopLeft(whole.topLeft() +
                              (available.topLeft() - whole.topLeft()) / screen->devicePixelRatio());
    }
    return available;
}

// The work area of the monitor of the screen that holds the point; of the
// first, which Xinerama makes the primary, if none does.
QRect workAreaAt(const QScreen* screen, QPoint point) {
    const QRect available = availableArea(screen);
    const QList<QRect> monitors = xineramaMonitorsWithin(screen);
    if (monitors.isEmpty()) {
        return available;
    }
    QRect monitor = monitors.first();
    for (const QRect& each : monitors) {
        if (each.contains(point)) {
            monitor = each;
            break;
        }
    }
    const QRect area = monitor & available;
    return area.isEmpty() ? monitor : area;
}

}  // namespace

QRect playersWorkArea() {
    const QPoint pointer = QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    return workAreaAt(screen != nullptr ? screen : QGuiApplication::primaryScreen(), pointer);
}

QRect workAreaOfMonitorUnder(const QWidget* window) {
    const QPoint middle = window->frameGeometry().center();
    const QScreen* screen = QGuiApplication::screenAt(middle);
    return workAreaAt(screen != nullptr ? screen : window->screen(), middle);
}

}  // namespace ui
