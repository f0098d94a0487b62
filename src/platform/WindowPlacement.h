#pragma once
// Where the window goes at start: the placement read from the settings, brought back onto a
// screen when it lies off every screen or is larger than any screen. Plain integer geometry,
// wide enough for whatever a settings file holds.

#include <cstdint>
#include <vector>

namespace kt {

struct ScreenRect {
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// The window's rectangle for a stored one. The screen is the one the stored rectangle overlaps
// most, else the one nearest to it; screens are the screens' available areas (without task
// bars), none when there is no screen (the stored rectangle is then only held to the minimum
// size). The size is held between the minimum size and the screen's size (the minimum wins on
// a screen smaller than it); then the window is moved as little as needed to lie whole on the
// screen. A stored rectangle of at least the minimum size that lies whole on a screen is
// returned unchanged.
ScreenRect PlaceOnScreens(const ScreenRect& stored, const std::vector<ScreenRect>& screens,
                          std::int64_t minWidth, std::int64_t minHeight);

}  // namespace kt
