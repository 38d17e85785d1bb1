/*
 * Removes two application-identifying properties from a widget's X11 window and makes the widget's
 * object name the instance part of its WM_CLASS, leaving the class part alone. unlinkFromLauncher
 * gets the connection and window id, then the helpers send raw xcb requests. On other platforms it
 * does nothing.
 */
#include "launcher_link.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <string_view>

namespace ui {
namespace {

// The atom of a name the X server already knows, or none: a name nobody wrote
// is on no window.
xcb_atom_t existingAtom(xcb_connection_t* connection, std::string_view name) {
    // The 1 means only-if-exists, so an unknown name yields XCB_ATOM_NONE instead of a new atom.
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

void forgetLauncherName(xcb_connection_t* connection, xcb_window_t window) {
    for (const std::string_view name : {"_KDE_NET_WM_DESKTOP_FILE", "_GTK_APPLICATION_ID"}) {
        const xcb_atom_t atom = existingAtom(connection, name);
        if (atom != XCB_ATOM_NONE) {
            xcb_delete_property(connection, window, atom);
        }
    }
}

// WM_CLASS is the instance and the class, each ended by a zero byte.
void renameInstance(xcb_connection_t* connection, xcb_window_t window, const QByteArray& instance) {
    // The length 256 counts four-byte units, so at most 1024 bytes are read.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
        nullptr);
    if (reply == nullptr) {
        return;
    }
    const QByteArray value(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    const qsizetype instanceEnd = value.indexOf('\0');
    if (instanceEnd < 0) {
        return;
    }
    // The tail keeps its leading zero byte: with instance "Game", "ab\0Cd\0" becomes "Game\0Cd\0".
    const QByteArray renamed = instance + value.mid(instanceEnd);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, static_cast<uint32_t>(renamed.size()),
                        renamed.constData());
}

}  // namespace

void unlinkFromLauncher(QWidget* window) {
    // The offscreen platform answers for X11 too, with no connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || connection == nullptr) {
        return;
    }
    // winId creates the native window if there is none yet.
    const auto id = static_cast<xcb_window_t>(window->winId());
    forgetLauncherName(connection, id);
    renameInstance(connection, id, window->objectName().toUtf8());
    // Deletions and changes have no reply to wait for, so the flush sends whatever is still
    // queued.
    xcb_flush(connection);
}

}  // namespace ui
