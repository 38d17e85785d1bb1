#pragma once

#include <QLabel>

#include "options/system_colour.h"

namespace ui {

// A label of a dialog: its text in a system colour over the dialog's own background.
QLabel* dialogLabel(const QString& name, const QString& text, options::SystemColour textColour,
                    const QFont& font, QWidget* dialog);

}  // namespace ui
