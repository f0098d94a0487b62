#pragma once
// Catalogue texts for the widgets.

#include <QString>

#include "platform/Messages.h"
#include "platform/qt/Win1252.h"

namespace kt {

// The text of id in language; its placeholders stay for QString::arg.
inline QString UiText(Language language, Msg id) {
    return ToQString(Say(language, id));
}

}  // namespace kt
