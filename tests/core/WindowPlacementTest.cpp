// The window placement from the settings: kept where it is usable, brought back onto the
// nearest screen where it is not.

#include <gtest/gtest.h>

#include "platform/WindowPlacement.h"

using namespace kt;

namespace {

// The numbers are left, top, width and height. The left screen ends at 1920, exactly where the
// right one begins, and the right one ends at 3200.
const ScreenRect kLeft{0, 0, 1920, 1050};      // available area above a task bar
const ScreenRect kRight{1920, 0, 1280, 1024};  // a second, smaller screen to the right
constexpr std::int64_t kMinWidth = 770;
constexpr std::int64_t kMinHeight = 240;

}  // namespace

// The size is fitted to the chosen screen first, then the position is moved just far enough. For
// {2500, 90000, 1135, 637} that gives 3200 - 1135 = 2065 and 1024 - 637 = 387. A window at 1800
// has 120 columns on the left screen and 1015 on the right, so it goes to the right one. With the
// largest ints, left plus width no longer fits 32 bits, so the edges need wider arithmetic.
TEST(WindowPlacement, StoredPlacementsAreKeptOrBroughtOntoTheNearestScreen) {
    const struct {
        const char* what;
        ScreenRect stored;
        ScreenRect placed;
    } cases[] = {
        {"usable on the first screen", {50, 50, 1135, 637}, {50, 50, 1135, 637}},
        {"usable on the second screen", {2000, 100, 1135, 637}, {2000, 100, 1135, 637}},
        {"far off to the left, absurdly wide", {-100000, 50, 999999999, 637}, {0, 50, 1920, 637}},
        {"far off to the left, designed size", {-100000, 50, 1135, 637}, {0, 50, 1135, 637}},
        {"far off below the second screen", {2500, 90000, 1135, 637}, {2065, 387, 1135, 637}},
        {"mostly on the second screen", {1800, 10, 1135, 637}, {1920, 10, 1135, 637}},
        {"taller than the screen", {100, -20, 1135, 5000}, {100, 0, 1135, 1050}},
        {"smaller than the minimum", {100, 100, 10, 0}, {100, 100, kMinWidth, kMinHeight}},
        {"the largest ints",
         {2147483647, 2147483647, 2147483647, 2147483647},
         {1920, 0, 1280, 1024}},
        {"the smallest ints",
         {-2147483647 - 1, -2147483647 - 1, -2147483647 - 1, 0},
         {0, 0, kMinWidth, kMinHeight}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceOnScreens(c.stored, {kLeft, kRight}, kMinWidth, kMinHeight), c.placed);
    }
}

// A screen of 640 by 200 cannot hold the minimum of 770 by 240, so the window starts at its corner
// and sticks out.
TEST(WindowPlacement, TheMinimumSizeWinsOnASmallScreenAndWithoutScreens) {
    const ScreenRect small{0, 0, 640, 200};
    EXPECT_EQ(PlaceOnScreens({-500, -500, 1135, 637}, {small}, kMinWidth, kMinHeight),
              (ScreenRect{0, 0, kMinWidth, kMinHeight}));
    // Without a screen there is nothing to move the window onto: the position stays, and only the
    // size is raised.
    EXPECT_EQ(PlaceOnScreens({-500, -500, 5, 5}, {}, kMinWidth, kMinHeight),
              (ScreenRect{-500, -500, kMinWidth, kMinHeight}));
}
