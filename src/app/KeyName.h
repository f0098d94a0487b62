#pragma once
// Keys as the window's tool tips name them.

#include <QKeySequence>
#include <QString>

namespace kt {

// A key in the interface language: "Strg+Umschalt+S" in German, "Ctrl+Shift+S" in English.
inline QString KeyName(const QKeySequence& key, bool germanUi) {
    QString text = key.toString(QKeySequence::PortableText);
    if (germanUi) {
        text.replace(QLatin1String("Ctrl"), QLatin1String("Strg"));
        text.replace(QLatin1String("Shift"), QLatin1String("Umschalt"));
    }
    return text;
}

}  // namespace kt
