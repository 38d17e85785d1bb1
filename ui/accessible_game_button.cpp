#include "accessible_game_button.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>

#include "accessible_board.h"
#include "board_view.h"
#include "graphical_button.h"
#include "reading_cursor.h"

namespace ui {
namespace {

// A modal window other than the button's own is open, so Qt keeps the mouse
// and keyboard from the button's window.
bool blockedByADialog(const QWidget* button) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != button->window();
}

// Blocked, and the dialog has taken the active window's place. Between the
// two, a menu bar left with the keyboard gives the focus back to the button
// (Qt 6.4, qmenubar.cpp: after the command it ran), and Orca 43 reads it then,
// after the dialog has opened: it would say the button greyed before the
// dialog. So a screen reader reads the button unavailable from the moment its
// window stops being the active one.
bool readAsBlocked(const QWidget* button) {
    return blockedByADialog(button) && !button->isActiveWindow();
}

// The button's caption as a name: mnemonic ampersands dropped, "&&" kept as one.
QString withoutMnemonics(const QString& caption) {
    QString name;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
        }
        name += caption[i];
    }
    return name;
}

// What Qt's own interface for a plain push button gives (role, name, pressed
// state, press and set-focus actions, the clicked signal as controller),
// except that while a dialog blocks the window it reads and acts as a button
// in a disabled window: state disabled, no actions, and a press sent anyway
// neither clicks nor draws the button pressed in.
//
// A button with a screen-reader text offers it as read-only text too: Orca's
// flat review reads an object's text where it has one, and only its name
// where it has none (Orca 43 and 48), so the squares' text lets a player read
// the whole board, row by row, with what each square holds.
//
// A square's name is its place and its state, which Orca speaks as the
// square takes the focus.
class AccessibleGameButton : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    // square: the square's number, or 0 for a button that is no square.
    AccessibleGameButton(GraphicalButton* button, int square)
        : QAccessibleWidget(button, QAccessible::Button), square_(square) {
        addControllingSignal(QStringLiteral("clicked()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && !readText().isEmpty()) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // The text, read-only, with no caret and no selection; every character
    // lies on the button.
    QString text(int start, int end) const override { return readText().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(readText().size()); }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return 0; }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 0; }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && square_ != 0) {
            return readText();
        }
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return withoutMnemonics(button()->text());
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        state.disabled = state.disabled || readAsBlocked(widget());
        if (square_ != 0) {
            const int cursor =
                static_cast<const BoardView*>(widget()->parentWidget())->readingCursor()->square();
            state.focused = cursor == 0 ? widget()->hasFocus() : cursor == square_;
        }
        return state;
    }

    QStringList actionNames() const override {
        if (!available()) {
            return {};
        }
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (!available()) {
            return;
        }
        if (action == pressAction()) {
            button()->animateClick();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

  private:
    GraphicalButton* button() const { return static_cast<GraphicalButton*>(widget()); }
    const QString& readText() const { return button()->screenReaderText(); }
    bool available() const { return widget()->isEnabled() && !blockedByADialog(widget()); }

    int square_;
};

// Tells assistive technology when the button starts and stops reading as
// unavailable, as the toolkit tells it when a window is disabled or enabled:
// when its window, blocked, stops being the active one (or is blocked while
// not active), and when it is unblocked. Qt passes a window's deactivation and unblocking down to
// every child. A button disabled of its own does not change, so it says nothing.
class AvailabilityAnnouncer : public QObject {
  public:
    explicit AvailabilityAnnouncer(QWidget* button) : QObject(button), button_(button) {
        button->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const bool blockedOrLeft =
            event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowDeactivate;
        const bool changed =
            event->type() == QEvent::WindowUnblocked || (blockedOrLeft && readAsBlocked(button_));
        if (changed && button_->isEnabled()) {
            QAccessible::State disabled;
            disabled.disabled = true;
            QAccessibleStateChangeEvent announcement(button_, disabled);
            QAccessible::updateAccessibility(&announcement);
        }
        return false;
    }

  private:
    QWidget* button_;
};

}  // namespace

QAccessibleInterface* accessibleGameWidget(QObject* object) {
    if (auto* board = qobject_cast<BoardView*>(object)) {
        return accessibleBoard(board);
    }
    auto* button = qobject_cast<GraphicalButton*>(object);
    if (button == nullptr) {
        return nullptr;
    }
    new AvailabilityAnnouncer(button);
    const auto* board = qobject_cast<const BoardView*>(button->parentWidget());
    if (board == nullptr) {
        return new AccessibleGameButton(button, 0);
    }
    board->readingCursor()->watch(button);
    return new AccessibleGameButton(button, board->numberOf(button));
}

void useAccessibleGameButtons() {
    static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString&, QObject* object) { return accessibleGameWidget(object); });
        return true;
    }();
    (void)installed;
}

}  // namespace ui
