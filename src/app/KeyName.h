#pragma once
// Keys as the window's tool tips name them.

#include <QKeySequence>
#include <QString>

#include "platform/qt/UiText.h"

namespace kt {

// A key in the interface language: "Strg+Umschalt+S" in German, "Ctrl+Shift+S" in English.
inline QString KeyName(const QKeySequence& key, Language language) {
    QString text = key.toString(QKeySequence::PortableText);
    text.replace(QLatin1String("Ctrl"), UiText(language, Msg::KeyCtrl));
    text.replace(QLatin1String("Shift"), UiText(language, Msg::KeyShift));
    return text;
}

}  // namespace kt
