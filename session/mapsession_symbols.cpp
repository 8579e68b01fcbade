// The stamped symbols of the open map: the palette's choices, stamping by click and by
// longitude and latitude, undo, hide, clear, the symbol files and the custom symbols.
// The stamps are drawn after the map lines and before the labels (RenderHooks::symbols).
#include "session/mapsession.h"

#include "common/dms.h"
#include "common/paths.h"
#include "symbols/customsymbols.h"

#include <QFileInfo>

namespace oboro {

// Resolved from the program's path on each call; every draw or picture lookup sets it on
// symbolImages first.
QString MapSession::markFolder() const { return QString::fromStdString(programPath(kMarkFolder)); }

void MapSession::installSymbolLayers()
{
    // Every stamp is drawn on each render, with problems reported through the render context's
    // messages.
    hooks_.symbols = [this](RenderContext& ctx) {
        symbolImages.setFolder(markFolder());
        drawStamps(ctx.canvas, ctx.view, stamps, symbolImages, ctx.messages);
    };
}

// One stamp is drawn straight onto the cached canvas instead of rendering the whole map, then
// pictureDrawnOver is called for the changed picture; a fresh MissingSymbols is used for each
// call.
void MapSession::drawStampOver(const StampRecord& r)
{
    if (!mapShown_)
        return;
    symbolImages.setFolder(markFolder());
    MissingSymbols missing;
    drawStamp(canvas_, view_, r, symbolImages, missing, messages_);
    pictureDrawnOver();
}

void MapSession::openSymbolPalette(const std::function<bool(const Message&)>& confirm)
{
    // The stamps are cleared only when there are some and the confirm callback returns true;
    // changed is emitted either way.
    if (!stamps.empty() && confirm(Message{kRestartStampsText, kStampTitle, MessageIcon::Question})) {
        stamps.clear();
        redraw();
    }
    emit changed();
}

bool MapSession::chooseSymbol(int symbol)
{
    // An unknown number leaves the palette as it was.
    if (!isKnownSymbol(symbol))
        return false;
    // The symbol counts as chosen even when it cannot be armed, so chosen can be true while armed
    // is false.
    symbolPalette.symbol = symbol;
    symbolPalette.chosen = true;
    symbolImages.setFolder(markFolder());
    // A numbered mark without its picture cannot be stamped.
    symbolPalette.armed = !isNumberedMark(symbol) || symbolImages.exists(symbolFileName(symbol, kStandardStamp));
    emit changed();
    return symbolPalette.armed;
}

void MapSession::closeSymbolPalette()
{
    // Only armed is cleared: stampAt checks chosen, not armed, so stampAtLonLat still stamps the
    // last chosen symbol.
    symbolPalette.armed = false;
    emit changed();
}

void MapSession::stampWhilePaused()
{
    messages_.show(kStampingOffText, kStampingOffTitle, MessageIcon::Exclamation);
    symbolPalette.armed = false;
    emit changed();
}

void MapSession::stampAt(int px, int py)
{
    SymbolPalette& p = symbolPalette;
    // The pending point is cleared on these returns too, so a point from stampAtLonLat never
    // carries into a later click.
    if (!p.chosen || !mapShown_) {
        p.pending.reset();
        return;
    }
    if (p.disabled) {
        stampWhilePaused();
        return;
    }
    // The centre of the cursor's picture, kept as a point of the data so that it stays
    // on its place in either datum.
    const QPoint at = p.pending ? *p.pending
                                : PixelToDataUnits(view_, px + kStampCursorOffset, py + kStampCursorOffset);
    // A pending point from stampAtLonLat takes the place of the click; the click itself is shifted
    // by kStampCursorOffset on both axes, the same shift readoutPoint applies.
    p.pending.reset();
    symbolImages.setFolder(markFolder());
    // A custom symbol needs its picture at the palette's current size.
    if (isCustomSymbol(p.symbol) && !symbolImages.exists(symbolFileName(p.symbol, p.size))) {
        messages_.show(kBlankCustomText, kCustomSymbolTitle, MessageIcon::Exclamation);
        return;
    }
    // A full table leaves the stamps unchanged; this is checked only after the picture check.
    if (static_cast<int>(stamps.size()) >= kStampCapacity) {
        messages_.show(kStampTableFullText, kStampTitle, MessageIcon::Exclamation);
        return;
    }
    const StampRecord r{p.symbol, at.x(), at.y(), p.color, p.size, p.transparent};
    stamps.push_back(r);
    if (!tools.symbolsShown) {
        // A new stamp is meant to be seen: hidden stamps come back with it.
        tools.symbolsShown = true;
        redraw();
    } else {
        // Already shown, so the new stamp is drawn over the cached picture without a full redraw.
        drawStampOver(r);
    }
    emit changed();
}

void MapSession::stampAtLonLat(const std::string& lonText, const std::string& latText, bool gsiCorrection)
{
    // Paused is checked before chosen, so a paused palette shows the paused message even with no
    // symbol chosen.
    if (symbolPalette.disabled) {
        stampWhilePaused();
        return;
    }
    if (!symbolPalette.chosen) {
        messages_.show(kNoSymbolChosenText, kStampTitle, MessageIcon::Exclamation);
        return;
    }
    const float lon = parseDms(lonText);
    // parseDms gives a negative value for bad text; the latitude is parsed only after the
    // longitude passed, so one message is shown per attempt.
    if (lon < 0) {
        messages_.show(kDmsErrorText, kDmsErrorTitle);
        return;
    }
    const float lat = parseDms(latText);
    if (lat < 0) {
        messages_.show(kDmsErrorText, kDmsErrorTitle);
        return;
    }
    QPoint at(longitudeToMapX(lon), latitudeToMapY(lat));
    // The correction is added in map units after the conversion.
    if (gsiCorrection)
        at += QPoint(kGsiCorrectionX, kGsiCorrectionY);
    symbolPalette.pending = at;
    // The pixel arguments are ignored because the pending point is set; with no map shown, stampAt
    // drops the point without a message.
    stampAt(0, 0);
}

void MapSession::undoStamp()
{
    if (stamps.empty())
        return;
    // The last stamp is removed, whether it was clicked or read from a file, and the picture is
    // rendered again.
    stamps.pop_back();
    redraw();
    emit changed();
}

void MapSession::clearStamps(const std::function<bool(const Message&)>& confirm)
{
    if (stamps.empty() || !confirm(Message{kClearStampsText, kStampTitle, MessageIcon::Question}))
        return;
    stamps.clear();
    redraw();
    emit changed();
}

void MapSession::toggleStampsShown()
{
    tools.symbolsShown = !tools.symbolsShown;
    // Hiding, or any toggle with no map shown, goes through redraw.
    if (tools.symbolsShown && mapShown_) {
        // Shown again: drawn over the picture as it is.
        symbolImages.setFolder(markFolder());
        drawStamps(canvas_, view_, stamps, symbolImages, messages_);
        pictureDrawnOver();
    } else {
        redraw();
    }
    emit changed();
}

void MapSession::toggleStampingDisabled()
{
    symbolPalette.disabled = !symbolPalette.disabled;
    // On resuming, the palette is armed again only if a symbol was chosen.
    symbolPalette.armed = !symbolPalette.disabled && symbolPalette.chosen;
    // A distance drag that was starting is abandoned.
    measure_.cancelTwoPoint();
    emit changed();
}

void MapSession::setStampColor(Color c)
{
    // Only the low 24 bits are kept, e.g. 0x12345678 becomes 0x345678.
    symbolPalette.color = c & 0xFFFFFFu;
    emit changed();
}

void MapSession::setStampSize(int size)
{
    // A size that isStampSize rejects is ignored without a message.
    if (!isStampSize(size))
        return;
    symbolPalette.size = size;
    emit changed();
}

void MapSession::setStampTransparent(bool on)
{
    symbolPalette.transparent = on;
    emit changed();
}

bool MapSession::readStamps(const std::string& path, StampFileKind kind, bool append)
{
    // Only an Mks file can be appended; every other kind replaces the stamps. Appending to 30
    // stamps gives the reader room for kStampCapacity − 30 records.
    const bool adding = append && kind == StampFileKind::Mks;
    const int room = kStampCapacity - (adding ? static_cast<int>(stamps.size()) : 0);
    StampFileRead read = readStampFile(path, kind, room);
    // The stamps are cleared only after a good read, so a failed read leaves them unchanged.
    if (!read.ok()) {
        messages_.show(*read.error);
        return false;
    }
    if (!adding)
        stamps.clear();
    stamps.insert(stamps.end(), read.records.begin(), read.records.end());
    symbolPalette.lastFileName = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    // Stamps that were read are shown even if stamps were hidden.
    tools.symbolsShown = true;
    redraw();
    emit changed();
    return true;
}

bool MapSession::writeStamps(const std::string& path, StampFileKind kind)
{
    // An empty Mks save is refused; other kinds are written even when there are no stamps.
    if (kind == StampFileKind::Mks && stamps.empty()) {
        messages_.show(kNoStampsToSaveText, kStampSaveErrorTitle, MessageIcon::Exclamation);
        return false;
    }
    if (!writeStampFile(path, stamps, kind, messages_))
        return false;
    // Only the file name, without its folder, is kept.
    symbolPalette.lastFileName = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    emit changed();
    return true;
}

bool MapSession::deleteCustomSymbols(const std::function<bool(const Message&)>& confirm)
{
    if (!confirm(Message{kDeleteCustomText, kCustomSymbolTitle, MessageIcon::Question}))
        return false;
    oboro::deleteCustomSymbols(markFolder());
    symbolImages.reload();
    // The palette starts again as at the start of the program.
    const std::string lastFile = symbolPalette.lastFileName;
    symbolPalette = SymbolPalette{};
    symbolPalette.lastFileName = lastFile;
    tools.symbolsShown = true;
    redraw();
    emit changed();
    return true;
}

bool MapSession::copyCustomSymbolsIn(const QString& folder, const std::function<bool(const Message&)>& confirm)
{
    // The same-folder check comes before the confirm, so no question is asked for a copy onto
    // itself.
    if (sameFolder(folder, markFolder())) {
        messages_.show(kSameFolderText, kCustomSymbolTitle, MessageIcon::Exclamation);
        return false;
    }
    if (!confirm(Message{copyInQuestion(folder), kCustomSymbolTitle, MessageIcon::Question}))
        return false;
    copyCustomSymbols(folder, markFolder(), messages_);
    symbolImages.reload();
    redraw();
    emit changed();
    return true;
}

bool MapSession::copyCustomSymbolsOut(const QString& folder, const std::function<bool(const Message&)>& confirm)
{
    if (sameFolder(folder, markFolder())) {
        messages_.show(kSameFolderText, kCustomSymbolTitle, MessageIcon::Exclamation);
        return false;
    }
    if (!confirm(Message{copyOutQuestion(folder), kCustomSymbolTitle, MessageIcon::Question}))
        return false;
    copyCustomSymbols(markFolder(), folder, messages_);
    return true;
}

QPoint MapSession::readoutPoint(QPoint pointer) const
{
    // While stamping is armed, the readout shows the point where stampAt would place the stamp.
    return stampingArmed() ? pointer + QPoint(kStampCursorOffset, kStampCursorOffset) : pointer;
}

} // namespace oboro
