/*
 * Makes dialog labels whose text colour is looked up again at each palette change, so callers get
 * a plain QLabel and need not track the desktop's scheme.
 */
#include "dialog_labels.h"

#include <QEvent>

#include "system_colours.h"

namespace ui {

namespace {

// Keeps the label's text colour a system colour when the desktop's scheme changes.
class SystemColourLabel : public QLabel {
  public:
    SystemColourLabel(options::SystemColour colour, QWidget* parent)
        : QLabel(parent), colour_(colour) {
        applyColour();
    }

  protected:
    void changeEvent(QEvent* event) override {
        // setPalette() sends another PaletteChange to this label; without the flag, applyColour()
        // would call itself again through here.
        if (event->type() == QEvent::PaletteChange && !applying_) {
            applyColour();
        }
        QLabel::changeEvent(event);
    }

  private:
    void applyColour() {
        applying_ = true;
        QPalette p = palette();
        // Looked up in a default palette, not the label's own, whose WindowText is already
        // overridden.
        p.setColor(QPalette::WindowText, colourOf(colour_, QPalette()));
        setPalette(p);
        applying_ = false;
    }

    options::SystemColour colour_;
    bool applying_ = false;
};

}  // namespace

QLabel* dialogLabel(const QString& name, const QString& text, options::SystemColour textColour,
                    const QFont& font, QWidget* dialog) {
    auto* label = new SystemColourLabel(textColour, dialog);
    label->setObjectName(name);
    label->setText(text);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace ui
