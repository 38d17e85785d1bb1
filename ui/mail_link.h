#pragma once

#include <QString>

namespace ui {

// Asks the desktop to start a message to the address. The answer is not
// looked at: without a mail program nothing happens.
void openMailTo(const QString& address);

}  // namespace ui
