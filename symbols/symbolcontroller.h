#pragma once
// The stamped symbols of the open map: the stamp records (in the order of placement, at
// most kStampCapacity, discarded with each new selection), the palette's choices,
// whether the stamps are drawn, and the bitmaps of the mark folder. The state is the
// controller's own; the palette window and the main window read it through const views
// and change it through the operations. A chosen symbol awaits map clicks: that arms
// the map's Stamp tool. The stamps are drawn after the map lines and before the labels.
#include "symbols/stamplayer.h"
#include "symbols/stamps.h"
#include "symbols/symbolpalette.h"
#include "view/render.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace oboro {

class MapContext;

class SymbolController : public QObject {
    Q_OBJECT
public:
    explicit SymbolController(MapContext& map, QObject* parent = nullptr);

    const std::vector<StampRecord>& stamps() const { return stamps_; }
    const SymbolPalette& palette() const { return palette_; }
    // 表 示 / 非表示: the stamps are drawn.
    bool shown() const { return shown_; }
    // Map clicks stamp the current symbol.
    bool stampingArmed() const;
    // The point the readout shows: where a stamp would land while clicks stamp.
    QPoint readoutPoint(QPoint pointer) const;
    // The mark folder of the program folder.
    QString markFolder() const;
    // The picture of a file of the mark folder at a side (null when it is missing).
    const QImage& picture(const std::string& fileName, int side) const;
    // The files of the mark folder changed: their pictures are read again.
    void reloadPictures();

    // ---- the palette (`confirm` answers a question, true for OK)
    // 地図記号 / 記号パレットを開く: with stamps on the map, OK starts anew, Cancel adds.
    void openPalette(const std::function<bool(const Message&)>& confirm);
    // A palette picture: the symbol becomes current and clicks stamp it (a numbered mark
    // whose file is missing is not armed). False when it was not armed.
    bool choose(int symbol);
    // 閉じる: clicks no longer stamp; the stamps stay.
    void closePalette();
    void setColor(Color c);
    void setSize(int size);
    void setTransparent(bool on);

    // ---- stamping (pixels of the picture)
    // A click while armed: a stamp of the current symbol where the cursor shows it (or at
    // the pending position), drawn over the picture.
    void stampAt(int px, int py);
    // A click while armed and stamping is off: the message, and clicks no longer stamp.
    void stampWhilePaused();
    // 実行: a stamp at a longitude and latitude typed as ddd.mmss.
    void stampAtLonLat(const std::string& lonText, const std::string& latText, bool gsiCorrection);
    void undo();                                                    // 戻 す
    // A work file's stamps replace the stamps, shown, with the standard size chosen (no
    // drawing).
    void restore(std::vector<StampRecord> stamps);
    void clear(const std::function<bool(const Message&)>& confirm); // クリア
    // A new selection: the stamps go without a question (no drawing).
    void discardStamps();
    void toggleShown();                                             // 表 示 / 非表示
    void toggleDisabled();                                          // 無 効 / 有効

    // ---- symbol files
    // A read replaces the stamps (or adds to them); a refused file changes nothing.
    // Writing .mks with no stamps is refused with its message.
    bool read(const std::string& path, StampFileKind kind, bool append);
    bool write(const std::string& path, StampFileKind kind);
    // The stamps of every file (.mrk or .mks by its name) added in turn, up to the
    // capacity; a refused file stops with its message (false), the files before it stay
    // added. The render command's --marks.
    bool addFiles(const std::vector<std::string>& paths);

    // ---- the custom symbols of the mark folder: delete them all, or copy them in from a
    // folder or out to it (refused for the mark folder itself).
    bool deleteCustom(const std::function<bool(const Message&)>& confirm);
    bool copyCustomIn(const QString& folder, const std::function<bool(const Message&)>& confirm);
    bool copyCustomOut(const QString& folder, const std::function<bool(const Message&)>& confirm);

    // ---- what the drawing reads
    Layer layer() const;

signals:
    void changed();
    // 無 効 / 有効 was pressed: a distance drag that was starting is abandoned.
    void stampingSwitched();

private:
    // The map's Stamp tool follows whether clicks stamp.
    void arm(bool on);
    void drawOver(const StampRecord& r);

    MapContext& map_;
    std::vector<StampRecord> stamps_;
    SymbolPalette palette_;
    bool shown_ = true;
    mutable SymbolImages images_; // read once, kept until reloadPictures
};

} // namespace oboro
