// What the toolkit itself keeps when a dialog of the game's kind is opened and
// closed again and again, with none of the game's code: a main window of the
// game's shape whose two menu-bar commands each make a small dialog (a fixed
// size, a close box only, application-modal, an icon made once, bold labels),
// show it and, closed, delete it. Its memory is read as the soak's is.
//
// Usage: bare-dialogs [--rounds N] [--warm-up N] [--table FILE] [--check]
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <iostream>
#include <string>

#include "memory_reading.h"
#include "report.h"

namespace {

QIcon makeIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap tile(size, size);
        tile.fill(Qt::black);
        QPainter painter(&tile);
        painter.setBrush(QColor(230, 200, 120));
        painter.drawEllipse(tile.rect().adjusted(size / 4, size / 4, -size / 4, -size / 4));
        painter.end();
        icon.addPixmap(tile);
    }
    return icon;
}

QWidget* openDialog(QMainWindow& owner, const QString& title, const QIcon& icon) {
    auto* dialog = new QWidget(&owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(title);
    dialog->setFixedSize(420, 180);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowIcon(icon);
    QFont bold;
    bold.setPointSizeF(12);
    bold.setBold(true);
    for (int line = 0; line < 3; ++line) {
        auto* label = new QLabel(QStringLiteral("Строка %1").arg(line + 1), dialog);
        label->setFont(bold);
        label->move(80, 16 + 40 * line);
        label->adjustSize();
    }
    dialog->show();
    return dialog;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bench::RoundOptions options = bench::parseRoundOptions(argc, argv, "bare-dialogs");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral(" "));
    const QIcon icon = makeIcon();
    window.setWindowIcon(icon);
    QPointer<QWidget> dialog;
    QMenuBar* bar = window.menuBar();
    for (const QString& title : {QStringLiteral("Правила"), QStringLiteral("О программе")}) {
        QAction* command = bar->addAction(title);
        QObject::connect(command, &QAction::triggered, &window,
                         [&, title] { dialog = openDialog(window, title, icon); });
    }
    window.setCentralWidget(new QWidget(&window));
    window.resize(540, 484 + bar->sizeHint().height());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::cerr << "bare-dialogs: the window was never exposed\n";
        return 1;
    }

    // Both commands clicked on the menu bar, each dialog closed as its close box closes it.
    const auto round = [&] {
        for (QAction* command : bar->actions()) {
            const QPoint at = bar->mapTo(&window, bar->actionGeometry(command).center());
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
            if (dialog == nullptr || !QTest::qWaitForWindowExposed(dialog)) {
                std::cerr << "bare-dialogs: no dialog shown\n";
                std::exit(1);
            }
            dialog->close();
            bench::settle();
        }
    };
    bench::Rounds startUp{"start-up", {}};  // as the soak does, before its warm-up
    startUp.record(bench::readMemory());
    for (int n = 0; n < options.warmUp; ++n) {
        round();
    }
    bench::Rounds dialogs{"dialogs", {}};
    dialogs.reserveFor(options.rounds);
    dialogs.record(bench::readMemory());
    for (int n = 1; n <= options.rounds; ++n) {
        round();
        dialogs.record(bench::readMemory());
    }
    bench::publish("Bare dialogs: " + std::to_string(options.rounds) + " rounds after " +
                       std::to_string(options.warmUp) + " as a warm-up\n\n" +
                       bench::Rounds::tableHeader() + dialogs.tableRow(),
                   options.tablePath);
    return options.check && !dialogs.passesCheck() ? 1 : 0;
}
