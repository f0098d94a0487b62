#include "platform/TimeOfDay.h"

#include <cstdio>

namespace kt {

Text TimeOfDayAt(std::time_t moment) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &moment);
#else
    localtime_r(&moment, &local);
#endif
    // Formatted by hand: a locale's own digits or 12-hour clock never reach the name.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

Text TimeOfDayNow() {
    return TimeOfDayAt(std::time(nullptr));
}

}  // namespace kt
