// Prints a digest of the pixels of a rectangle of a window, so that a test can
// tell whether the window drew something new there.
//
// Usage: window_digest WINDOW-ID X Y WIDTH HEIGHT. Uses DISPLAY.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "window_id.h"

int main(int argc, char* argv[]) {
    if (argc != 6) {
        std::fputs("usage: window_digest WINDOW-ID X Y WIDTH HEIGHT\n", stderr);
        return 2;
    }
    const xcb_window_t window = app_test::windowIdFrom("window_digest", argv[1]);
    if (window == 0) {
        return 2;
    }
    xcb_connection_t* connection = app_test::connectToDisplay("window_digest");
    if (connection == nullptr) {
        return 1;
    }
    const auto number = [&](int i) { return std::atoi(argv[i]); };
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                          static_cast<std::int16_t>(number(2)),
                                          static_cast<std::int16_t>(number(3)),
                                          static_cast<std::uint16_t>(number(4)),
                                          static_cast<std::uint16_t>(number(5)), ~0u),
                            nullptr),
        &std::free);
    if (!image) {
        std::fprintf(stderr, "window_digest: cannot read window %s\n", argv[1]);
        xcb_disconnect(connection);
        return 1;
    }
    // FNV-1a over the pixel bytes.
    std::uint64_t digest = 14695981039346656037ull;
    const std::uint8_t* bytes = xcb_get_image_data(image.get());
    for (int i = 0; i < xcb_get_image_data_length(image.get()); ++i) {
        digest = (digest ^ bytes[i]) * 1099511628211ull;
    }
    std::printf("%016llx\n", static_cast<unsigned long long>(digest));
    xcb_disconnect(connection);
    return 0;
}
