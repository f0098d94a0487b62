#include "platform/WindowPlacement.h"

#include <algorithm>
#include <limits>

namespace kt {

namespace {

// The length two spans [a, a + al) and [b, b + bl) share; 0 when they are apart.
std::int64_t Overlap(std::int64_t a, std::int64_t al, std::int64_t b, std::int64_t bl) {
    return std::max<std::int64_t>(0, std::min(a + al, b + bl) - std::max(a, b));
}

// The gap between two spans; 0 when they touch or overlap.
std::int64_t Gap(std::int64_t a, std::int64_t al, std::int64_t b, std::int64_t bl) {
    if (a + al < b) {
        return b - (a + al);
    }
    if (b + bl < a) {
        return a - (b + bl);
    }
    return 0;
}

// Moves a span of length len as little as needed to lie in [from, from + room) (its start at
// from when it is longer than the room).
std::int64_t Fit(std::int64_t start, std::int64_t len, std::int64_t from, std::int64_t room) {
    return std::max(from, std::min(start, from + room - len));
}

}  // namespace

ScreenRect PlaceOnScreens(const ScreenRect& stored, const std::vector<ScreenRect>& screens,
                          std::int64_t minWidth, std::int64_t minHeight) {
    // Settings values are ints: every sum and product below stays far inside 64 bits.
    ScreenRect r = stored;
    r.Width = std::max(r.Width, minWidth);
    r.Height = std::max(r.Height, minHeight);
    if (screens.empty()) {
        return r;
    }
    const ScreenRect* best = nullptr;
    std::int64_t bestArea = 0;
    std::int64_t bestGap = std::numeric_limits<std::int64_t>::max();
    for (const ScreenRect& s : screens) {
        const std::int64_t area =
            Overlap(r.Left, r.Width, s.Left, s.Width) * Overlap(r.Top, r.Height, s.Top, s.Height);
        const std::int64_t gapX = Gap(r.Left, r.Width, s.Left, s.Width);
        const std::int64_t gapY = Gap(r.Top, r.Height, s.Top, s.Height);
        const std::int64_t gap = gapX + gapY;
        if (best == nullptr || area > bestArea || (area == 0 && bestArea == 0 && gap < bestGap)) {
            best = &s;
            bestArea = area;
            bestGap = gap;
        }
    }
    const ScreenRect& s = *best;
    r.Width = std::max(std::min(r.Width, s.Width), minWidth);
    r.Height = std::max(std::min(r.Height, s.Height), minHeight);
    r.Left = Fit(r.Left, r.Width, s.Left, s.Width);
    r.Top = Fit(r.Top, r.Height, s.Top, s.Height);
    return r;
}

}  // namespace kt
