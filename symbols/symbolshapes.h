#pragma once
// The shapes of the program's own symbols: the 21 map symbols (100..120, at 16, 14 and
// 18 pixels), the seven numbered marks and the plain marks (200..220). Every shape is
// described once in a 16-unit square and sampled at the pixel centres of the side it is
// drawn at, so the same side always gives the same pixels. tools/mkmarks writes them as
// the bitmaps of the mark folder; stamps on a print are drawn from them at the print's
// size instead of enlarging those bitmaps.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace oboro {

// A drawn symbol: side × side pixels, true for black.
class SymbolShape {
public:
    SymbolShape(int side, std::vector<bool> pixels) : side_(side), px_(std::move(pixels)) {}
    int side() const { return side_; }
    bool at(int i, int j) const { return px_[static_cast<size_t>(j * side_ + i)]; }

private:
    int side_;
    std::vector<bool> px_;
};

// The program's own symbol files and the side each is drawn at: "100.bmp" (16),
// "100s.bmp" (14), "100m.bmp" (18) … "mark1.bmp" … "200.bmp" … "blank.bmp".
std::vector<std::pair<std::string, int>> ownSymbolFiles();

// The symbol of one of those files drawn at a side; on a side larger than the file's own
// the strokes grow with it, so the symbol is its own picture enlarged, drawn sharp.
// Nothing for any other file name (custom symbols) or a side below 1.
std::optional<SymbolShape> drawSymbolShape(const std::string& fileName, int side);

} // namespace oboro
