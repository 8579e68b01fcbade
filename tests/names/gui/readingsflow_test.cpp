// The readings through the main window on the bundled map of 神奈川: 読み and its window,
// the reading under the pointer, the readings map, the name list with an edited reading
// saved back to yomi.lst, and the prefecture window's 市町村名リスト.
#include "app/gui/topen.h"
#include "common/gui/messagebox.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/textfile.h"
#include "names/gui/tyomi.h"
#include "names/gui/tyomilist.h"
#include "names/readings.h"
#include "settings/gui/tken.h"
#include "support/dialogs.h"
#include "support/mainwindowflow.h"
#include "support/testsupport.h"
#include "support/widgets.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

namespace oboro {
namespace {

using test::child;
using test::QuietDialogs;

// Fixture on test::MainWindowFlow, which supplies the main window w and the dialogs recorder used
// below. It adds a lookup from a name to its pixel and a count of readings-coloured pixels on the
// map label.
class ReadingsFlow : public test::MainWindowFlow {
protected:
    // Converts the map coordinates of the first common-name entry with this name to a pixel of the
    // current view. An unknown name records a non-fatal failure and returns the null point, so the
    // test goes on.
    QPoint namePixel(const std::string& name) const
    {
        for (const NameEntry& e : w->session.store().commonNames.entries)
            if (e.name == name)
                return MapToPixel(w->session.view(), e.x, e.y);
        ADD_FAILURE() << name;
        return {};
    }
    // Grabs what the MapImage label shows and converts it to RGB32, so each pixel() compares
    // exactly with toPixel(kKana). Every pixel of that colour is counted, so zero means no reading
    // is drawn.
    long kanaPixels() const
    {
        const QImage img = test::child<QLabel>(w, "MapImage")->grab().toImage().convertToFormat(QImage::Format_RGB32);
        long n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) == toPixel(kKana);
        return n;
    }
    // Set below as the kana font colour, so kanaPixels counts only what the readings add to the
    // picture.
    static constexpr Color kKana = 0x5A3C1E;

};

TEST_F(ReadingsFlow, ReadingsBoxShowsTheWindowTheHoverAndTheReadingsMap)
{
    auto* readingsBox = test::child<QCheckBox>(w, "CBYomi");
    // The 読み box stays disabled until selectKanagawa opens the bundled 神奈川 map.
    EXPECT_FALSE(readingsBox->isEnabled());
    selectKanagawa();
    // Clicked only when checked, so the double-name box ends up off whatever state it starts in.
    if (test::child<QCheckBox>(w, "CBMainDoubleName")->isChecked())
        test::child<QCheckBox>(w, "CBMainDoubleName")->click();
    ASSERT_TRUE(readingsBox->isEnabled());
    // The colour is set before 読み is turned on, so every reading drawn later uses it.
    w->session.setDisplayColor(&DisplayState::KanaFontColor, kKana);
    readingsBox->click();
    // The one click both sets the readings switch and shows the readings window.
    TYomi* yomi = w->readingsWindow();
    ASSERT_TRUE(w->session.switches().readings);
    EXPECT_TRUE(yomi->isVisible());

    QLabel* name = child<QLabel>(yomi, "Label1");
    const QPoint p = namePixel("横須賀市");
    // Hovering on the name's own pixel puts the name in Label1 and its reading in Label2 in
    // display form, with the ending set off by " - ".
    w->mapMove(p.x(), p.y());
    EXPECT_EQ(name->text(), QStringLiteral("横須賀市"));
    EXPECT_EQ(child<QLabel>(yomi, "Label2")->text(), QStringLiteral("よこすか - し"));
    // Pixel (1,1) is on no name, so Label1 falls back to 該当なし.
    w->mapMove(1, 1);
    EXPECT_EQ(name->text(), QStringLiteral("該当なし"));

    // Button2 toggles the readings map: no kana pixels before, more than 500 after the first
    // click, none after the second, and CBOnMap is never checked by it.
    QPushButton* readingsMap = child<QPushButton>(yomi, "Button2");
    EXPECT_EQ(kanaPixels(), 0);
    readingsMap->click();
    EXPECT_GT(kanaPixels(), 500);
    EXPECT_FALSE(child<QCheckBox>(yomi, "CBOnMap")->isChecked());
    readingsMap->click();
    EXPECT_EQ(kanaPixels(), 0);

    // 市区町村名 off takes 読み with it, and closes its window.
    test::child<QCheckBox>(w, "CBTownName")->click();
    EXPECT_FALSE(readingsBox->isChecked());
    EXPECT_FALSE(readingsBox->isEnabled());
    EXPECT_FALSE(yomi->isVisible());
}

// Checking area13 and pressing CBNameList in the prefecture window opens the map and turns 読み on.
// It shows both the readings window and the list window, titled for 神奈川県.
TEST_F(ReadingsFlow, EditedReadingInTheListIsSavedToYomiLst)
{
    child<QCheckBox>(w->ken(), "area13")->setChecked(true);
    child<QPushButton>(w->ken(), "CBNameList")->click();
    ASSERT_TRUE(w->session.mapShown());
    TYomiList* list = w->readingsListWindow();
    ASSERT_TRUE(list->isVisible());
    EXPECT_TRUE(w->session.switches().readings);
    EXPECT_TRUE(w->readingsWindow()->isVisible());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("神奈川県 読みがな編集"));
    // In StringGrid1, column 3 holds the name and column 4 its reading; Label11 states the row
    // count.
    QTableWidget* grid = child<QTableWidget>(list, "StringGrid1");
    QPushButton* save = child<QPushButton>(list, "Button1");
    const int rows = grid->rowCount();
    ASSERT_GT(rows, 30);
    EXPECT_EQ(child<QLabel>(list, "Label11")->text(), QString::number(rows) + QStringLiteral(" 個の市区町村名"));

    // The scan keeps the last row named 鎌倉市; any one such row will do.
    int row = -1;
    for (int i = 0; i < rows; ++i)
        if (grid->item(i, 3)->text() == QStringLiteral("鎌倉市"))
            row = i;
    ASSERT_GE(row, 0);
    // Selecting the reading cell names the row in Label12 and leaves marks on the map, which is
    // why the highlight is non-empty.
    grid->setCurrentCell(row, 4);
    EXPECT_EQ(child<QLabel>(list, "Label12")->text(), QStringLiteral("鎌倉市"));
    EXPECT_FALSE(w->session.readings().highlight().empty());
    // Editing the cell enables Button1. Saving disables it again and writes the record, converted
    // to Shift-JIS, into yomi.lst in the program folder as ",name,reading" at the line's end.
    grid->item(row, 4)->setText(QStringLiteral("かまくらし～"));
    EXPECT_TRUE(save->isEnabled());
    save->click();
    EXPECT_FALSE(save->isEnabled());
    const std::optional<std::string> bytes = readWholeFile(programPath(kReadingsFileName));
    ASSERT_TRUE(bytes);
    EXPECT_NE(bytes->find(utf8ToSjis(",鎌倉市,かまくらし～\n").value()), std::string::npos);

    // A reading no line can hold is refused, and the cell shows the kept one.
    dialogs->shown.clear();
    // The blank makes the reading invalid: exactly one dialog is recorded, and the cell reverts to
    // the reading saved above.
    grid->item(row, 4)->setText(QStringLiteral("かま くら"));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(grid->item(row, 4)->text(), QStringLiteral("かまくらし～"));
}

// A yomi.lst with lines the reader cannot take: after one edit and 読みがな保存 every one
// of them is still in the file, byte for byte, where it was.
class ReadingsWithBadLines : public ReadingsFlow {
protected:
    // Rewrites yomi.lst in the program folder before the window opens it, so the reader meets the
    // bad lines at start-up.
    void beforeOpening() override
    {
        const std::string path = programPath(kReadingsFileName);
        std::string bytes = readWholeFile(path).value();
        // The offset just past the first newline: the first two bad lines are inserted right after
        // the first record, and the other three are appended at the end, each with its own
        // newline.
        const size_t second = bytes.find('\n') + 1;
        bytes.insert(second, kBad[0] + "\n" + kBad[1] + "\n");
        for (size_t i = 2; i < std::size(kBad); ++i)
            bytes += kBad[i] + "\n";
        ASSERT_TRUE(writeFileAtomically(path, bytes));
    }
    // Five lines the reader refuses: two fields only, a non-numeric first field, 120 bytes with no
    // comma, a line of raw bytes, and two fields again.
    const std::string kBad[5] = {"1,2", "x,5,名前,なまえ", std::string(120, 'a'),
                                 "3,4,\x82\xA0\xFF\xFF,\x82\xA0", "7,8"};
};

TEST_F(ReadingsWithBadLines, ASaveKeepsTheLinesTheReaderSkipped)
{
    // The bad lines must have raised a message at start-up, and the dialogs recorder keeps it.
    ASSERT_FALSE(dialogs->shown.empty()) << "the start-up message about the bad lines";
    // Snapshot of the file as start-up left it; the save is measured against this.
    const std::string before = readWholeFile(programPath(kReadingsFileName)).value();
    child<QCheckBox>(w->ken(), "area13")->setChecked(true);
    child<QPushButton>(w->ken(), "CBNameList")->click();
    QTableWidget* grid = child<QTableWidget>(w->readingsListWindow(), "StringGrid1");
    int row = -1;
    for (int i = 0; i < grid->rowCount(); ++i)
        if (grid->item(i, 3)->text() == QStringLiteral("鎌倉市"))
            row = i;
    ASSERT_GE(row, 0);
    // The edit is made in the grid; shown is cleared just before saving, so only messages from the
    // save itself are counted.
    grid->item(row, 4)->setText(QStringLiteral("かまくらし～"));
    dialogs->shown.clear();
    child<QPushButton>(w->readingsListWindow(), "Button1")->click();
    // The text after << is built only when the expectation fails, that is, when shown is
    // non-empty, so front() always has an element to read.
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->shown.front().text;

    const std::string after = readWholeFile(programPath(kReadingsFileName)).value();
    EXPECT_NE(after.find(utf8ToSjis(",鎌倉市,かまくらし～\n").value()), std::string::npos);
    // Counts '\n' bytes; an equal count means the save neither dropped nor added a line.
    const auto lineCount = [](const std::string& b) { return std::count(b.begin(), b.end(), '\n'); };
    EXPECT_EQ(lineCount(after), lineCount(before));
    // The two inserted after the first record are still there, together.
    const size_t second = after.find('\n') + 1;
    EXPECT_EQ(after.substr(second, kBad[0].size() + kBad[1].size() + 2), kBad[0] + "\n" + kBad[1] + "\n");
    for (const std::string& bad : kBad)
        EXPECT_NE(after.find("\n" + bad + "\n"), std::string::npos) << bad;
    // Only the edited line changed.
    EXPECT_EQ(after.size(), before.size() + std::string(utf8ToSjis("～").value()).size());
}

} // namespace
} // namespace oboro
