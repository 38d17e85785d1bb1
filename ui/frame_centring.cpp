#include "frame_centring.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "monitor_work_area.h"

namespace ui {
namespace {

// Where a frame of that size stands centred in the area. Where it is wider or
// taller than the area, its left edge or its title bar lies on the area's
// edge instead, so that the player can still reach the window menu and, on
// a short screen, the close box.
QPoint frameCentredIn(const QRect& area, QSize frame) {
    const QPoint centred = area.center() - QPoint(frame.width() / 2, frame.height() / 2);
    return {std::max(centred.x(), area.left()), std::max(centred.y(), area.top())};
}

// The frame the window manager says it puts around a window, read from the X
// server at the time. Qt (6.4) keeps frame margins it read before the window
// manager took the window on, until the next ConfigureNotify: KWin (5.27)
// names its frame only after that, and Qt then takes the window for frameless
// and leaves its frame 20 pixels low.
class FrameExtents {
  public:
    FrameExtents() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr) {
            return;
        }
        connection_ = x11->connection();
        static constexpr char name[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
        if (reply != nullptr) {
            atom_ = reply->atom;
            std::free(reply);
        }
    }

    xcb_atom_t atom() const { return atom_; }

    // None while the window manager has not named it.
    std::optional<QMargins> of(WId window) const {
        if (atom_ == XCB_ATOM_NONE) {
            return std::nullopt;
        }
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, static_cast<xcb_window_t>(window), atom_,
                             XCB_ATOM_CARDINAL, 0, 4),
            nullptr);
        std::optional<QMargins> extents;
        if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
            const auto* v = static_cast<const quint32*>(xcb_get_property_value(reply));
            // left, right, top, bottom
            extents = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]),
                               static_cast<int>(v[1]), static_cast<int>(v[3]));
        }
        std::free(reply);
        return extents;
    }

  private:
    xcb_connection_t* connection_ = nullptr;
    xcb_atom_t atom_ = XCB_ATOM_NONE;
};

class FrameCentring : public QObject, public QAbstractNativeEventFilter {
  public:
    FrameCentring(QWidget* window, const QRect& area)
        : QObject(window), window_(window), area_(area) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~FrameCentring() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose && !exposed_ && window_->windowHandle()->isExposed()) {
            exposed_ = true;
            centre();
        }
        return false;
    }

    // The window manager names the frame, maybe only after the window is shown.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (exposed_ && type == "xcb_generic_event_t") {
            const auto* event = static_cast<const xcb_generic_event_t*>(message);
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
                if (change->window == window_->winId() && change->atom == extents_.atom()) {
                    centre();
                }
            }
        }
        return false;
    }

  private:
    // Centred by the frame the window manager names; by Qt's idea of it while
    // it names none, and again once it does. The window manager names it in
    // the screen's pixels, the window's place is in the toolkit's, which are
    // larger when it scales the window (at 120 dpi and more).
    void centre() {
        const std::optional<QMargins> named = extents_.of(window_->winId());
        const QRect frame =
            named ? window_->geometry().marginsAdded(*named / window_->devicePixelRatio())
                  : window_->frameGeometry();
        const QPoint centred = frameCentredIn(area_, frame.size());
        if (frame.topLeft() != centred) {
            // A window's position is its frame's, by the frame Qt knows of:
            // the client goes where the named frame puts it.
            const QPoint qtFrameOffset =
                window_->geometry().topLeft() - window_->frameGeometry().topLeft();
            window_->move(centred + (window_->geometry().topLeft() - frame.topLeft()) -
                          qtFrameOffset);
        }
        if (named) {
            deleteLater();
        }
    }

    QWidget* window_;
    // Chosen once, as the window is shown: where the pointer was then.
    QRect area_;
    FrameExtents extents_;
    bool exposed_ = false;
};

}  // namespace

void showFrameCentred(QWidget* window) {
    const QRect area = playersWorkArea();
    window->move(frameCentredIn(area, window->size()));
    window->show();
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        window->windowHandle() == nullptr) {
        return;
    }
    window->windowHandle()->installEventFilter(new FrameCentring(window, area));
}

}  // namespace ui
