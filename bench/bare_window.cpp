// The floor a Qt Widgets program of the game's shape cannot go below: a main
// window with the same top-level menu entries and a 540 by 484 client area
// that shows nothing. Shown centred, as the game is.
//
// Usage: bare-window [--square]
// With --square the client area holds one 32 by 32 square in its middle that
// changes colour at each mouse press: the least a click can repaint, the
// baseline of the click probe.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <cstring>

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
    window.setCentralWidget(client);
    window.resize(540, 484 + bar->sizeHint().height());
    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.center() - QPoint(window.width() / 2, window.height() / 2));
    window.show();
    return QApplication::exec();
}
