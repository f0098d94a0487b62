#pragma once
// The checks of --screenshot that say why no picture can be made, instead of ending without
// a word.

#include <string>
#include <vector>

#include "platform/Messages.h"
#include "platform/Text.h"

class QPixmap;

namespace kt {

// What keeps the picture from being made, found before the window starts: a suffix of png that
// no image writer knows, a folder of png that does not exist, png naming a folder, or a first
// operand that names something on disk that is no readable plain file. "" when nothing is in
// the way. Messages are in language.
Text ScreenshotProblem(const std::string& png, const std::vector<std::string>& operands,
                       Language language);

// Writes picture to png; "" when written, else the message saying why not, in language.
Text SavePicture(const QPixmap& picture, const std::string& png, Language language);

}  // namespace kt
