// The name editors on the bundled map of 神奈川県 in a program folder of the test's own:
// moves, deletions and additions in the tables and the map file at once.
#include "common/textfile.h"
#include "mapdata/maprewrite.h"
#include "mapdata/namelists.h"
#include "support/sessionfixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

namespace oboro {
namespace {

// Splits on '\n' with getline; a trailing newline adds no empty last element, so equal counts
// compare whole files line by line.
std::vector<std::string> linesOf(const std::string& bytes)
{
    std::vector<std::string> out;
    std::istringstream in(bytes);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// Returns a pointer to the first entry with this name in the table of the given tag, or nullptr.
// The pointer is into the live table, so tests look the name up again after each edit instead of
// reusing an old pointer.
const NameEntry* findName(const MapSession& s, char tag, const std::string& name)
{
    for (const NameEntry& e : s.nameTable(tag).entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

// Each test works on its own copy of the bundled data in a temporary folder, opened as area 13, so
// every write goes to that copy's map file.
class NameEditsOnKanagawa : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears the record of original copies, so this test's checks of originalCopyPath start
        // afresh.
        forgetOriginalCopiesForTests();
        ASSERT_TRUE(test::copyFolder(test::bundledDataDir(), dir.path()));
        ASSERT_TRUE(test::openMap(session, sink, {13}, dir.path()));
        // path is area 13's map file in the test folder. original holds its bytes before any edit
        // and is what the tests compare against.
        path = NameEditController::mapFileOf(13);
        original = test::readFileBytes(path);
        ASSERT_FALSE(original.empty());
    }
    // Removes any fault hook, so a failing test cannot leave one behind for the next.
    void TearDown() override { setRewriteFaultForTests({}); }

    QPoint pixelOf(int32_t x, int32_t y) const { return MapToPixel(session.view(), x, y); }
    // A click on the map as the map's tool hands it over.
    void click(QPoint p)
    {
        // Asserts that the NameEdit tool is armed, so a click arriving under another tool fails
        // here instead of being misrouted.
        ASSERT_EQ(session.armedTool(), MouseToolId::NameEdit);
        session.nameEdits().clickAt(p);
    }
    // Picks the name at its place and puts it at another pixel.
    void move(const NameEntry& e, QPoint to)
    {
        NameEditController& c = session.nameEdits();
        c.pickName();
        click(pixelOf(e.x, e.y));
        ASSERT_EQ(c.correctionStep(), CorrectionStep::Picked);
        c.placeName();
        click(to);
        ASSERT_EQ(c.correctionStep(), CorrectionStep::Idle);
    }

    // sink is declared before session, which is constructed with a reference to it; members are
    // built in declaration order and destroyed in reverse.
    QTemporaryDir dir;
    CollectingSink sink;
    MapSession session{sink};
    std::string path;
    std::string original;
};

TEST_F(NameEditsOnKanagawa, MovingKamakuraWritesThatOneLineAndAReloadDrawsItThere)
{
    const NameEntry* kamakura = findName(session, 'A', "鎌倉市");
    ASSERT_NE(kamakura, nullptr);
    const QPoint from = pixelOf(kamakura->x, kamakura->y);
    // The target lies 30 pixels right of and 20 pixels above the name's pixel.
    const QPoint to = from + QPoint(30, -20);
    // Opening corrections arms the NameEdit tool that click() checks for.
    ASSERT_TRUE(session.nameEdits().startCorrections());
    move(*kamakura, to);
    // Seen at once: the table holds the new place, the map is drawn with it.
    const NameEntry* moved = findName(session, 'A', "鎌倉市");
    // The new table entry converts back exactly to the target pixel; newPlace keeps the map units
    // it was given there.
    EXPECT_EQ(pixelOf(moved->x, moved->y), to);
    const QPoint newPlace(moved->x, moved->y);
    EXPECT_TRUE(session.nameEdits().unsavedMoves());

    // A successful write reports through the sink, clears unsavedMoves, and leaves the original
    // copy holding the file as it was before the write.
    ASSERT_TRUE(session.nameEdits().writeCorrections());
    EXPECT_NE(sink.messages.back().text.find("の地図ファイルを修正しました"), std::string::npos);
    EXPECT_FALSE(session.nameEdits().unsavedMoves());
    EXPECT_EQ(test::readFileBytes(originalCopyPath(path)), original);

    // The line count stays the same, and exactly one line differs: 鎌倉市's record, rewritten in
    // Shift-JIS as "A,x,y,name" with the new coordinates.
    const std::vector<std::string> before = linesOf(original), after = linesOf(test::readFileBytes(path));
    ASSERT_EQ(before.size(), after.size());
    std::vector<size_t> differ;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            differ.push_back(i);
    ASSERT_EQ(differ.size(), 1u);
    EXPECT_EQ(*sjisToUtf8(after[differ[0]]),
              "A," + std::to_string(newPlace.x()) + "," + std::to_string(newPlace.y()) + ",鎌倉市");

    // Read again from the file: the name is at its new place.
    ASSERT_TRUE(session.selectAreas({13}, false));
    const NameEntry* reloaded = findName(session, 'A', "鎌倉市");
    EXPECT_EQ(QPoint(reloaded->x, reloaded->y), newPlace);
}

TEST_F(NameEditsOnKanagawa, PicksFollowTheRulesAndCancelUndoesAWaitingPick)
{
    NameEditController& c = session.nameEdits();
    ASSERT_TRUE(c.startCorrections());
    const NameEntry fujisawa = *findName(session, 'A', "藤沢市");
    // A click on the sea finds nothing: the row says so and the pick goes on.
    c.pickName();
    // The miss still adds a row, named kNoNameFound, but it is not counted, and the pick waits for
    // another click.
    click(QPoint(2, 598));
    ASSERT_EQ(c.corrections().size(), 1u);
    EXPECT_EQ(c.corrections()[0].name, kNoNameFound);
    EXPECT_EQ(c.correctionCount(), 0);
    EXPECT_EQ(c.correctionStep(), CorrectionStep::Picking);
    // Then the name: counted from its pick.
    click(pixelOf(fujisawa.x, fujisawa.y));
    EXPECT_EQ(c.correctionCount(), 1);
    EXPECT_EQ(c.corrections()[0].name, "藤沢市");
    // キャンセル while it waits for its place: not counted any more, nothing moves.
    c.cancelCorrection();
    EXPECT_EQ(c.correctionCount(), 0);
    // Cancelling disarms the tool; move() calls pickName first, which lets its click assertion
    // hold again.
    EXPECT_NE(session.armedTool(), MouseToolId::NameEdit);
    EXPECT_EQ(findName(session, 'A', "藤沢市")->x, fujisawa.x);

    // Moved twice before writing: the file holds the second place.
    move(fujisawa, pixelOf(fujisawa.x, fujisawa.y) + QPoint(10, 0));
    const NameEntry first = *findName(session, 'A', "藤沢市");
    move(first, pixelOf(first.x, first.y) + QPoint(0, 10));
    const NameEntry second = *findName(session, 'A', "藤沢市");
    EXPECT_EQ(c.correctionCount(), 2);
    ASSERT_TRUE(c.writeCorrections());
    const std::string bytes = test::readFileBytes(path);
    EXPECT_NE(bytes.find(*utf8ToSjis("A," + std::to_string(second.x) + "," + std::to_string(second.y) + ",藤沢市\n")),
              std::string::npos);
    // The line count is unchanged, so the two moves rewrote the existing record instead of adding
    // one.
    EXPECT_EQ(linesOf(bytes).size(), linesOf(original).size());
}

TEST_F(NameEditsOnKanagawa, AFailedWriteLeavesTheFileAndKeepsTheList)
{
    NameEditController& c = session.nameEdits();
    ASSERT_TRUE(c.startCorrections());
    const NameEntry miura = *findName(session, 'A', "三浦市");
    move(miura, pixelOf(miura.x, miura.y) + QPoint(-15, 0));
    // The hook returns true for the Write step, making that step fail. The message names 13.MAP,
    // the file keeps its bytes, and the moves stay unsaved.
    setRewriteFaultForTests([](RewriteStep s, const std::string&) { return s == RewriteStep::Write; });
    EXPECT_FALSE(c.writeCorrections());
    EXPECT_NE(sink.messages.back().text.find("13.MAP"), std::string::npos) << sink.messages.back().text;
    EXPECT_EQ(test::readFileBytes(path), original);
    EXPECT_TRUE(c.unsavedMoves());
    // Once the folder can be written again, the same list is written.
    setRewriteFaultForTests({});
    EXPECT_TRUE(c.writeCorrections());
    EXPECT_NE(test::readFileBytes(path), original);
}

TEST_F(NameEditsOnKanagawa, DeletingAndAddingBackGivesTheSameFile)
{
    NameEditController& c = session.nameEdits();
    ASSERT_TRUE(c.openDeletion());
    // The last name record of the file.
    NameEntry miura;
    // Keeps the last 'A' line: the text after "A," is split on commas into x, y and the rest as
    // the name, and stoi throws on a non-numeric field.
    for (const std::string& l : linesOf(original))
        if (!l.empty() && l[0] == 'A') {
            const std::string u = *sjisToUtf8(l);
            std::istringstream f(u.substr(2));
            std::string x, y;
            std::getline(f, x, ',');
            std::getline(f, y, ',');
            std::getline(f, miura.name);
            miura.x = std::stoi(x);
            miura.y = std::stoi(y);
        }
    ASSERT_EQ(miura.name, "三浦市");
    // The common-name count before the deletion, to be matched again after the addition.
    const int common = session.nameTable('A').count();
    // Arming the deletion and clicking on the name fills deletion() with picked, the name and its
    // x as text.
    c.armDeletion();
    click(pixelOf(miura.x, miura.y));
    ASSERT_TRUE(c.deletion().picked);
    ASSERT_EQ(c.deletion().name, "三浦市");
    ASSERT_EQ(c.deletion().x, std::to_string(miura.x));
    ASSERT_TRUE(c.deletePicked());
    EXPECT_EQ(c.deletion().status, "削除しました");
    EXPECT_EQ(session.nameTable('A').count(), common - 1);
    // The deleted record was followed by a line starting with C; that byte sequence must be gone
    // from the file.
    EXPECT_EQ(test::readFileBytes(path).find(*utf8ToSjis(",三浦市\nC")), std::string::npos);

    // The default text is refused; the name is added where it was.
    EXPECT_FALSE(c.armAddition(kDefaultNewName));
    // The refusal reaches the sink titled 市町村名エラー. A name containing a comma is refused as well,
    // since the comma separates a record's fields.
    EXPECT_EQ(sink.messages.back().title, "市町村名エラー");
    EXPECT_FALSE(c.armAddition("三浦,市"));
    ASSERT_TRUE(c.armAddition("三浦市"));
    click(pixelOf(miura.x, miura.y));
    ASSERT_TRUE(c.addition().placed);
    // A pixel covers several map units: the place is typed exactly into its boxes.
    c.setAdditionPlace(QPoint(miura.x, miura.y));
    EXPECT_EQ(c.addition().x, std::to_string(miura.x));
    // Adding into the 'A' table restores the count, and the file comes out byte for byte as
    // original, the record back where it was.
    ASSERT_TRUE(c.addPlaced('A'));
    EXPECT_EQ(c.addition().status, "追加しました");
    ASSERT_NE(findName(session, 'A', "三浦市"), nullptr);
    EXPECT_EQ(session.nameTable('A').count(), common);
    EXPECT_EQ(test::readFileBytes(path), original);
    // The original copy is the file before the deletion.
    EXPECT_EQ(test::readFileBytes(originalCopyPath(path)), original);
}

TEST_F(NameEditsOnKanagawa, AFileChangedByAnotherProgramIsNotOverwrittenAndTheTablesStay)
{
    NameEditController& c = session.nameEdits();
    ASSERT_TRUE(c.openDeletion());
    const NameEntry zushi = *findName(session, 'A', "逗子市");
    c.armDeletion();
    click(pixelOf(zushi.x, zushi.y));
    ASSERT_TRUE(c.deletion().picked);
    std::string other;
    // At BeforeRename, the hook appends "Z\n" to the file at p and keeps those bytes in other. It
    // returns false, so no step is failed by the hook itself.
    setRewriteFaultForTests([&](RewriteStep s, const std::string& p) {
        if (s == RewriteStep::BeforeRename) {
            other = test::readFileBytes(p) + "Z\n";
            std::ofstream(p, std::ios::binary) << other;
        }
        return false;
    });
    // The controller sees the changed file and refuses: it reports the outside change, the file
    // keeps the other program's bytes, and 逗子市 stays in the table.
    EXPECT_FALSE(c.deletePicked());
    EXPECT_NE(sink.messages.back().text.find("ほかのプログラムで変更"), std::string::npos);
    EXPECT_EQ(test::readFileBytes(path), other);
    EXPECT_NE(findName(session, 'A', "逗子市"), nullptr);
}


// The designated-city and duplicate-name lists: a record moved with a grid row and a map
// click, drawn at once, and written into its list file in its own line only.
TEST_F(NameEditsOnKanagawa, ListRecordsMoveAndTheirFilesChangeInOneLine)
{
    // One case per list: which list, its file, and the name moved in it.
    struct Case {
        NameList list;
        std::string file;
        std::string name;
    };
    // Both loops stop at the first match. In the duplicate list, only a 南区 record of area 13 is
    // accepted.
    for (const Case& c : std::vector<Case>{{NameList::DesignatedCities, designatedCityListPath(), "横浜市"},
                                           {NameList::DuplicateNames, duplicateNameListPath(), "南区"}}) {
        SCOPED_TRACE(c.name);
        NameListEditController& edits = session.nameListEdits();
        ASSERT_TRUE(edits.open(c.list));
        const std::string before = test::readFileBytes(c.file);
        int row = -1;
        QPoint was;
        if (c.list == NameList::DesignatedCities) {
            for (size_t i = 0; i < session.store().designatedCities.size() && row < 0; ++i)
                if (session.store().designatedCities[i].name == c.name) {
                    row = static_cast<int>(i);
                    was = {session.store().designatedCities[i].x, session.store().designatedCities[i].y};
                }
        } else {
            for (size_t i = 0; i < session.store().duplicateNames.size() && row < 0; ++i)
                if (session.store().duplicateNames[i].name == c.name && session.store().duplicateNames[i].area == 13) {
                    row = static_cast<int>(i);
                    was = {session.store().duplicateNames[i].x, session.store().duplicateNames[i].y};
                }
        }
        ASSERT_GE(row, 0);
        // Choosing a row makes it the moving row and arms NameListEdit. The map click moves the
        // record, marks the list edited and sets movingRow back to -1.
        edits.chooseRow(c.list, row);
        EXPECT_EQ(edits.movingRow(c.list), row);
        ASSERT_EQ(session.armedTool(), MouseToolId::NameListEdit);
        // The target is 25 pixels right of and 15 pixels below the record's pixel, and the record
        // converts back exactly to it.
        const QPoint to = MapToPixel(session.view(), was.x(), was.y()) + QPoint(25, 15);
        edits.clickAt(to);
        EXPECT_EQ(edits.movingRow(c.list), -1);
        EXPECT_TRUE(edits.edited(c.list));
        const QPoint now = c.list == NameList::DesignatedCities
                               ? QPoint(session.store().designatedCities[static_cast<size_t>(row)].x,
                                        session.store().designatedCities[static_cast<size_t>(row)].y)
                               : QPoint(session.store().duplicateNames[static_cast<size_t>(row)].x,
                                        session.store().duplicateNames[static_cast<size_t>(row)].y);
        EXPECT_EQ(MapToPixel(session.view(), now.x(), now.y()), to);

        // A failed write leaves the file and the unsaved move.
        setRewriteFaultForTests([](RewriteStep s, const std::string&) { return s == RewriteStep::Write; });
        EXPECT_FALSE(edits.save(c.list));
        EXPECT_EQ(test::readFileBytes(c.file), before);
        EXPECT_TRUE(edits.edited(c.list));
        setRewriteFaultForTests({});

        // After the save, exactly one line differs, holding the name and the new "x,y". The
        // original copy keeps the file as it was before this save.
        ASSERT_TRUE(edits.save(c.list));
        EXPECT_FALSE(edits.edited(c.list));
        const std::vector<std::string> a = linesOf(before), b = linesOf(test::readFileBytes(c.file));
        ASSERT_EQ(a.size(), b.size());
        int differ = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) {
                ++differ;
                const std::string line = *sjisToUtf8(b[i]);
                EXPECT_NE(line.find(c.name), std::string::npos) << line;
                EXPECT_NE(line.find(std::to_string(now.x()) + "," + std::to_string(now.y())), std::string::npos) << line;
            }
        EXPECT_EQ(differ, 1);
        EXPECT_EQ(test::readFileBytes(originalCopyPath(c.file)), before);
    }
}

} // namespace
} // namespace oboro
