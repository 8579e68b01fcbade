#pragma once
// The line attributes of the rail lines and the shown map line files: one row per line
// (rail lines first, in rail list order, then the shown files in list order) with its
// width, colour number and visibility mark, and the ten colour slots the numbers name.
// Unedited, widths and colour numbers come from the files: the slots start from their
// standard colours and each new file colour takes the next slot in order of first
// appearance (from the eleventh distinct colour on, the number is 10). Edited, they are
// what the user left in the table.
#include "common/canvas.h"
#include "lines/linefile.h"
#include "lines/linelayer.h"

#include <array>
#include <string>
#include <vector>

namespace oboro {

inline constexpr int kColourSlots = 10;
inline constexpr std::array<Color, kColourSlots> kStandardSlotColours = {
    0x0000FF, 0xFF0000, 0xFFFF00, 0x000000, 0x808080, 0x008000, 0x808000, 0x000080, 0x00FFFF, 0xFF00FF};
inline constexpr Color kHighlightStartColour = 0x0000FF;
inline constexpr int kHighlightWidth = 3;
inline constexpr int kAllRailWidthStart = 3;
inline constexpr const char* kAttributeShownMark = "●";

struct LineAttributeRow {
    std::string name;     // the file name without folder and extension
    int width = 1;        // pixels
    int colourNumber = 1; // 1..10
    bool shown = true;    // ●
    bool rail = true;     // a rail line (else a shown map line file)
    bool operator==(const LineAttributeRow&) const = default;
};

// 路線色: the file colours, one chosen colour for every rail line, or for all but JR.
enum class RailColourMode { Standard, All, AllButJr };
// 表示路線種別: all lines, JR lines only, all but JR.
enum class RailKinds { All, JrOnly, NotJr };

// One line as the table gets it: its name and its file's look.
struct AttributeSource {
    std::string name;
    LineStyle style;
    bool rail = true;
};

class LineAttributes {
public:
    const std::vector<LineAttributeRow>& rows() const { return rows_; }
    const std::array<Color, kColourSlots>& slotColours() const { return slots_; }
    bool edited() const { return edited_; }

    // The rows for the lines: unedited, from the files (the slots as above); edited, a
    // row that is still the same line (same place, name and kind) keeps what the user
    // set, a new one comes from its file. After a fresh load every row is shown.
    void refresh(const std::vector<AttributeSource>& lines, bool freshLoad);
    // The file values again (戻　す), every slot standard then filled from the files.
    void restoreFromFiles(const std::vector<AttributeSource>& lines);

    // The user's changes: each makes the table edited.
    void setEdited() { edited_ = true; }
    bool setWidth(int row, int width);
    bool setColourNumber(int row, int number);
    void toggleShown(int row);
    void setSlot(int number, Color c);       // 1..10
    void setRailWidths(int width);           // 路線サイズ
    // 表示 / 非表示: every row, or the rail rows (the map line rows the other way).
    void showAll(bool shown, bool railOnly);

    // The colour of a slot number (1..10; 10 beyond).
    Color slotColour(int number) const;

    // How a row is drawn, its file's look given: width and colour from the file unedited,
    // from the row edited; a map line file always takes its slot's colour.
    LineLook lookOf(int row, const LineStyle& file) const;

private:
    std::vector<LineAttributeRow> rows_;
    std::array<Color, kColourSlots> slots_ = kStandardSlotColours;
    bool edited_ = false;
};

} // namespace oboro
