#include "menu_bar_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>

namespace ui {

namespace {

bool isAltKey(const QEvent* event) {
    return static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Alt;
}

bool isF10(const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier;
}

// Alt with no other modifier held. The bridge's copy of an Alt press says
// Alt is not held (Qt 6.4 to 6.8: it copies the modifiers as QKeyEvent
// reports them, with Alt's own flipped, and QKeyEvent flips them again), so
// Alt itself is not asked for.
bool withAltAtMost(const QEvent* event) {
    return (static_cast<const QKeyEvent*>(event)->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
}

}  // namespace

// An event filter that hands the events to one of MenuBarKeys' own.
class MenuBarKeys::Filter : public QObject {
  public:
    using Handler = bool (MenuBarKeys::*)(QObject*, QEvent*);
    Filter(MenuBarKeys* keys, Handler handler) : QObject(keys), keys_(keys), handler_(handler) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        return (keys_->*handler_)(watched, event);
    }

  private:
    MenuBarKeys* keys_;
    Handler handler_;
};

MenuBarKeys::MenuBarKeys(QMainWindow* window)
    : QObject(window),
      window_(window),
      menuBar_(window->menuBar()),
      windowKeys_(new Filter(this, &MenuBarKeys::windowEvent)),
      appKeys_(new Filter(this, &MenuBarKeys::applicationEvent)) {
    // Installed after the menu bar's, so it is asked first.
    window_->installEventFilter(windowKeys_);
    qApp->installEventFilter(appKeys_);
}

MenuBarKeys::~MenuBarKeys() {
    qApp->removeEventFilter(appKeys_);
}

// The keys that reach the window: the key itself when no screen reader holds
// it, or the bridge's copy when one does, never both.
bool MenuBarKeys::windowEvent(QObject* /*window*/, QEvent* event) {
    if (toggling_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // The menu bar's own Alt handling starts here; it would count the
            // key the bridge held as well as its copy.
            if (isAltKey(event)) {
                event->ignore();
                return true;
            }
            break;
        case QEvent::KeyPress:
            aloneSoFar_ = isAltKey(event) && withAltAtMost(event);
            // F10, as GTK has it. Not a shortcut: those are matched on the key
            // itself, ahead of the keys the bridge still holds, and a Space
            // held from before would then reach the menus.
            if (isF10(event)) {
                toggle();
                return true;
            }
            break;
        case QEvent::KeyRelease:
            if (isAltKey(event) && aloneSoFar_) {
                aloneSoFar_ = false;
                toggle();
            }
            break;
        case QEvent::WindowDeactivate:
            aloneSoFar_ = false;
            break;
        default:
            break;
    }
    return false;
}

// Every key and click the application sees: a key pressed with Alt held, or
// a click, makes the Alt no longer alone, even when a child of the window
// takes that key. The bridge hands over its copies in the order of the keys,
// so a key held back still comes after the Alt press it followed.
bool MenuBarKeys::applicationEvent(QObject* receiver, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (!isAltKey(event) &&
                (static_cast<const QKeyEvent*>(event)->modifiers() & Qt::AltModifier)) {
                aloneSoFar_ = false;
            }
            return passedToTheMenus(receiver, event);
        case QEvent::KeyRelease:
            return passedToTheMenus(receiver, event);
        case QEvent::MouseButtonPress:
            aloneSoFar_ = false;
            break;
        default:
            break;
    }
    return false;
}

// The bridge hands its copy of a key to the widget that had the focus when
// the key was pressed. A key pressed on the board just after Alt, before the
// reader answered, is meant for the menus the Alt opened: it goes to them, as
// it would have without a reader. Returns whether it was passed on.
bool MenuBarKeys::passedToTheMenus(QObject* receiver, QEvent* event) {
    if (toggling_ || event->spontaneous() || receiver == menuBar_) {
        return false;
    }
    // The window itself sees the menu bar's keys that go up to it.
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (widget == nullptr || widget->window() != window_ || widget->isAncestorOf(menuBar_)) {
        return false;
    }
    QWidget* menus = QApplication::activePopupWidget();
    if (menus == nullptr && QApplication::focusWidget() == menuBar_) {
        menus = menuBar_;
    }
    if (menus == nullptr) {
        return false;
    }
    QCoreApplication::sendEvent(menus, event);
    return true;
}

// The menu bar keeps its keyboard mode to itself; it is reached by handing it
// the one Alt press and release it acts on, at once, so nothing can come
// between them.
void MenuBarKeys::toggle() {
    toggling_ = true;
    // A key event is made with the modifiers held before it, as the window
    // system gives them: none before the press, Alt before the release.
    QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(window_, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(menuBar_, &release);
    toggling_ = false;
}

}  // namespace ui
