#pragma once
// The window is laid out in designed pixels for the designed interface font. A bigger interface
// font (a 150 % or 200 % text setting) grows the layout with it, so that no text is cut; a
// scaled screen (QT_SCALE_FACTOR, a high-density display) needs nothing here, as Qt scales
// pixels and fonts alike there.

class QFont;
class QWidget;

namespace kt {

// The factor for an interface font: its pixel height over the designed one, and exactly 1 for
// the designed size, sizes a little above it and every smaller size.
double DesignScaleFor(const QFont& font);

// A designed length at scale, rounded.
int Scaled(int designed, double scale);

// Scales what is fixed in designed pixels in the named widgets below root (the window's own
// components): fixed widths and heights, the place and size of widgets that no layout
// manages, pixel-sized fonts, icon sizes and layout margins. Nothing happens at scale 1.
void ScaleDesign(QWidget* root, double scale);

}  // namespace kt
