/*
 * Builds the rules window: one fixed text in a single label, laid out in twips and centred on the
 * owner's frame. The main window makes a new one at each opening.
 */
#include "rules_dialog.h"

#include <QLabel>

#include "dialog_labels.h"
#include "fonts.h"
#include "picture_library.h"
#include "twips.h"

namespace ui {

const QString RulesDialog::rulesText = QStringLiteral(
    "Короче, тут такая хрень: у тебя есть конявка, и ты должен ей пройтись по всем клеточкам. "
    "Возможный ход она тебе покажет одним цветом, а там где ты уже наступал - другим. Вот. "
    "Ходит наша лошадь по правилам шахмат  (лошадка ходит буквой \"Г\"). "
    "Спасибо за внимание!!!");

RulesDialog::RulesDialog(QWidget* owner)
    : DialogWindow(QStringLiteral("rulesDialog"), QStringLiteral("Правила игры."),
                   QSize(px(6555), px(3000)), owner) {
    // The opener keeps no pointer, so without this each closed dialog would stay until its owner
    // is destroyed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(programIcon());
    QLabel* text = dialogLabel(QStringLiteral("rulesText"), rulesText,
                               options::SystemColour::MenuBackground, rulesFont(), this);
    // The text holds no line breaks; unwrapped, it would be one long line cut off at the label's
    // edge.
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setGeometry(twipRect(480, 480, 5655, 2055));
    // The owner is dereferenced here, so it must not be null.
    centreOn(owner->frameGeometry());
}

}  // namespace ui
