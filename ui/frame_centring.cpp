/*
 * Watches a window's native handle for its first exposure, then moves the window so that its whole
 * frame is centred in the screen's available area. The filter is a child of the window and removes
 * itself after that one use.
 */
#include "frame_centring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace ui {
namespace {

class FrameCentring : public QObject {
  public:
    explicit FrameCentring(QWidget* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject*, QEvent* event) override {
        // Expose events also come when a window gets hidden, hence the second test.
        if (event->type() == QEvent::Expose && window_->windowHandle()->isExposed()) {
            const QRect frame = window_->frameGeometry();
            const QPoint centred = window_->screen()->availableGeometry().center() -
                                   QPoint(frame.width() / 2, frame.height() / 2);
            if (frame.topLeft() != centred) {
                window_->move(centred);  // a window's position is its frame's
            }
            // Deletion waits for the event loop, as this filter is still running.
            deleteLater();
        }
        return false;
    }

  private:
    QWidget* window_;
};

}  // namespace

void centreFrameOnceExposed(QWidget* window) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
        window->windowHandle() == nullptr) {
        return;
    }
    window->windowHandle()->installEventFilter(new FrameCentring(window));
}

}  // namespace ui
