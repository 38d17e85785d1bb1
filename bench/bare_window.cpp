// The floor a Qt Widgets program of the game's shape cannot go below: a main
// window with the same top-level menu entries and a 540 by 484 client area
// that shows nothing. Shown centred, as the game is.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral(" "));
    QMenuBar* bar = window.menuBar();
    bar->addMenu(QStringLiteral("Опции"));
    bar->addAction(QStringLiteral("Правила"));
    bar->addAction(QStringLiteral("О программе"));
    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    window.resize(540, 484 + bar->sizeHint().height());
    const QRect screen = window.screen()->availableGeometry();
    window.move(screen.center() - QPoint(window.width() / 2, window.height() / 2));
    window.show();
    return QApplication::exec();
}
