// The name editors through the main window on the bundled map of 神奈川: 市区町村名表示位置編集
// moves 鎌倉市 with two map clicks and writes the map file; 市区町村名削除/追加 deletes a name
// and adds it back, leaving the file as it was.
#include "app/gui/topen.h"
#include "common/paths.h"
#include "common/textfile.h"
#include "mapdata/maprewrite.h"
#include "labels/gui/tischange.h"
#include "names/gui/namelistwindows.h"
#include "names/gui/tcorrect.h"
#include "names/gui/tnamedel.h"
#include "names/nameeditcontroller.h"
#include "settings/gui/tsettei.h"
#include "support/mainwindowflow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace oboro {
namespace {

// Each test starts from the main window with 神奈川 open; path and original are taken in SetUp, after
// openKanagawa and before any edit, so a test can compare the map file it writes with the bytes
// the window loaded.
class NameEditFlow : public test::MainWindowFlow {
protected:
    void SetUp() override
    {
        forgetOriginalCopiesForTests();
        openKanagawa();
        path = NameEditController::mapFileOf(13);
        original = test::readFileBytes(path);
    }
    // Returns the first entry with that name, or nullptr when there is none; tests copy an entry
    // they need (kamakura, samukawa) before an edit changes the list.
    const NameEntry* entry(const std::string& name) const
    {
        for (const NameEntry& e : w->session.store().commonNames.entries)
            if (e.name == name)
                return &e;
        return nullptr;
    }
    // The entry's map units go through the current view to a picture pixel, the point clickMap
    // must hit to pick that name.
    QPoint pixelOf(const NameEntry& e) const { return MapToPixel(w->session.view(), e.x, e.y); }
    void clickMap(QPoint p) { QTest::mouseClick(test::child<QWidget>(w, "MapImage"), Qt::LeftButton, Qt::NoModifier, p); }
    void press(QWidget* window, const char* button) { test::child<QPushButton>(window, button)->click(); }
    // Only pixels inside both r and a's bounds are compared, so b must be at least as large as a.
    // A 60 × 20 rectangle fully inside checks 1200 pixels; the tests ask for more than 20 to
    // differ.
    static long differing(const QImage& a, const QImage& b, QRect r)
    {
        long n = 0;
        for (int y = std::max(0, r.top()); y <= std::min(a.height() - 1, r.bottom()); ++y)
            for (int x = std::max(0, r.left()); x <= std::min(a.width() - 1, r.right()); ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }

    std::string path;
    std::string original;
};

TEST_F(NameEditFlow, KamakuraIsMovedWithTwoClicksSeenAtOnceAndWrittenInOneLine)
{
    w->action("N9")->trigger();
    auto* window = w->findChild<TCorrect*>();
    ASSERT_TRUE(window && window->isVisible());
    EXPECT_EQ(test::child<QLabel>(window, "Label2")->text().toStdString(), path);
    // 神奈川 has names of the duplicate-name list: their editor opens beside it.
    EXPECT_EQ(dialogs->shown.back().text, "重複した区名および町村名が含まれています　　　");
    EXPECT_TRUE(w->findChild<TExtra*>()->isVisible());
    EXPECT_FALSE(test::child<QPushButton>(window, "Button3")->isEnabled());

    const NameEntry kamakura = *entry("鎌倉市");
    // The new place is 40 pixels right of and 30 above the name's current pixel.
    const QPoint from = pixelOf(kamakura), to = from + QPoint(40, -30);
    // copy() takes the picture as it stands, so before keeps the old pixels when the move redraws
    // the map.
    const QImage before = w->session.picture().image().copy();
    press(window, "Button1");
    EXPECT_EQ(test::child<QLabel>(window, "Label16")->text(), QStringLiteral("市町村名クリック"));
    clickMap(from);
    auto* grid = test::child<QTableWidget>(window, "StringGrid1");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("鎌倉市"));
    EXPECT_EQ(test::child<QLabel>(window, "Label13")->text(), QStringLiteral("1"));
    // Button2 then a map click gives the picked name its new position, filling column 3 of its
    // row.
    press(window, "Button2");
    clickMap(to);
    EXPECT_FALSE(grid->item(0, 3)->text().isEmpty());
    // Drawn at once: the picture changed where the name went and where it was.
    const QImage after = w->session.picture().image();
    // Both the destination and the old place must show a change, which proves the name was redrawn
    // and the old text removed without saving.
    EXPECT_GT(differing(before, after, QRect(to - QPoint(30, 10), QSize(60, 20))), 20);
    EXPECT_GT(differing(before, after, QRect(from - QPoint(30, 10), QSize(60, 20))), 20);

    ASSERT_TRUE(test::child<QPushButton>(window, "Button3")->isEnabled());
    press(window, "Button3");
    ASSERT_GE(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown.back().text, path + " の地図ファイルを修正しました　　　　");
    EXPECT_EQ(grid->rowCount(), 0);
    const std::string now = test::readFileBytes(path);
    const NameEntry moved = *entry("鎌倉市");
    // The expected bytes come from applying moveNameRecord to the original with the old position,
    // the Shift-JIS name and the position after saving, so the file may differ from the original
    // in that one record only.
    std::string expected = original;
    ASSERT_TRUE(moveNameRecord(expected, kamakura.x, kamakura.y, *utf8ToSjis("鎌倉市"), moved.x, moved.y));
    EXPECT_EQ(now, expected);
}

TEST_F(NameEditFlow, ANameDeletedAndAddedBackLeavesTheFileAsItWas)
{
    // N17 opens the delete/add window: Button2 and a map click pick a name, shown in Label6, and
    // Button3 deletes it from the list and the file.
    w->action("N17")->trigger();
    auto* window = w->findChild<TNameDel*>();
    ASSERT_TRUE(window && window->isVisible());
    // 寒川町: a name no other name stands near.
    const NameEntry samukawa = *entry("寒川町");
    press(window, "Button2");
    clickMap(pixelOf(samukawa));
    ASSERT_EQ(test::child<QLabel>(window, "Label6")->text(), QStringLiteral("寒川町"));
    press(window, "Button3");
    EXPECT_EQ(test::child<QLabel>(window, "Label7")->text(), QStringLiteral("削除しました"));
    EXPECT_EQ(entry("寒川町"), nullptr);
    EXPECT_NE(test::readFileBytes(path), original);

    // Adding back: the name goes in Edit1, and Button4 with a map click fills Label10/Label11 with
    // a position taken from the pixel.
    test::child<QLineEdit>(window, "Edit1")->setText(QStringLiteral("寒川町"));
    press(window, "Button4");
    clickMap(pixelOf(samukawa));
    auto* x = test::child<QLineEdit>(window, "Label10");
    auto* y = test::child<QLineEdit>(window, "Label11");
    ASSERT_FALSE(x->text().isEmpty());
    // The clicked pixel need not map back to the stored coordinates exactly, so those are typed
    // in; setText emits no editingFinished, so it is emitted by hand for the window to take the
    // typed values.
    x->setText(QString::number(samukawa.x));
    y->setText(QString::number(samukawa.y));
    emit y->editingFinished();
    press(window, "Button5");
    EXPECT_EQ(test::child<QLabel>(window, "Label12")->text(), QStringLiteral("追加しました"));
    ASSERT_NE(entry("寒川町"), nullptr);
    // Deleted and added back: the same bytes, unless the name was not the file's last
    // name record, when only its line has moved to the end of the names.
    const std::string now = test::readFileBytes(path);
    // Equal size, and equal bytes once the record is removed from both, means the record is back
    // with its old position and text and at most its line has moved.
    EXPECT_EQ(now.size(), original.size());
    std::string withoutIt = original;
    EXPECT_EQ(removeNameRecords(withoutIt, samukawa.x, samukawa.y, *utf8ToSjis("寒川町")), 1);
    std::string nowWithout = now;
    EXPECT_EQ(removeNameRecords(nowWithout, samukawa.x, samukawa.y, *utf8ToSjis("寒川町")), 1);
    EXPECT_EQ(nowWithout, withoutIt);
}


TEST_F(NameEditFlow, TheDesignatedCityWindowMovesYokohamaAndSavesTheList)
{
    // N10 opens the designated-city window; its save button (Button1) is off until a position
    // changes.
    w->action("N10")->trigger();
    auto* window = w->findChild<TToshi*>();
    ASSERT_TRUE(window && window->isVisible());
    auto* grid = test::child<QTableWidget>(window, "StringGrid1");
    EXPECT_FALSE(test::child<QPushButton>(window, "Button1")->isEnabled());
    int row = -1;
    for (int r = 0; r < grid->rowCount() && row < 0; ++r)
        if (grid->item(r, 1)->text() == QStringLiteral("横浜市"))
            row = r;
    ASSERT_GE(row, 0);
    grid->scrollToItem(grid->item(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualItemRect(grid->item(row, 1)).center());
    // Clicking a row marks it with " ★" in column 0 and asks for a map click; the click clears the
    // mark and stores the position.
    EXPECT_EQ(grid->item(row, 0)->text(), QStringLiteral(" ★"));
    EXPECT_EQ(test::child<QLabel>(window, "Label6")->text(), QStringLiteral("地図上に表示位置をクリックしてください"));
    const std::string list = programPath("\\MAPDATA\\CITYLIST.TXT");
    const std::string before = test::readFileBytes(list);
    clickMap(QPoint(420, 180));
    EXPECT_TRUE(grid->item(row, 0)->text().isEmpty());
    // The store's designatedCities are indexed by the grid row, so row finds 横浜市's entry; its map
    // point must map back to exactly the clicked pixel.
    const DesignatedCityEntry& e = w->session.store().designatedCities[static_cast<size_t>(row)];
    EXPECT_EQ(grid->item(row, 2)->text(), QString::number(e.x));
    EXPECT_EQ(MapToPixel(w->session.view(), e.x, e.y), QPoint(420, 180));
    press(window, "Button1");
    EXPECT_NE(test::readFileBytes(list), before);
    EXPECT_FALSE(test::child<QPushButton>(window, "Button1")->isEnabled());
}

TEST_F(NameEditFlow, TheIslandEditorHoldsTheSettingsButtonAndThePanelUntilItCloses)
{
    press(w.get(), "Button7"); // 表示設定
    auto* settei = w->findChild<TSettei*>();
    ASSERT_NE(settei, nullptr);
    // Island names must be on for the island editor button to be offered, as the asserts below
    // check.
    test::child<QCheckBox>(settei, "CBIslands")->click();
    QPushButton* islandEdit = test::child<QPushButton>(settei, "Button13");
    ASSERT_EQ(islandEdit->text(), QStringLiteral("島名位置編集"));
    ASSERT_TRUE(islandEdit->isEnabled());
    ASSERT_TRUE(w->controlColumn()->isEnabled());

    islandEdit->click();
    auto* window = w->findChild<TIsChange*>();
    ASSERT_TRUE(window && window->isVisible());
    // While the island editor is open, its own button, the control column and the panel's buttons
    // stay off.
    EXPECT_FALSE(islandEdit->isEnabled());
    EXPECT_FALSE(w->controlColumn()->isEnabled());
    EXPECT_FALSE(test::child<QPushButton>(w.get(), "Button7")->isEnabled()); // a control of the panel
    // A switch changed meanwhile leaves the button waiting.
    w->session.setSwitch(Switch::Graticule, !w->session.isOn(Switch::Graticule));
    EXPECT_FALSE(islandEdit->isEnabled());

    press(window, "Button5"); // 閉じる
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(islandEdit->isEnabled());
    EXPECT_TRUE(w->controlColumn()->isEnabled());
    EXPECT_TRUE(test::child<QPushButton>(w.get(), "Button7")->isEnabled());
}

TEST_F(NameEditFlow, ClosingTheNameEditorClosesTheDuplicateNameEditor)
{
    w->action("N9")->trigger();
    auto* window = w->findChild<TCorrect*>();
    auto* extra = w->findChild<TExtra*>();
    // Opening the name editor on 神奈川 also opens the duplicate-name editor, as the first test
    // shows.
    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(extra->isVisible());
    press(window, "Button5");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(extra->isVisible());

    // The close box does the same.
    w->action("N9")->trigger();
    ASSERT_TRUE(extra->isVisible());
    window->close();
    EXPECT_FALSE(extra->isVisible());
}

TEST_F(NameEditFlow, TheCorrectionListScrollsSidewaysToItsLastColumn)
{
    w->action("N9")->trigger();
    auto* window = w->findChild<TCorrect*>();
    const QPoint from = pixelOf(*entry("鎌倉市"));
    press(window, "Button1");
    clickMap(from);
    press(window, "Button2");
    clickMap(from + QPoint(30, 20));
    auto* grid = test::child<QTableWidget>(window, "StringGrid1");
    ASSERT_EQ(grid->rowCount(), 1);
    // Every column as wide as what it shows.
    for (int c = 0; c < grid->columnCount(); ++c)
        EXPECT_GT(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(grid->item(0, c)->text())) << c;
    // A list narrower than its columns scrolls to the last one.
    grid->setMinimumWidth(0);
    // A fixed width of 160 pixels is narrower than the columns; processEvents lets the layout
    // settle so the scroll bar has its range before maximum is read.
    grid->setFixedWidth(160);
    QApplication::processEvents();
    QScrollBar* bar = grid->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    const QRect last = grid->visualRect(grid->model()->index(0, 4));
    EXPECT_GE(last.left(), 0);
    EXPECT_LE(last.right(), grid->viewport()->width());
    // Column 4 holds the y of 鎌倉市's entry in the store, so the last column is the one made
    // visible.
    EXPECT_EQ(grid->item(0, 4)->text().toInt(), entry("鎌倉市")->y);
}

} // namespace
} // namespace oboro
