#pragma once

// What the small X tools of the tests share: a window id from the command
// line and a connection to the display named by DISPLAY.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

namespace app_test {

// A window id, decimal or hexadecimal with 0x; 0 after saying what is wrong.
inline xcb_window_t windowIdFrom(const char* tool, const char* text) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(text, &end, 0);
    if (end == text || *end != '\0' || id == 0) {
        std::fprintf(stderr, "%s: not a window id: %s\n", tool, text);
        return 0;
    }
    return static_cast<xcb_window_t>(id);
}

// The display's connection, or nullptr after saying that there is none.
inline xcb_connection_t* connectToDisplay(const char* tool) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "%s: cannot connect to the display\n", tool);
        xcb_disconnect(connection);
        return nullptr;
    }
    return connection;
}

}  // namespace app_test
