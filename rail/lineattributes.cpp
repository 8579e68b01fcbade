/*
 * Keeps one width, colour number and visibility row per line, plus the ten colour slots; refresh
 * rebuilds them from AttributeSource lists. Each setter checks its input and sets edited_. Once
 * edited_ is set, refresh and lookOf take values from the rows instead of from the files.
 */
#include "rail/lineattributes.h"

#include <algorithm>

namespace oboro {

void LineAttributes::refresh(const std::vector<AttributeSource>& lines, bool freshLoad)
{
    std::vector<LineAttributeRow> next;
    next.reserve(lines.size());
    std::vector<Color> seen; // the file colours in order of first appearance
    // While unedited, the slots are reset on every refresh so they can be refilled from the files
    // in order of first appearance.
    if (!edited_)
        slots_ = kStandardSlotColours;
    for (size_t i = 0; i < lines.size(); ++i) {
        const AttributeSource& l = lines[i];
        LineAttributeRow r;
        r.name = l.name;
        r.rail = l.rail;
        // A row counts as the same line only if the old row at the same index has the same name
        // and kind, so a reordering makes the later rows count as new.
        const LineAttributeRow* old = i < rows_.size() ? &rows_[i] : nullptr;
        const bool same = old && old->name == r.name && old->rail == r.rail;
        if (same)
            r.shown = old->shown;
        if (freshLoad)
            r.shown = true;
        if (edited_ && same) {
            r.width = old->width;
            r.colourNumber = old->colourNumber;
        } else {
            r.width = l.style.size;
            // Example: file colours A, B, A, C give numbers 1, 2, 1, 3 and, unedited, slots 1 to 3
            // become A, B and C. The eleventh distinct colour and any later new one get 10 without
            // taking a slot. Only rows computed from files add to seen.
            const auto it = std::find(seen.begin(), seen.end(), l.style.color);
            if (it != seen.end()) {
                r.colourNumber = static_cast<int>(it - seen.begin()) + 1;
            } else if (seen.size() < static_cast<size_t>(kColourSlots)) {
                seen.push_back(l.style.color);
                r.colourNumber = static_cast<int>(seen.size());
                if (!edited_)
                    slots_[seen.size() - 1] = l.style.color;
            } else {
                r.colourNumber = kColourSlots;
            }
        }
        next.push_back(std::move(r));
    }
    rows_ = std::move(next);
}

void LineAttributes::restoreFromFiles(const std::vector<AttributeSource>& lines)
{
    // Clearing edited_ first makes refresh rebuild every row and slot from the files; freshLoad
    // false keeps the visibility of each line that is still the same.
    edited_ = false;
    refresh(lines, false);
}

bool LineAttributes::setWidth(int row, int width)
{
    // An out-of-range row or width is refused, and the table stays unedited.
    if (row < 0 || row >= static_cast<int>(rows_.size()) || width < kMinLineSize || width > kMaxLineSize)
        return false;
    rows_[row].width = width;
    edited_ = true;
    return true;
}

bool LineAttributes::setColourNumber(int row, int number)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()) || number < 1 || number > kColourSlots)
        return false;
    rows_[row].colourNumber = number;
    edited_ = true;
    return true;
}

void LineAttributes::toggleShown(int row)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    rows_[row].shown = !rows_[row].shown;
    edited_ = true;
}

void LineAttributes::setSlot(int number, Color c)
{
    if (number < 1 || number > kColourSlots)
        return;
    slots_[number - 1] = c;
    edited_ = true;
}

void LineAttributes::setRailWidths(int width)
{
    width = std::clamp(width, kMinLineSize, kMaxLineSize);
    for (LineAttributeRow& r : rows_)
        if (r.rail)
            r.width = width;
    edited_ = true;
}

void LineAttributes::showAll(bool shown, bool railOnly)
{
    for (LineAttributeRow& r : rows_)
        r.shown = railOnly ? (r.rail ? shown : !shown) : shown;
    edited_ = true;
}

Color LineAttributes::slotColour(int number) const
{
    // Numbers below 1 read slot 1, and numbers above 10 read slot 10.
    return slots_[static_cast<size_t>(std::clamp(number, 1, kColourSlots) - 1)];
}

LineLook LineAttributes::lookOf(int row, const LineStyle& file) const
{
    LineLook look = oboro::lookOf(file);
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return look;
    const LineAttributeRow& r = rows_[row];
    // Edited rows give both width and slot colour. Unedited, a rail line keeps its file colour,
    // while a map line file still takes its slot colour.
    if (edited_) {
        look.width = r.width;
        look.color = slotColour(r.colourNumber);
    } else if (!r.rail) {
        look.color = slotColour(r.colourNumber);
    }
    return look;
}

} // namespace oboro
