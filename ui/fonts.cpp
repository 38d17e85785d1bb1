#include "fonts.h"

#include <QStringList>

namespace ui {

void registerFontSubstitutes() {
    QFont::insertSubstitutions(QStringLiteral("Tunga"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // The rules text must fit its label whole: P052's wide line gap would push
    // the last line out, so it is only the second choice.
    QFont::insertSubstitutions(QStringLiteral("Book Antiqua"),
                               {QStringLiteral("DejaVu Serif"), QStringLiteral("P052")});
}

namespace {

QFont namedFont(const char* family, qreal points, bool bold) {
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

}  // namespace

QFont captionFont() {
    return namedFont("Tunga", 2.25, false);
}
QFont resetFont() {
    return namedFont("MS Sans Serif", 8.25, true);
}
QFont aboutFont() {
    return namedFont("MS Sans Serif", 12, true);
}
QFont rulesFont() {
    return namedFont("Book Antiqua", 11.25, false);
}

}  // namespace ui
