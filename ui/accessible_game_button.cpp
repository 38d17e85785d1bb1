#include "accessible_game_button.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>

#include "graphical_button.h"

namespace ui {
namespace {

// A modal window other than the button's own is open, so Qt keeps the mouse
// and keyboard from the button's window.
bool blockedByADialog(const QWidget* button) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != button->window();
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
class AccessibleGameButton : public QAccessibleWidget {
  public:
    explicit AccessibleGameButton(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {
        addControllingSignal(QStringLiteral("clicked()"));
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return withoutMnemonics(button()->text());
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        state.disabled = state.disabled || blockedByADialog(widget());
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
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    bool available() const { return widget()->isEnabled() && !blockedByADialog(widget()); }
};

// Tells assistive technology when a dialog opens over the button's window or
// closes, as the toolkit tells it when a window is disabled or enabled: Qt
// passes the window's blocked and unblocked events down to every child. A
// button disabled of its own does not change, so it says nothing.
class AvailabilityAnnouncer : public QObject {
  public:
    explicit AvailabilityAnnouncer(QWidget* button) : QObject(button), button_(button) {
        button->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const bool blockedOrUnblocked =
            event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked;
        if (blockedOrUnblocked && button_->isEnabled()) {
            QAccessible::State changed;
            changed.disabled = true;
            QAccessibleStateChangeEvent announcement(button_, changed);
            QAccessible::updateAccessibility(&announcement);
        }
        return false;
    }

  private:
    QWidget* button_;
};

}  // namespace

QAccessibleInterface* accessibleGameButton(QObject* object) {
    auto* button = qobject_cast<GraphicalButton*>(object);
    if (button == nullptr) {
        return nullptr;
    }
    new AvailabilityAnnouncer(button);
    return new AccessibleGameButton(button);
}

void useAccessibleGameButtons() {
    static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString&, QObject* object) { return accessibleGameButton(object); });
        return true;
    }();
    (void)installed;
}

}  // namespace ui
