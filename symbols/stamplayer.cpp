/*
 * Draws stamp records onto the map canvas from bitmap pictures in a folder. SymbolImages caches
 * one picture per file name and side. An enlarged picture that matches the program's own drawn
 * shape is redrawn at the new side; any other picture is scaled. Changing the folder empties the
 * cache. drawStamp turns one record into a box of pixels centred on its map point, using the blank
 * picture when a file is missing, and reports each missing file once per MissingSymbols.
 * drawStamps shares one MissingSymbols across a whole list, and recolouredSymbol replaces a
 * picture's black with a colour.
 */
#include "symbols/stamplayer.h"

#include "common/paths.h"
#include "symbols/symbolshapes.h"

#include <QFileInfo>

namespace oboro {

namespace {
// A drawn symbol as a picture: black on white.
QImage pictureOf(const SymbolShape& shape)
{
    // Pixels are opaque black where the shape is set and opaque white elsewhere; Format_RGB32 lets
    // each row be written as 32-bit words.
    QImage img(shape.side(), shape.side(), QImage::Format_RGB32);
    for (int j = 0; j < shape.side(); ++j) {
        auto* row = reinterpret_cast<uint32_t*>(img.scanLine(j));
        for (int i = 0; i < shape.side(); ++i)
            row[i] = shape.at(i, j) ? 0xFF000000u : 0xFFFFFFFFu;
    }
    return img;
}

// The picture is the program's own symbol of that file, pixel for pixel (not a picture
// the user put in its place).
bool isOwnSymbol(const QImage& picture, const std::string& fileName)
{
    // The shape is drawn at the picture's own width; if no shape can be drawn, the picture cannot
    // be one of the program's own.
    const std::optional<SymbolShape> shape = drawSymbolShape(fileName, picture.width());
    if (!shape)
        return false;
    // A pixel counts as set only when its 24 colour bits are all zero. Any mismatch in either
    // direction refuses the match.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int j = 0; j < shape->side(); ++j)
        for (int i = 0; i < shape->side(); ++i)
            if (shape->at(i, j) != ((rgb.pixel(i, j) & 0xFFFFFFu) == 0))
                return false;
    return true;
}
} // namespace

void SymbolImages::setFolder(const QString& folder)
{
    // Keys are file names relative to the folder, so a new folder must drop every cached picture.
    if (folder == folder_)
        return;
    folder_ = folder;
    cache_.clear();
}

QString SymbolImages::path(const std::string& fileName) const { return resolvePath(folder_, fileName); }

bool SymbolImages::exists(const std::string& fileName) const
{
    return !folder_.isEmpty() && QFileInfo(path(fileName)).isFile();
}

const QImage& SymbolImages::picture(const std::string& fileName, int side)
{
    // The side is part of the key, so the same file at 16 and at a print size are two separate
    // entries.
    const auto key = std::make_pair(fileName, side);
    auto it = cache_.find(key);
    if (it != cache_.end())
        return it->second;
    // A missing or unreadable file leaves img null. That null picture is cached too, so later
    // calls return it until the cache is emptied.
    QImage img;
    if (exists(fileName)) {
        img = QImage(path(fileName));
        if (!img.isNull()) {
            // Enlarged for a print, a picture that is one of the program's own symbols
            // is drawn from its shape at the side; any other picture is scaled.
            const bool own = side > img.width() && img.width() == img.height() && isOwnSymbol(img, fileName);
            if (own)
                img = pictureOf(*drawSymbolShape(fileName, side));
            else if (img.width() != side || img.height() != side)
                img = img.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            img = img.convertToFormat(QImage::Format_RGB32);
        }
    }
    // std::map references stay valid across later inserts, so callers may hold the returned
    // reference until the cache is cleared.
    return cache_.emplace(key, std::move(img)).first->second;
}

std::string missingSymbolText(const std::string& fileName)
{
    return "カスタム記号 " + fileName + " が見つかりません                 ";
}

namespace {

// Both tests ignore the top byte and look only at the 24 colour bits.
inline bool isBlack(uint32_t p) { return (p & 0x00FFFFFFu) == 0; }
inline bool isWhite(uint32_t p) { return (p & 0x00FFFFFFu) == 0x00FFFFFFu; }

} // namespace

// Black picture pixels take the record's colour. When transparent, every other pixel leaves the
// map as it is. Otherwise white pixels take the colour under the centre, and other colours are
// copied opaque.
void drawStamp(Canvas& canvas, const ViewState& view, const StampRecord& r, SymbolImages& images,
               MissingSymbols& missing, MessageSink& sink)
{
    // Print sizes draw the symbol as many times larger as every other detail.
    const int box = canvas.detailScale().pixels(symbolBox(r.symbol, r.size));
    const std::string file = symbolFileName(r.symbol, r.size);
    const QImage* pic = &images.picture(file, box);
    // The first time a file is met in this MissingSymbols, a message names it; after that the
    // blank picture stands in silently.
    if (pic->isNull()) {
        if (missing.files.insert(file).second)
            sink.show(missingSymbolText(file), kCustomSymbolTitle, MessageIcon::Exclamation);
        pic = &images.picture(kBlankSymbolFile, box);
        // With no blank picture either, the stamp is skipped, and the message is shown only once.
        if (pic->isNull()) {
            if (!missing.blankMissing)
                sink.show(kNoBlankSymbolText, kCustomSymbolTitle, MessageIcon::Exclamation);
            missing.blankMissing = true;
            return;
        }
    }
    const QPoint centre = MapToPixel(view, r.x, r.y);
    // For a box of 16 centred at (100,50), the stamp covers columns 92..107 and rows 42..57.
    const int left = centre.x() - box / 2;
    const int top = centre.y() - box / 2;
    QImage& img = canvas.image();
    const int w = img.width(), h = img.height();
    if (left >= w || top >= h || left + box <= 0 || top + box <= 0)
        return;
    const uint32_t ink = toPixel(r.color);
    // An opaque stamp's white takes the map colour under its centre (white off the picture).
    uint32_t under = toPixel(kWhite);
    // The colour is read before this stamp writes any pixel, so it is the map, or earlier stamps,
    // under the centre.
    if (!r.transparent)
        under = toPixel(canvas.pixel(centre.x(), centre.y()).value_or(kWhite));
    // Clips the box to the image. For example, top = -5 with a box of 16 starts at j0 = 5, so only
    // visible rows are touched.
    const int j0 = std::max(0, -top), j1 = std::min(box, h - top);
    const int i0 = std::max(0, -left), i1 = std::min(box, w - left);
    for (int j = j0; j < j1; ++j) {
        const auto* src = reinterpret_cast<const uint32_t*>(pic->constScanLine(j));
        auto* dst = reinterpret_cast<uint32_t*>(img.scanLine(top + j)) + left;
        for (int i = i0; i < i1; ++i) {
            const uint32_t p = src[i];
            if (isBlack(p))
                dst[i] = ink;
            else if (r.transparent)
                continue;
            else
                dst[i] = isWhite(p) ? under : (p | 0xFF000000u);
        }
    }
}

void drawStamps(Canvas& canvas, const ViewState& view, const std::vector<StampRecord>& records, SymbolImages& images,
                MessageSink& sink)
{
    // One MissingSymbols per call, so each missing file is reported once per drawing of the list,
    // not once per stamp.
    MissingSymbols missing;
    for (const StampRecord& r : records)
        drawStamp(canvas, view, r, images, missing, sink);
}

QImage recolouredSymbol(const QImage& picture, Color color)
{
    // Works on a converted copy; only pixels whose 24 colour bits are zero change.
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    const uint32_t ink = toPixel(color);
    for (int j = 0; j < out.height(); ++j) {
        auto* row = reinterpret_cast<uint32_t*>(out.scanLine(j));
        for (int i = 0; i < out.width(); ++i)
            if (isBlack(row[i]))
                row[i] = ink;
    }
    return out;
}

} // namespace oboro
