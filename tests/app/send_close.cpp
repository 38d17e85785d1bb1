// Asks a window to close the way a window manager does when the player clicks
// its close box: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
// Bare Xvfb has no window manager, and xdotool can only destroy a window.
//
// Usage: send_close WINDOW-ID (decimal, or hexadecimal with 0x). Uses DISPLAY.
#include <xcb/xcb.h>

#include "window_id.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: send_close WINDOW-ID\n", stderr);
        return 2;
    }
    const xcb_window_t id = app_test::windowIdFrom("send_close", argv[1]);
    if (id == 0) {
        return 2;
    }
    xcb_connection_t* connection = app_test::connectToDisplay("send_close");
    if (connection == nullptr) {
        return 1;
    }
    const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom(connection, "WM_DELETE_WINDOW");

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = protocols;
    message.data.data32[0] = deleteWindow;
    message.data.data32[1] = XCB_CURRENT_TIME;

    const xcb_void_cookie_t sent =
        xcb_send_event_checked(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char*>(&message));
    const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
        xcb_request_check(connection, sent), &std::free);
    xcb_disconnect(connection);
    if (error) {
        std::fprintf(stderr, "send_close: no such window: %s\n", argv[1]);
        return 1;
    }
    return 0;
}
