#include "game_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include "about_window.h"
#include "fonts.h"
#include "frame_centring.h"
#include "graphical_button.h"
#include "mail_link.h"
#include "options/board_formats.h"
#include "options/colours.h"
#include "options/knight_pictures.h"
#include "picture_library.h"
#include "rules_window.h"
#include "square_description.h"
#include "steady_menu_bar.h"
#include "twips.h"
#include "victory_window.h"
#include "window_surface.h"

namespace ui {

const QString Game::contactAddress = QStringLiteral("kt@example.org");

namespace {

constexpr QSize clientSize{px(8100), px(7260)};

// Square n's place: rows count from the bottom; neighbours overlap by a pixel.
QRect squareRect(int n) {
    const int left = 1800 + 480 * engine::columnOf(n);
    const int top = 4920 - 480 * engine::rowOf(n);
    return twipRect(left, top, 495, 495);
}

// The menus carry their item names as object names.
QMenu* named(QMenu* menu, const char* name) {
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// Long enough for the desktop to play its minimise animation.
constexpr int shrinkMilliseconds = 250;

}  // namespace

Game::Game(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Game"));
    // The title bar shows only the icon. An empty title would make the toolkit
    // fall back to the program name, so the title is a single space.
    setWindowTitle(QStringLiteral(" "));
    setAccessibleName(QStringLiteral("Ход конём"));  // what a screen reader calls the window
    setWindowIcon(smallProgramIcon());
    auto* surface = new WindowSurface(this);
    setCentralWidget(surface);
    buildBoard(surface);
    setMenuBar(new SteadyMenuBar(this));
    buildMenus();
    resize(clientSize.width(), clientSize.height() + menuBar()->sizeHint().height());
    showState();
}

Game::~Game() = default;

void Game::buildBoard(QWidget* surface) {
    auto* frame = new SolidRectangle(QStringLiteral("Label1"), engine::sys::windowText, surface);
    frame->setGeometry(twipRect(1560, 240, 5295, 5295));

    const QFont caption = captionFont();
    QWidget* previous = nullptr;
    for (int n = 1; n <= engine::squareCount; ++n) {
        auto* square = new GraphicalButton(QStringLiteral("a%1").arg(n),
                                           GraphicalButton::CaptionPlace::NearBottom, surface);
        square->setGeometry(squareRect(n));
        square->setFont(caption);
        square->setAccessibleName(squarePlace(n));
        connect(square, &GraphicalButton::clicked, this,
                [this, n] { play([this, n] { board_.clickSquare(n); }); });
        if (previous != nullptr) {
            setTabOrder(previous, square);
        }
        previous = square;
        squares_[static_cast<std::size_t>(n - 1)] = square;
    }

    auto* reset = new GraphicalButton(QStringLiteral("a0"),
                                      GraphicalButton::CaptionPlace::NearBottom, surface);
    reset->setGeometry(twipRect(5160, 6000, 1215, 375));
    reset->setText(QStringLiteral("Сброс"));
    reset->setFont(resetFont());
    reset->setBackColour(engine::sys::activeBorder);
    reset->setPicture(engine::Picture::Reset);
    connect(reset, &GraphicalButton::clicked, this,
            [this] { play([this] { board_.clickReset(); }); });
    setTabOrder(previous, reset);

    auto* contact = new ContactLabel(contactAddress, surface);
    contact->move(twipPoint(6480, 6960));
    connect(contact, &ContactLabel::clicked, this, [contact] { openMailTo(contact->text()); });
}

void Game::buildMenus() {
    QMenu* m1 = named(menuBar()->addMenu(QStringLiteral("Опции")), "m1");
    QMenu* m1m1 = named(m1->addMenu(QStringLiteral("Доска")), "m1m1");
    QMenu* m1m4 = named(m1m1->addMenu(QStringLiteral("Фотмат")), "m1m4");
    addOptionItem(m1m4, "m1m3m1", "Вариант 1", board_.m1m3m1,
                  [this] { options::clickFormat1(board_); });
    addOptionItem(m1m4, "m1m3m2", "Вариант 2", board_.m1m3m2,
                  [this] { options::clickFormat2(board_); });
    QMenu* m1m3 = named(m1m1->addMenu(QStringLiteral("Цвет")), "m1m3");
    const auto colourItems = options::colourItems(board_);
    for (int k = 1; k <= options::colourItemCount; ++k) {
        const QByteArray name = "m1m1m" + QByteArray::number(k);
        const QByteArray caption = "Цвет " + QByteArray::number(k);
        addOptionItem(m1m3, name.constData(), caption.constData(),
                      *colourItems[static_cast<std::size_t>(k - 1)],
                      [this, k] { options::clickColour(board_, k); });
    }
    QMenu* m1m2 = named(m1->addMenu(QStringLiteral("Конь")), "m1m2");
    addOptionItem(m1m2, "m1m2m1", "Вариант 1", board_.m1m2m1,
                  [this] { options::clickKnight1(board_); });
    addOptionItem(m1m2, "m1m2m2", "Вариант 2", board_.m1m2m2,
                  [this] { options::clickKnight2(board_); });

    addCommand("m3", "Правила", &Game::openRules);
    addCommand("m2", "О программе", &Game::openAbout);
}

void Game::addOptionItem(QMenu* menu, const char* name, const char* caption,
                         const engine::OptionItem& item, std::function<void()> click) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, click] {
        // A screen reader may trigger it while a dialog is open: then nothing
        // changes, and the item takes back the check mark the trigger toggled.
        if (isEnabled()) {
            play(click);
        } else {
            showState();
        }
    });
    optionItems_.emplace_back(action, &item);
}

// A command on the menu bar itself: clicking the word runs it.
void Game::addCommand(const char* name, const char* caption, void (Game::*open)()) {
    QAction* action = menuBar()->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, open] {
        if (isEnabled()) {  // a screen reader may trigger it while a dialog is open
            (this->*open)();
        }
    });
}

GraphicalButton* Game::square(int n) const {
    return squares_.at(static_cast<std::size_t>(n - 1));
}

void Game::formLoad() {
    board_.formLoad();
    showState();
}

void Game::showCentred() {
    const QRect screen = this->screen()->availableGeometry();
    move(screen.center() - QPoint(width() / 2, height() / 2));
    show();
    centreFrameOnceExposed(this);
}

void Game::play(const std::function<void()>& change) {
    change();
    showState();
}

// Every widget in line with the state; only what changed is repainted.
void Game::showState() {
    for (int n = 1; n <= engine::squareCount; ++n) {
        const engine::Square& state = board_.a(n);
        GraphicalButton* button = square(n);
        button->setText(QString::fromStdString(state.caption));
        button->setEnabled(state.enabled);
        button->setPicture(state.picture);
        button->setBackColour(state.backColour);
        const QString description = squareState(board_, n);
        if (button->accessibleDescription() != description) {
            button->setAccessibleDescription(description);
        }
    }
    for (const auto& [action, item] : optionItems_) {
        action->setChecked(item->checked);
        action->setEnabled(item->enabled);
    }
}

void Game::showVictory() {
    if (victory_ == nullptr) {
        victory_ = new VictoryWindow(this);
    }
    victory_->open();
}

void Game::openAbout() {
    (new AboutWindow(this))->open();
}

void Game::openRules() {
    (new RulesWindow(this))->open();
}

void Game::Win95Shrivel(QWidget* window) {
    window->showMinimized();
}

// Closing shrinks the window into the taskbar first, then ends the game with
// every dialog. While a dialog is open the close box does nothing.
void Game::closeEvent(QCloseEvent* event) {
    if (QApplication::activeModalWidget() != nullptr) {
        event->ignore();
        return;
    }
    if (!shrunk_ && !isMinimized()) {
        shrunk_ = true;
        event->ignore();
        Win95Shrivel(this);
        QTimer::singleShot(shrinkMilliseconds, this, &QWidget::close);
        return;
    }
    event->accept();
    QApplication::quit();
}

}  // namespace ui
