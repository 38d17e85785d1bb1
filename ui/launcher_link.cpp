#include "launcher_link.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <string_view>

namespace ui {
namespace {

// The atom of a name the X server already knows, or none: a name nobody wrote
// is on no window.
xcb_atom_t existingAtom(xcb_connection_t* connection, std::string_view name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.data()),
        nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (reply != nullptr) {
        atom = reply->atom;
        std::free(reply);
    }
    return atom;
}

}  // namespace

void unlinkFromLauncher(QWidget* window) {
    // The offscreen platform answers for X11 too, with no connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || connection == nullptr) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    for (const std::string_view name : {"_KDE_NET_WM_DESKTOP_FILE", "_GTK_APPLICATION_ID"}) {
        const xcb_atom_t atom = existingAtom(connection, name);
        if (atom != XCB_ATOM_NONE) {
            xcb_delete_property(connection, id, atom);
        }
    }
    xcb_flush(connection);
}

}  // namespace ui
