/*
 * Edits the locale's long time pattern before formatting: without its t, "HH:mm:ss t" becomes
 * "HH:mm:ss" once trimmed.
 */
#include "platform/qt/LocaleTime.h"

#include <QLocale>
#include <QTime>

#include "platform/qt/Win1252.h"

namespace kt {

Text LocaleTimeOfDay() {
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return FromQStringLossy(QLocale::system().toString(QTime::currentTime(), format.trimmed()));
}

}  // namespace kt
