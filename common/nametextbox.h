#pragma once
// The box a map name takes, reckoned without the font.
#include <QSize>
#include <string_view>

namespace oboro {

// The box a map name takes at a font size, reckoned from its characters alone so that it
// does not depend on the fonts of the machine: one em (fontPixels of the size) per
// character, the full-width cell of the map font (kana and other narrower glyphs take
// less), and the font's line, em + em / 16 rounded up, high. Canvas::textOut writes the
// name with its top-left corner at the box's.
QSize nameTextBox(std::string_view utf8, int size);

} // namespace oboro
