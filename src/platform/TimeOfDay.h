#pragma once
// The time of day as a backup copy's name holds it.

#include <ctime>

#include "platform/Text.h"

namespace kt {

// The local time of day as "HH:MM:SS", 24 hours, in ASCII digits whatever the user's locale,
// so that a backup's name is the same plain time everywhere (the name drops the ":").
Text TimeOfDayNow();
// The same for a given moment.
Text TimeOfDayAt(std::time_t moment);

}  // namespace kt
