#pragma once
// The time of day in the user's long time format, as the backup copy's name holds it.

#include "platform/Text.h"

namespace kt {

// The current time of day in the system locale's long time format without a time-zone name
// (a backup's name holds only the time), as Windows-1252 text.
Text LocaleTimeOfDay();

}  // namespace kt
