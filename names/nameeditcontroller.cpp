/*
 * Runs three map-click editors over the municipality names of the open map: moving names, deleting
 * them and adding them. Map clicks enter through clickAt, are converted to data units and are
 * routed by the editors' state flags. Moves change the in-memory name tables at once through
 * map_.moveName and reach the area's map file only when writeCorrections runs. Deletions and
 * additions rewrite the file first and touch the tables only after that succeeds. Each operation
 * ends in updateTool, which arms the name editing tool while any editor waits for a click and
 * emits changed.
 */
#include "names/nameeditcontroller.h"

#include "common/paths.h"
#include "common/textfile.h"
#include "mapdata/maprewrite.h"
#include "view/mapcontext.h"
#include "view/projection.h"

#include <algorithm>
#include <cstdlib>

namespace oboro {

namespace {

constexpr const char* kCorrectTitle = "市区町村名表示位置編集";
constexpr const char* kWriteTitle = "地図ファイルの書き換え";
// near compares strictly, so a name at (1000, 2000) is picked by a click at (1099, 2000) but not
// by one at (1100, 2000).
constexpr int kPickTolerance = 100;   // map units, the position editor
constexpr int kDeleteTolerance = 50;  // map units, the deletion

// Each axis is tested on its own, so the hit area is a square, not a circle. The difference is
// taken in 64 bits so that extreme int32 coordinates cannot overflow.
bool near(int32_t a, int32_t b, int tolerance) { return std::abs(static_cast<int64_t>(a) - b) < tolerance; }

} // namespace

NameEditController::NameEditController(MapContext& map, QObject* parent) : QObject(parent), map_(map)
{
    // Another map: the list and the picks belonged to the one before (its unsaved moves
    // went with its tables).
    connect(&map_, &MapContext::mapChanged, this, [this] {
        rows_.clear();
        count_ = 0;
        currentRow_ = -1;
        pickedIndex_ = -1;
        step_ = CorrectionStep::Idle;
        deletion_ = {};
        // The typed name survives the reset so that the addition box keeps its text across the map
        // change.
        const std::string name = addition_.name;
        addition_ = {};
        addition_.name = name;
        updateTool();
    });
}

std::string NameEditController::mapFileOf(int area)
{
    // The area number is zero-padded to two digits: area 7 gives 07.MAP and area 13 gives 13.MAP.
    return programPathf("\\MAPDATA\\%02d.MAP", area);
}

void NameEditController::tell(const std::string& text, const std::string& title, MessageIcon icon)
{
    map_.messages().show(text, title, icon);
}

void NameEditController::updateTool()
{
    // Picked is left out because its next step is a button (新座標指定), not a click on the map.
    const bool waiting = step_ == CorrectionStep::Picking || step_ == CorrectionStep::Placing || deletion_.picking ||
                         addition_.placing;
    map_.armTool(MouseToolId::NameEdit, waiting);
    emit changed();
}

// ---- the name position editor

bool NameEditController::correctionsWritable() const { return map_.store().selectedAreas.size() == 1; }

bool NameEditController::unsavedMoves() const
{
    // Bounded by both count_ and rows_.size() because rows_ can carry one uncounted row from a
    // pick that found nothing. A row with `to` set has been moved in memory; writeCorrections
    // empties the list after writing, so every remaining moved row is unsaved.
    for (int i = 0; i < count_ && i < static_cast<int>(rows_.size()); ++i)
        if (rows_[static_cast<size_t>(i)].to)
            return true;
    return false;
}

bool NameEditController::startCorrections()
{
    if (!map_.switches().townNames) {
        tell("市区町村名が表示されていませんので，表示位置を変更できません　　　", kCorrectTitle);
        return false;
    }
    // Several areas only warn: the moves still work in memory, and correctionsWritable keeps them
    // from being written.
    if (map_.store().selectedAreas.size() > 1)
        tell("複数の都府県にまたがっていますので，表示位置の変更はできますが，\n変更位置を保存することはできません",
             kCorrectTitle);
    rows_.clear();
    count_ = 0;
    currentRow_ = -1;
    pickedIndex_ = -1;
    step_ = CorrectionStep::Idle;
    correcting_ = true;
    updateTool();
    return true;
}

void NameEditController::pickName()
{
    // A pick can start only while the editor is open and no other pick or place is pending.
    if (!correcting_ || step_ != CorrectionStep::Idle)
        return;
    step_ = CorrectionStep::Picking;
    updateTool();
}

void NameEditController::placeName()
{
    if (step_ != CorrectionStep::Picked)
        return;
    step_ = CorrectionStep::Placing;
    updateTool();
}

void NameEditController::cancelCorrection()
{
    // Example: count_ 2 with three rows (the last a miss) while Picking leaves two rows and count_
    // 2. A Picked name with count_ 3 drops to two rows and count_ 2. No in-memory move is undone
    // because placeAt never ran.
    if (step_ == CorrectionStep::Idle)
        return;
    // The row of a pick that found nothing is not counted; a picked name not yet placed is.
    if (static_cast<int>(rows_.size()) > count_)
        rows_.resize(static_cast<size_t>(count_));
    if (step_ == CorrectionStep::Picked || step_ == CorrectionStep::Placing) {
        count_ = std::max(0, count_ - 1);
        rows_.resize(static_cast<size_t>(count_));
    }
    currentRow_ = count_ - 1;
    pickedIndex_ = -1;
    step_ = CorrectionStep::Idle;
    updateTool();
}

// rows_ can still hold a trailing uncounted row here, and count_ is then taken from the new size.
void NameEditController::removeCorrection(int row)
{
    // Only between picks: a row waiting for its place is abandoned with キャンセル.
    if (step_ != CorrectionStep::Idle || row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    rows_.erase(rows_.begin() + row);
    count_ = static_cast<int>(rows_.size());
    // Keeps the current row inside the shortened list; an emptied list gives -1.
    currentRow_ = std::min(currentRow_, count_ - 1);
    emit changed();
}

void NameEditController::pickAt(QPoint m)
{
    NameCorrection row;
    row.x = m.x();
    row.y = m.y();
    // A miss is still shown in the grid as a row at the click with kNoNameFound.
    row.name = kNoNameFound;
    auto search = [&](char tag) {
        const NameTable& t = map_.nameTable(tag);
        for (int i = 0; i < t.count(); ++i) {
            const NameEntry& e = t.entries[static_cast<size_t>(i)];
            if (near(e.x, m.x(), kPickTolerance) && near(e.y, m.y(), kPickTolerance)) {
                row = NameCorrection{e.x, e.y, e.name, true, std::nullopt};
                pickedTag_ = tag;
                pickedIndex_ = i;
                return true;
            }
        }
        return false;
    };
    // Table 'A' is searched first, then 'X' when the pre-merger names switch is on, or 'B'
    // otherwise. The first entry within tolerance in table order wins.
    const bool found = search('A') || search(map_.isOn(Switch::PreMergerNames) ? 'X' : 'B');
    // Cuts off any earlier miss, so at most one uncounted row trails the counted ones.
    rows_.resize(static_cast<size_t>(count_));
    rows_.push_back(row);
    // On a miss, count_ and step_ stay as they were: the step remains Picking, the tool stays
    // armed and the next click tries again.
    if (found) {
        // The new row's index is the count before it is incremented.
        currentRow_ = count_;
        ++count_;
        step_ = CorrectionStep::Picked;
    }
    updateTool();
}

void NameEditController::placeAt(QPoint m)
{
    // Requires a pending pick. A map change sets pickedIndex_ to -1, so a pick made on another map
    // is refused here.
    if (count_ < 1 || pickedIndex_ < 0)
        return;
    // The picked name is always the last counted row.
    NameCorrection& row = rows_[static_cast<size_t>(count_ - 1)];
    row.to = m;
    step_ = CorrectionStep::Idle;
    // The table entry captured by pickAt is moved in memory now; the file learns of it only in
    // writeCorrections.
    map_.moveName(pickedTag_, pickedIndex_, m.x(), m.y());
    pickedIndex_ = -1;
    updateTool();
    map_.redraw();
}

bool NameEditController::writeCorrections()
{
    // Writing requires exactly one selected area and no pick or place in progress.
    if (!correctionsWritable() || step_ != CorrectionStep::Idle)
        return false;
    const int area = map_.store().selectedAreas.front();
    const std::string path = mapFileOf(area);
    // Names the map file cannot hold are refused before anything is written.
    for (int i = 0; i < count_; ++i) {
        const NameCorrection& c = rows_[static_cast<size_t>(i)];
        if (!c.to)
            continue;
        // Only rows with a new place are checked, each at its new coordinates.
        const std::string problem = nameRecordProblem('A', c.to->x(), c.to->y(), c.name);
        if (!problem.empty()) {
            tell(problem + "\n" + path + " は元のままです。", kWriteTitle);
            return false;
        }
    }
    std::vector<std::string> missing;
    // The callback receives the file's current bytes and returns the new text to write.
    const RewriteOutcome r = rewriteDataFile(path, [&](std::string_view bytes, std::string&) {
        std::string next(bytes);
        // Cleared on entry so that the report lists only the misses of this pass.
        missing.clear();
        // One row after the other, each on the text the previous one left: a name moved
        // twice is found by its second row at its first new place.
        for (int i = 0; i < count_; ++i) {
            const NameCorrection& c = rows_[static_cast<size_t>(i)];
            if (!c.to)
                continue;
            // A record is found by its old place and its Shift-JIS name. A miss does not fail the
            // write: the other moves are still written, and the missed names are listed in the
            // message.
            if (!moveNameRecord(next, c.x, c.y, *utf8ToSjis(c.name), c.to->x(), c.to->y()))
                missing.push_back(c.name);
        }
        return std::optional<std::string>(std::move(next));
    });
    if (!r.ok) {
        tell(r.message, kWriteTitle);
        return false;
    }
    std::string text = path + " の地図ファイルを修正しました　　　　";
    if (!missing.empty()) {
        text += "\n\n地図ファイルに見つからなかったため書き換えなかった名前:";
        for (const std::string& n : missing)
            text += " " + n;
    }
    tell(text, kWriteTitle);
    // A successful write restarts the list, so the written moves no longer count as unsaved.
    startCorrections();
    return true;
}

void NameEditController::closeCorrections()
{
    // Cleared first so that pickName is refused from now on; cancelCorrection then drops any
    // pending pick.
    correcting_ = false;
    if (step_ != CorrectionStep::Idle)
        cancelCorrection();
    updateTool();
}

// ---- deletion and addition

int NameEditController::editedArea() const
{
    const auto& areas = map_.store().selectedAreas;
    // With no area selected the result is 0, so the window then targets the file name built for
    // area 0.
    return areas.empty() ? 0 : areas.front();
}

bool NameEditController::openDeletion()
{
    // Zero areas pass this check; only two or more are refused.
    if (map_.store().selectedAreas.size() >= 2) {
        tell("複数の都府県にまたがっていますので，市町村名を削除することはできません", "市区町村名削除");
        return false;
    }
    // The addition's waiting and placed flags are cleared, but its typed name is kept.
    deletion_ = {};
    addition_.placing = false;
    addition_.placed = false;
    updateTool();
    return true;
}

void NameEditController::armDeletion()
{
    deletion_ = {};
    deletion_.picking = true;
    updateTool();
}

void NameEditController::cancelDeletion()
{
    deletion_ = {};
    updateTool();
}

void NameEditController::deletePickAt(QPoint m)
{
    auto show = [&](int32_t x, int32_t y, const std::string& name) {
        deletion_.x = std::to_string(x);
        deletion_.y = std::to_string(y);
        deletion_.name = name;
    };
    // The tolerance here is 50, stricter than the editor's. The name and place are stored in
    // toDelete_ for deletePicked.
    auto search = [&](char tag) {
        for (const NameEntry& e : map_.nameTable(tag).entries)
            if (near(e.x, m.x(), kDeleteTolerance) && near(e.y, m.y(), kDeleteTolerance)) {
                show(e.x, e.y, e.name);
                toDelete_ = {e.x, e.y, e.name};
                return true;
            }
        return false;
    };
    if (search('A') || search(map_.isOn(Switch::PreMergerNames) ? 'X' : 'B')) {
        deletion_.status = "削除ボタンをクリック";
        deletion_.picking = false;
        deletion_.picked = true;
        updateTool();
        return;
    }
    // Duplicate-list names are checked only after no table name matched. They are shown, but
    // picked stays false so 削 除 remains unusable, and picking stays true so the tool keeps
    // waiting.
    for (const DuplicateNameEntry& d : map_.store().duplicateNames)
        if (near(d.x, m.x(), kDeleteTolerance) && near(d.y, m.y(), kDeleteTolerance)) {
            show(d.x, d.y, d.name);
            deletion_.status = "重複名のため削除できません";
            updateTool();
            return;
        }
    // On a complete miss the x label shows kNoNameFound, the rest is cleared, and the tool stays
    // armed.
    deletion_.x = kNoNameFound;
    deletion_.y.clear();
    deletion_.name.clear();
    deletion_.status.clear();
    updateTool();
}

bool NameEditController::deletePicked()
{
    if (!deletion_.picked)
        return false;
    const std::string path = mapFileOf(editedArea());
    const std::optional<std::string> sjis = utf8ToSjis(toDelete_.name);
    const std::string title = "市区町村名削除";
    // A name with no Shift-JIS form is refused before the file is opened, and nameRecordProblem
    // supplies the message text.
    if (!sjis) {
        tell(nameRecordProblem('A', toDelete_.x, toDelete_.y, toDelete_.name), title);
        return false;
    }
    const RewriteOutcome r = rewriteDataFile(path, [&](std::string_view bytes, std::string& why) {
        std::string next(bytes);
        // Several records at the same place with the same name can be removed at once. When none
        // is found, returning no text with a reason fails the rewrite, and the file stays as it
        // was.
        if (removeNameRecords(next, toDelete_.x, toDelete_.y, *sjis) == 0) {
            why = toDelete_.name + " (" + std::to_string(toDelete_.x) + ", " + std::to_string(toDelete_.y) +
                  ") の行が地図ファイルにありません。";
            return std::optional<std::string>();
        }
        return std::optional<std::string>(std::move(next));
    });
    if (!r.ok) {
        tell(r.message, title);
        return false;
    }
    // The in-memory tables change only after the file was rewritten, so the file and the tables
    // stay in step.
    map_.removeNames(toDelete_.x, toDelete_.y, toDelete_.name);
    deletion_ = {};
    deletion_.status = "削除しました";
    updateTool();
    map_.redraw();
    return true;
}

bool NameEditController::armAddition(const std::string& name)
{
    if (name == kDefaultNewName) {
        tell("市町村名を入力してください　　　　　", "市町村名エラー", MessageIcon::None);
        return false;
    }
    // No place is known yet, so the name is checked at (0, 0); addPlaced checks it again at the
    // chosen place and tag.
    const std::string problem = nameRecordProblem('A', 0, 0, name);
    if (!problem.empty()) {
        tell(problem, "市町村名エラー");
        return false;
    }
    addition_ = {};
    addition_.name = name;
    addition_.placing = true;
    addition_.prompt = "追加する位置をクリック";
    updateTool();
    return true;
}

void NameEditController::addPlaceAt(QPoint m)
{
    // The exact point is kept in addAt_ for the write; the x and y labels are its text copies.
    addAt_ = m;
    addition_.x = std::to_string(m.x());
    addition_.y = std::to_string(m.y());
    addition_.placing = false;
    addition_.placed = true;
    addition_.status = "追加ボタンをクリック";
    updateTool();
}

void NameEditController::setAdditionPlace(QPoint m)
{
    // Typed coordinates are taken only after a click has already chosen a place.
    if (!addition_.placed)
        return;
    addPlaceAt(m);
}

bool NameEditController::addPlaced(char tag)
{
    if (!addition_.placed)
        return false;
    const std::string title = "市区町村名追加";
    const std::string path = mapFileOf(editedArea());
    // The record is checked with the chosen tag and place before anything is written.
    const std::string problem = nameRecordProblem(tag, addAt_.x(), addAt_.y(), addition_.name);
    if (!problem.empty()) {
        tell(problem + "\n" + path + " は元のままです。", title);
        return false;
    }
    const NameTable& table = map_.nameTable(tag);
    // A full table is refused before the file is rewritten, so that the file never gains a record
    // the table cannot take.
    if (table.count() >= table.capacity) {
        tell("名前の表がいっぱいのため追加できません。\n" + path + " は元のままです。", title);
        return false;
    }
    const std::string sjis = *utf8ToSjis(addition_.name);
    const RewriteOutcome r = rewriteDataFile(path, [&](std::string_view bytes, std::string&) {
        std::string next(bytes);
        addNameRecord(next, tag, addAt_.x(), addAt_.y(), sjis);
        return std::optional<std::string>(std::move(next));
    });
    if (!r.ok) {
        tell(r.message, title);
        return false;
    }
    // The name enters the table only after the file write succeeded.
    map_.addName(tag, addAt_.x(), addAt_.y(), addition_.name);
    // The name is kept so it can be added again at another place; placed is cleared, so a new
    // place must be chosen first.
    const std::string name = addition_.name;
    addition_ = {};
    addition_.name = name;
    addition_.status = "追加しました";
    updateTool();
    map_.redraw();
    return true;
}

void NameEditController::cancelAddition()
{
    const std::string name = addition_.name;
    addition_ = {};
    addition_.name = name;
    updateTool();
}

void NameEditController::closeDeletion()
{
    // Only the click waits stop here; a chosen deletion or addition place stays usable.
    deletion_.picking = false;
    addition_.placing = false;
    updateTool();
}

// ---- the map

void NameEditController::clickAt(QPoint pixel)
{
    // Data units (the datum shift undone), so a name lands exactly where it was clicked.
    const QPoint m = PixelToDataUnits(map_.view(), pixel.x(), pixel.y());
    // armDeletion does not clear addition_.placing, so both flags can be set, and the addition
    // then takes the click.
    if (addition_.placing)
        addPlaceAt(m);
    else if (deletion_.picking)
        deletePickAt(m);
    else if (step_ == CorrectionStep::Picking)
        pickAt(m);
    else if (step_ == CorrectionStep::Placing)
        placeAt(m);
}

} // namespace oboro
