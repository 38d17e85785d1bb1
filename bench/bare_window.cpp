// The floor a Qt Widgets program of the game's shape cannot go below: a main
// window with the same top-level menu entries and a 540 by 484 client area
// that shows nothing. Shown centred, as the game is.
//
// Usage: bare-window [--square]
// With --square the client area holds one 32 by 32 square in its middle that
// changes colour at each mouse press: the least a click can repaint, the
// baseline of the click probe.
//
// Built as bare-window-texts, its client area shows each text of the game's
// first frame once, in the game's fonts, and nothing else: what drawing those
// texts costs the toolkit on its own. Built as bare-window-buttons, it shows
// them over the least buttons can be where the game has its 100 squares and
// Сброс: named for a screen reader, reached with Tab, each filling itself with
// one colour.
#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <cstring>

#ifdef BARE_WINDOW_SHOWS_TEXTS
#include "ui/fonts.h"
#endif

namespace {

class PressedSquare : public QWidget {
  public:
    static constexpr int side = 32;

    explicit PressedSquare(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry((540 - side) / 2, (484 - side) / 2, side, side);
    }

  protected:
    void mousePressEvent(QMouseEvent*) override {
        light_ = !light_;
        update();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), light_ ? Qt::lightGray : Qt::darkGray);
    }

  private:
    bool light_ = false;
};

#ifdef BARE_WINDOW_SHOWS_BUTTONS
class PlainButton : public QAbstractButton {
  public:
    PlainButton(const QRect& place, const QString& name, QWidget* parent)
        : QAbstractButton(parent) {
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(place);
        setAccessibleName(name);
    }

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::darkYellow); }
};

void addPlainButtons(QWidget* client) {
    for (int n = 0; n < 100; ++n) {
        const QRect place(120 + 32 * (n % 10), 328 - 32 * (n / 10), 33, 33);
        new PlainButton(place, QStringLiteral("Клетка ") + QString::number(n + 1), client);
    }
    new PlainButton(QRect(344, 400, 81, 25), QStringLiteral("Сброс"), client);
}
#endif

#ifdef BARE_WINDOW_SHOWS_TEXTS
class FirstFrameTexts : public QWidget {
  public:
    explicit FirstFrameTexts(QWidget* parent) : QWidget(parent) {
        setGeometry(0, 0, 540, 484);
        setAttribute(Qt::WA_TransparentForMouseEvents);  // the buttons under it stay clickable
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::white);
        painter.setFont(ui::moveNumberFont());  // the squares' move numbers
        painter.drawText(QPoint(130, 370), QStringLiteral("0"));
        painter.drawText(QPoint(140, 370), QStringLiteral("1"));
        painter.setFont(ui::resetFont());
        painter.drawText(QPoint(365, 416), QStringLiteral("Сброс"));
        painter.setFont(font());  // the contact address
        painter.drawText(QPoint(432, 476), QStringLiteral("kt@example.org"));
    }
};
#endif

}  // namespace

int main(int argc, char* argv[]) {
    const bool withSquare = argc > 1 && std::strcmp(argv[1], "--square") == 0;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral(" "));
    QMenuBar* bar = window.menuBar();
    bar->addMenu(QStringLiteral("Опции"));
    bar->addAction(QStringLiteral("Правила"));
    bar->addAction(QStringLiteral("О программе"));
    auto* client = new QWidget(&window);
    if (withSquare) {
        new PressedSquare(client);
    }
#ifdef BARE_WINDOW_SHOWS_BUTTONS
    addPlainButtons(client);
#endif
#ifdef BARE_WINDOW_SHOWS_TEXTS
    new FirstFrameTexts(client);
#endif
    window.setCentralWidget(client);
    window.resize(540, 484 + bar->sizeHint().height());
    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.center() - QPoint(window.width() / 2, window.height() / 2));
    window.show();
    return QApplication::exec();
}
