/*
 * Holds the stamp list and the palette's choices and applies every palette and menu operation to
 * them, emitting changed() after its state changes so the window can follow. Drawing takes two
 * paths. The layer() callback draws the whole list whenever the map calls it. A new single stamp,
 * or stamps shown again, are drawn straight over the current picture through pictureToDrawOver and
 * pictureDrawnOver. The stamp tool is armed through the map context. stampAt is the one place a
 * single record is added, and stampAtLonLat feeds it a pending point. File reads replace or append
 * records within kStampCapacity.
 */
#include "symbols/symbolcontroller.h"

#include "common/dms.h"
#include "common/paths.h"
#include "symbols/customsymbols.h"
#include "view/mapcontext.h"

#include <QFileInfo>

namespace oboro {

SymbolController::SymbolController(MapContext& map, QObject* parent) : QObject(parent), map_(map) {}

QString SymbolController::markFolder() const { return QString::fromStdString(programPath(kMarkFolder)); }

Layer SymbolController::layer() const
{
    // The lambda captures this, so the controller must outlive the layer. The folder is set on
    // every call so pictures come from the current mark folder.
    return [this](const RenderContext& ctx) {
        images_.setFolder(markFolder());
        drawStamps(ctx.canvas, ctx.view, stamps_, images_, ctx.messages);
    };
}

// Stamping counts as armed only when the map's stamp tool is on and the palette is not paused.
bool SymbolController::stampingArmed() const { return map_.toolArmed(MouseToolId::Stamp) && !palette_.disabled; }

QPoint SymbolController::readoutPoint(QPoint pointer) const
{
    // While stamping, the readout follows the centre of the cursor picture, using the same offset
    // that stampAt adds to a click.
    return stampingArmed() ? pointer + QPoint(kStampCursorOffset, kStampCursorOffset) : pointer;
}

const QImage& SymbolController::picture(const std::string& fileName, int side) const
{
    // Does not set the folder, so it reads from whatever folder the cache was last given.
    return images_.picture(fileName, side);
}

void SymbolController::reloadPictures()
{
    // The folder is set first so the reload applies to the current mark folder.
    images_.setFolder(markFolder());
    images_.reload();
}

void SymbolController::arm(bool on) { map_.armTool(MouseToolId::Stamp, on); }

void SymbolController::drawOver(const StampRecord& r)
{
    // With no map shown there is nothing to draw on; the record stays in the list for the next
    // redraw.
    if (!map_.mapShown())
        return;
    images_.setFolder(markFolder());
    // A fresh MissingSymbols means a missing file is reported again for each single stamp drawn.
    MissingSymbols missing;
    drawStamp(map_.pictureToDrawOver(), map_.view(), r, images_, missing, map_.messages());
    map_.pictureDrawnOver();
}

// ----------------------------------------------------------------------------- the palette

void SymbolController::openPalette(const std::function<bool(const Message&)>& confirm)
{
    // confirm is asked only when stamps exist. Yes drops them all and redraws, no keeps them, and
    // changed() is emitted either way.
    if (!stamps_.empty() && confirm(Message{kRestartStampsText, kStampTitle, MessageIcon::Question})) {
        stamps_.clear();
        map_.redraw();
    }
    emit changed();
}

bool SymbolController::choose(int symbol)
{
    if (!isKnownSymbol(symbol))
        return false;
    palette_.symbol = symbol;
    palette_.chosen = true;
    images_.setFolder(markFolder());
    // A numbered mark without its picture cannot be stamped.
    arm(!isNumberedMark(symbol) || images_.exists(symbolFileName(symbol, kStandardStamp)));
    emit changed();
    return map_.toolArmed(MouseToolId::Stamp);
}

void SymbolController::closePalette()
{
    arm(false);
    emit changed();
}

void SymbolController::setColor(Color c)
{
    // Only the 24 colour bits are kept, the same range the file reader accepts.
    palette_.color = c & 0xFFFFFFu;
    emit changed();
}

void SymbolController::setSize(int size)
{
    // Sizes other than 14, 16 and 18 are ignored, and no signal is emitted.
    if (!isStampSize(size))
        return;
    palette_.size = size;
    emit changed();
}

void SymbolController::setTransparent(bool on)
{
    palette_.transparent = on;
    emit changed();
}

// ----------------------------------------------------------------------------- stamping

void SymbolController::stampWhilePaused()
{
    map_.messages().show(kStampingOffText, kStampingOffTitle, MessageIcon::Exclamation);
    arm(false);
    emit changed();
}

void SymbolController::stampAt(int px, int py)
{
    SymbolPalette& p = palette_;
    // Without a chosen symbol or a shown map the request does nothing. A pending longitude and
    // latitude point is dropped silently so it cannot apply to a later click.
    if (!p.chosen || !map_.mapShown()) {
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
                                : PixelToDataUnits(map_.view(), px + kStampCursorOffset, py + kStampCursorOffset);
    // Cleared before the checks below, so a pending point is used once even when the stamp is
    // refused.
    p.pending.reset();
    images_.setFolder(markFolder());
    // A custom symbol without its file at the chosen size is refused instead of being drawn as the
    // blank picture.
    if (isCustomSymbol(p.symbol) && !images_.exists(symbolFileName(p.symbol, p.size))) {
        map_.messages().show(kBlankCustomText, kCustomSymbolTitle, MessageIcon::Exclamation);
        return;
    }
    if (static_cast<int>(stamps_.size()) >= kStampCapacity) {
        map_.messages().show(kStampTableFullText, kStampTitle, MessageIcon::Exclamation);
        return;
    }
    const StampRecord r{p.symbol, at.x(), at.y(), p.color, p.size, p.transparent};
    stamps_.push_back(r);
    // If stamps were hidden, a full redraw shows every stamp along with the new one; otherwise
    // only the new one is drawn over the current picture.
    if (!shown_) {
        // A new stamp is meant to be seen: hidden stamps come back with it.
        shown_ = true;
        map_.redraw();
    } else {
        drawOver(r);
    }
    emit changed();
}

void SymbolController::stampAtLonLat(const std::string& lonText, const std::string& latText, bool gsiCorrection)
{
    if (palette_.disabled) {
        stampWhilePaused();
        return;
    }
    if (!palette_.chosen) {
        map_.messages().show(kNoSymbolChosenText, kStampTitle, MessageIcon::Exclamation);
        return;
    }
    // parseDms reports unreadable text with a negative value; the latitude is parsed only after
    // the longitude passes.
    const float lon = parseDms(lonText);
    if (lon < 0) {
        map_.messages().show(kDmsErrorText, kDmsErrorTitle);
        return;
    }
    const float lat = parseDms(latText);
    if (lat < 0) {
        map_.messages().show(kDmsErrorText, kDmsErrorTitle);
        return;
    }
    QPoint at(longitudeToMapX(lon), latitudeToMapY(lat));
    if (gsiCorrection)
        at += QPoint(kGsiCorrectionX, kGsiCorrectionY);
    // stampAt uses this point instead of its pixel arguments, so (0,0) is never used as a
    // position.
    palette_.pending = at;
    stampAt(0, 0);
}

void SymbolController::undo()
{
    if (stamps_.empty())
        return;
    // Drawn stamps cannot be undrawn, so removing the last one needs a full redraw.
    stamps_.pop_back();
    map_.redraw();
    emit changed();
}

void SymbolController::clear(const std::function<bool(const Message&)>& confirm)
{
    // With an empty list nothing is asked and nothing is emitted.
    if (stamps_.empty() || !confirm(Message{kClearStampsText, kStampTitle, MessageIcon::Question}))
        return;
    stamps_.clear();
    map_.redraw();
    emit changed();
}

void SymbolController::discardStamps()
{
    // Unlike clear(), this asks no question and does not redraw.
    stamps_.clear();
    emit changed();
}

void SymbolController::toggleShown()
{
    // Hiding always redraws the map. Showing draws every stamp over the current picture when a map
    // is shown, and otherwise falls back to a redraw.
    shown_ = !shown_;
    if (shown_ && map_.mapShown()) {
        // Shown again: drawn over the picture as it is.
        images_.setFolder(markFolder());
        drawStamps(map_.pictureToDrawOver(), map_.view(), stamps_, images_, map_.messages());
        map_.pictureDrawnOver();
    } else {
        map_.redraw();
    }
    emit changed();
}

void SymbolController::toggleDisabled()
{
    palette_.disabled = !palette_.disabled;
    // Resuming arms the tool only if a symbol has been chosen; pausing always disarms it.
    // stampingSwitched is emitted before changed.
    arm(!palette_.disabled && palette_.chosen);
    emit stampingSwitched();
    emit changed();
}

// ----------------------------------------------------------------------------- symbol files

void SymbolController::restore(std::vector<StampRecord> stamps)
{
    // Records beyond kStampCapacity are dropped and the first ones kept. The list is marked shown
    // and the size reset to 16, with no redraw here.
    if (stamps.size() > static_cast<size_t>(kStampCapacity))
        stamps.resize(kStampCapacity);
    stamps_ = std::move(stamps);
    shown_ = true;
    palette_.size = kStandardStamp;
    emit changed();
}

bool SymbolController::read(const std::string& path, StampFileKind kind, bool append)
{
    // Only .mks files can be appended; a .mrk read always replaces the list, whatever append says.
    const bool adding = append && kind == StampFileKind::Mks;
    // For example, with 990 stamps held an appended .mks has room for 10. A file with 11 records
    // is refused whole and the list is kept.
    const int room = kStampCapacity - (adding ? static_cast<int>(stamps_.size()) : 0);
    StampFileRead file = readStampFile(path, kind, room);
    if (!file.ok()) {
        map_.messages().show(*file.error);
        return false;
    }
    // The list is cleared only after a successful read, so a refused file leaves the old stamps in
    // place.
    if (!adding)
        stamps_.clear();
    stamps_.insert(stamps_.end(), file.records.begin(), file.records.end());
    palette_.lastFileName = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    shown_ = true;
    map_.redraw();
    emit changed();
    return true;
}

bool SymbolController::write(const std::string& path, StampFileKind kind)
{
    // An empty list cannot be saved as .mks, but a .mrk save writes just "0,STAMP_CT".
    if (kind == StampFileKind::Mks && stamps_.empty()) {
        map_.messages().show(kNoStampsToSaveText, kStampSaveErrorTitle, MessageIcon::Exclamation);
        return false;
    }
    if (!writeStampFile(path, stamps_, kind, map_.messages()))
        return false;
    palette_.lastFileName = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    emit changed();
    return true;
}

bool SymbolController::addFiles(const std::vector<std::string>& paths)
{
    const size_t before = stamps_.size();
    bool ok = true;
    for (const std::string& path : paths) {
        // The kind is chosen by extension alone: ".mks" in any case is read as .mks, and
        // everything else as .mrk.
        const StampFileKind kind = QString::fromStdString(path).endsWith(QLatin1String(".mks"), Qt::CaseInsensitive)
                                       ? StampFileKind::Mks
                                       : StampFileKind::Mrk;
        // Room shrinks as files are added. The first refused file stops the loop, but records from
        // earlier files stay in the list.
        StampFileRead file = readStampFile(path, kind, kStampCapacity - static_cast<int>(stamps_.size()));
        if (!file.ok()) {
            map_.messages().show(*file.error);
            ok = false;
            break;
        }
        stamps_.insert(stamps_.end(), file.records.begin(), file.records.end());
    }
    // Redraws only when something was added; shown_ and lastFileName are left unchanged.
    if (stamps_.size() != before) {
        map_.redraw();
        emit changed();
    }
    return ok;
}

// ----------------------------------------------------------------------------- custom symbols

bool SymbolController::deleteCustom(const std::function<bool(const Message&)>& confirm)
{
    if (!confirm(Message{kDeleteCustomText, kCustomSymbolTitle, MessageIcon::Question}))
        return false;
    deleteCustomSymbols(markFolder());
    images_.reload();
    // The palette starts again as at the start of the program.
    const std::string lastFile = palette_.lastFileName;
    palette_ = SymbolPalette{};
    palette_.lastFileName = lastFile;
    arm(false);
    shown_ = true;
    map_.redraw();
    emit changed();
    return true;
}

bool SymbolController::copyCustomIn(const QString& folder, const std::function<bool(const Message&)>& confirm)
{
    // Copying a folder onto itself is refused before anything is asked.
    if (sameFolder(folder, markFolder())) {
        map_.messages().show(kSameFolderText, kCustomSymbolTitle, MessageIcon::Exclamation);
        return false;
    }
    if (!confirm(Message{copyInQuestion(folder), kCustomSymbolTitle, MessageIcon::Question}))
        return false;
    copyCustomSymbols(folder, markFolder(), map_.messages());
    images_.reload();
    map_.redraw();
    emit changed();
    return true;
}

bool SymbolController::copyCustomOut(const QString& folder, const std::function<bool(const Message&)>& confirm)
{
    if (sameFolder(folder, markFolder())) {
        map_.messages().show(kSameFolderText, kCustomSymbolTitle, MessageIcon::Exclamation);
        return false;
    }
    if (!confirm(Message{copyOutQuestion(folder), kCustomSymbolTitle, MessageIcon::Question}))
        return false;
    // Copying out changes nothing in the mark folder, so there is no reload, redraw or signal.
    copyCustomSymbols(markFolder(), folder, map_.messages());
    return true;
}

} // namespace oboro
