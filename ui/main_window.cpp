#include "main_window.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMenuBar>
#include <QTimer>

#include "about_dialog.h"
#include "board_view.h"
#include "contact_label.h"
#include "fonts.h"
#include "frame_centring.h"
#include "graphical_button.h"
#include "mail_link.h"
#include "menu_bar_keys.h"
#include "menu_style.h"
#include "picture_library.h"
#include "rules_dialog.h"
#include "screen_reader_news.h"
#include "square_description.h"
#include "twips.h"
#include "unannounced_focus.h"
#include "victory_dialog.h"
#include "window_surface.h"

namespace ui {

const QString MainWindow::contactAddress = QStringLiteral("kt@example.org");

namespace {

// Long enough for the desktop to play its minimise animation.
constexpr int shrinkMilliseconds = 250;

QMenu* addSubmenu(QMenu* parent, const QString& name, const QString& caption) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mainWindow"));
    // The title bar shows only the icon. An empty title would make the toolkit
    // fall back to the program name, so the title is a single space.
    setWindowTitle(QStringLiteral(" "));
    setAccessibleName(QStringLiteral("Ход конём"));  // what a screen reader calls the window
    setWindowIcon(programIcon());
    auto* surface = new WindowSurface(this);
    setCentralWidget(surface);
    buildControls(surface);
    buildMenus();
    resize(clientSize.width(), clientSize.height() + menuBar()->sizeHint().height());
    showState();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls(QWidget* surface) {
    board_ = new BoardView(surface);
    connect(board_, &BoardView::squareClicked, this, &MainWindow::clickSquare);

    auto* reset = new GraphicalButton(QStringLiteral("reset"),
                                      GraphicalButton::CaptionPlace::NearBottom, surface);
    reset->setGeometry(twipRect(5160, 6000, 1215, 375));
    reset->setText(QStringLiteral("Сброс"));
    reset->setFont(resetFont());
    reset->keepCaptionLegible();
    reset->setBackColour(options::SystemColour::ActiveBorder);
    reset->setFace(resetFacePixmap());
    connect(reset, &GraphicalButton::clicked, this, [this] {
        act([this] {
            game_.newGame();
            return newGameNews();
        });
    });
    setTabOrder(board_->square(engine::squareCount), reset);

    auto* contact = new ContactLabel(contactAddress, surface);
    contact->move(twipPoint(6480, 6960));
    connect(contact, &ContactLabel::clicked, this, [contact] { openMailTo(contact->text()); });

    news_ = new ScreenReaderNews(surface);
}

void MainWindow::buildMenus() {
    using options::BoardFormat;
    using options::Knight;
    QMenu* optionsMenu = menuBar()->addMenu(QStringLiteral("Опции"));
    optionsMenu->setObjectName(QStringLiteral("optionsMenu"));
    QMenu* boardMenu =
        addSubmenu(optionsMenu, QStringLiteral("boardMenu"), QStringLiteral("Доска"));

    // "Фотмат" is the menu's own spelling, kept as players know it.
    QMenu* formatMenu =
        addSubmenu(boardMenu, QStringLiteral("formatMenu"), QStringLiteral("Фотмат"));
    for (const auto& [number, format] :
         {std::pair{1, BoardFormat::Wooden}, {2, BoardFormat::Plain}}) {
        addOptionItem(
            formatMenu, QStringLiteral("format%1").arg(number),
            QStringLiteral("Вариант %1").arg(number),
            [this, format] { return options::formatItem(game_.appearance(), format); },
            [this, format] { game_.chooseFormat(format); }, newGameNews());
    }

    QMenu* colourMenu = addSubmenu(boardMenu, QStringLiteral("colourMenu"), QStringLiteral("Цвет"));
    for (int k = 1; k <= options::squareColourCount; ++k) {
        addOptionItem(
            colourMenu, QStringLiteral("colour%1").arg(k), QStringLiteral("Цвет %1").arg(k),
            [this, k] { return options::colourItem(game_.appearance(), k); },
            [this, k] { game_.chooseColour(k); });
    }

    QMenu* knightMenu =
        addSubmenu(optionsMenu, QStringLiteral("knightMenu"), QStringLiteral("Конь"));
    for (const auto& [number, knight] : {std::pair{1, Knight::Solid}, {2, Knight::Hollow}}) {
        addOptionItem(
            knightMenu, QStringLiteral("knight%1").arg(number),
            QStringLiteral("Вариант %1").arg(number),
            [this, knight] { return options::knightItem(game_.appearance(), knight); },
            [this, knight] { game_.chooseKnight(knight); });
    }

    addCommand(QStringLiteral("rules"), QStringLiteral("Правила"), &MainWindow::openRules);
    addCommand(QStringLiteral("about"), QStringLiteral("О программе"), &MainWindow::openAbout);

    // Made after the menus, so it outlives them.
    auto* menuStyle = new MenuStyle(QApplication::style()->name());
    menuStyle->setParent(this);
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        menu->setStyle(menuStyle);
    }
    new MenuBarKeys(this);
}

// Choosing it says the new choice, and what follows from it.
void MainWindow::addOptionItem(QMenu* menu, const QString& name, const QString& caption,
                               std::function<options::ItemState()> state,
                               std::function<void()> choose, const QString& afterwards) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setCheckable(true);
    QString news = menu->title() + QStringLiteral(": ") + caption + u'.';
    if (!afterwards.isEmpty()) {
        news += u' ' + afterwards;
    }
    connect(action, &QAction::triggered, this, [this, choose, news] {
        act([&choose, &news] {
            choose();
            return news;
        });
    });
    optionItems_.push_back({action, std::move(state)});
}

// A command on the menu bar itself: clicking the word runs it.
void MainWindow::addCommand(const QString& name, const QString& caption,
                            void (MainWindow::*open)()) {
    QAction* action = menuBar()->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, open] {
        QWidget* focusBefore = leaveMenuBar();
        act([this, open] {
            (this->*open)();
            return QString();  // the dialog speaks for itself
        });
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (focusBefore != nullptr && dialog != nullptr) {
            connect(dialog, &QDialog::finished, focusBefore,
                    [focusBefore] { focusBefore->setFocus(Qt::OtherFocusReason); });
        }
    });
}

// Reached with the keyboard, the menu bar gives the focus back to where it was
// only after its command has run (Qt 6.4, qmenubar.cpp), and so just as the
// dialog the command opened takes over: Orca 43 reads that focus late, after
// the dialog has blocked the board, and says the square greyed before the
// dialog. The menu bar lets the focus go here instead, and the dialog gives it
// back as it closes. Returns where the focus was, if it was taken.
QWidget* MainWindow::leaveMenuBar() {
    if (!menuBar()->hasFocus()) {
        return nullptr;
    }
    QWidget* before = centralWidget()->focusWidget();
    clearFocusUnannounced(menuBar());
    return before;
}

GraphicalButton* MainWindow::square(int n) const {
    return board_->square(n);
}

void MainWindow::showCentred() {
    showFrameCentred(this);
}

// The board is brought in line before the victory dialog opens over it. A
// click that moves the knight says the move; one on the knight, what it offers.
// The last move is said by the victory dialog, ahead of its title: told as news
// it would race the dialog, which Orca 48 says first and Orca 43 cuts short.
void MainWindow::clickSquare(int n) {
    bool completed = false;
    act([this, n, &completed] {
        const int before = game_.tour().moveCount();
        completed = game_.click(n).tourCompleted;
        if (completed) {
            return QString();
        }
        return game_.tour().moveCount() != before ? moveNews(game_.tour())
                                                  : offersNews(game_.tour());
    });
    if (completed) {
        showVictory();
    }
}

// While a dialog is open Qt keeps the mouse and keyboard from this window, but
// a screen reader's presses and menu triggers still arrive (Qt 6.4): every
// request of the player's comes through here, and those are refused. Showing
// the state afterwards gives a refused option item back its check mark.
void MainWindow::act(const std::function<QString()>& request) {
    QString news;
    if (QApplication::activeModalWidget() == nullptr) {
        news = request();
    }
    keepFocusOnTheBoard();
    showState();
    news_->tell(news);
}

// A square with the focus that the new state takes out of the offers would
// hand the focus on to the next control that takes it, Сброс, which a screen
// reader then reads ahead of the news. With one on, the knight's square takes
// the focus first, as a move's square does; without one nothing changes.
void MainWindow::keepFocusOnTheBoard() {
    if (!QAccessible::isActive()) {
        return;
    }
    const engine::Tour& tour = game_.tour();
    const int focused = board_->numberOf(QApplication::focusWidget());
    if (focused == 0 || tour.square(focused).clickable ||
        !tour.square(tour.knightSquare()).clickable) {
        return;
    }
    GraphicalButton* knight = board_->square(tour.knightSquare());
    knight->setEnabled(true);
    knight->setFocus(Qt::OtherFocusReason);
}

void MainWindow::showState() {
    board_->showTour(game_.tour(), options::squareColourFor(game_.appearance()));
    for (const OptionItem& item : optionItems_) {
        const options::ItemState state = item.state();
        item.action->setChecked(state.checked);
        item.action->setEnabled(state.enabled);
    }
}

// What a screen reader calls the dialog: the last move, then its title.
void MainWindow::showVictory() {
    if (victory_ == nullptr) {
        victory_ = new VictoryDialog(this);
    }
    victory_->setAccessibleName(moveNews(game_.tour()) + u' ' + victory_->windowTitle());
    victory_->open();
}

void MainWindow::openAbout() {
    (new AboutDialog(this))->open();
}

void MainWindow::openRules() {
    (new RulesDialog(this))->open();
}

// Closing shrinks the window into the taskbar first, then ends the game with
// every dialog. While a dialog is open the close box does nothing.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (QApplication::activeModalWidget() != nullptr) {
        event->ignore();
        return;
    }
    if (!shrunk_ && !isMinimized()) {
        shrunk_ = true;
        event->ignore();
        showMinimized();
        QTimer::singleShot(shrinkMilliseconds, this, &QWidget::close);
        return;
    }
    event->accept();
    QApplication::quit();
}

}  // namespace ui
