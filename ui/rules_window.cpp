/*
 * Builds a fixed-text dialog: one word-wrapped label, laid out in twips, in a window centred on
 * its owner's frame.
 */
#include "rules_window.h"

#include <QLabel>

#include "dialog_labels.h"
#include "fonts.h"
#include "picture_library.h"
#include "twips.h"

namespace ui {

const QString RulesWindow::rulesText = QStringLiteral(
    "Короче, тут такая хрень: у тебя есть конявка, и ты должен ей пройтись по всем клеточкам. "
    "Возможный ход она тебе покажет одним цветом, а там где ты уже наступал - другим. Вот. "
    "Ходит наша лошадь по правилам шахмат  (лошадка ходит буквой \"Г\"). "
    "Спасибо за внимание!!!");

// The owner must not be null, as its frame is read for centring.
RulesWindow::RulesWindow(QWidget* owner)
    : DialogWindow(QStringLiteral("Dialog2"), QStringLiteral("Правила игры."),
                   QSize(px(6555), px(3000)), owner) {
    // Closing deletes the object, so it must be made with new and no pointer to it used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(smallProgramIcon());
    QLabel* label = dialogLabel(QStringLiteral("Label1"), rulesText, engine::sys::menuBackground,
                                rulesFont(), this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // In pixels: 377 by 137 at (32, 32), inside a window of 437 by 200.
    label->setGeometry(twipRect(480, 480, 5655, 2055));
    centreOn(owner->frameGeometry());
}

}  // namespace ui
