// The symbol palette through the main window on the bundled map of Kanagawa: open it
// with 地図記号, pick a symbol, stamp by clicking the map, and find the stamp in the
// shown picture and in the saved 1800-pixel picture; the symbol files and the menu 記号.
#include "app/gui/topen.h"
#include "common/gui/messagebox.h"
#include "common/dms.h"
#include "common/log.h"
#include "common/paths.h"
#include "settings/gui/tken.h"
#include "support/dialogs.h"
#include "support/mainwindowflow.h"
#include "support/testsupport.h"
#include "support/widgets.h"
#include "symbols/gui/tpagesdlg.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace oboro {
namespace {

using test::QuietDialogs;

constexpr Color kInk = 0x123456; // no other layer draws in this colour

// Counts pixels of the ink colour with the alpha byte masked off on both sides, so images with any
// alpha still match on RGB alone.
long inkPixels(const QImage& img, const QRect& where)
{
    const QRect r = where.intersected(img.rect());
    long n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFFu) == (toPixel(kInk) & 0xFFFFFFu);
    return n;
}

// Copies mark as well as mapdata into the program folder, and makes the colour button pick kInk
// without a dialog, so stamps are the only ink in any picture.
class SymbolFlow : public test::MainWindowFlow {
protected:
    void SetUp() override
    {
        openMainWindow({"mapdata", "mark"});
        // An ASSERT inside openMainWindow only returns from that helper, so SetUp checks for the
        // failure itself before using w.
        if (HasFatalFailure())
            return;
        palette = w->symbolPaletteWindow();
        ASSERT_TRUE(palette);
        palette->chooseColor = [](Color) { return std::optional<Color>(kInk); };
    }
    QImage shown() const
    {
        // The label is grabbed as it is shown and converted to RGB32, so every comparison sees one
        // pixel format.
        return test::child<QLabel>(w, "MapImage")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    TPagesDlg* palette = nullptr;
};

TEST_F(SymbolFlow, AClickOnKanagawaStampsTheSymbolInTheShownAndTheSavedPicture)
{
    auto* markButton = test::child<QPushButton>(w, "BtnMark");
    // Before an area is selected, the mark button and the MKigou action are off.
    EXPECT_FALSE(markButton->isEnabled());
    EXPECT_FALSE(w->action("MKigou")->isEnabled());
    selectKanagawa();
    EXPECT_TRUE(markButton->isEnabled());
    EXPECT_TRUE(w->action("MPalette")->isEnabled());
    markButton->click();
    EXPECT_TRUE(palette->isVisible());
    test::child<QPushButton>(palette, "BtnColor")->click();
    auto* shrine = test::child<QToolButton>(palette, "Symbol113");
    shrine->click();
    EXPECT_EQ(shrine->toolTip(), QStringLiteral("神社"));
    ASSERT_TRUE(w->session.symbols().stampingArmed());
    // The map cursor is the symbol, its hot spot at the top left.
    auto* mapImage = test::child<QLabel>(w, "MapImage");
    // The cursor is 32 × 32 with its hot spot at the top left, so the symbol's centre lies 16
    // pixels right of and below the click.
    EXPECT_EQ(mapImage->cursor().hotSpot(), QPoint(0, 0));
    EXPECT_EQ(mapImage->cursor().pixmap().size(), QSize(32, 32));

    const QPoint click(280, 300);
    w->mapPress(click.x(), click.y(), Qt::LeftButton);
    w->mapRelease(click.x(), click.y());
    ASSERT_EQ(w->session.symbols().stamps().size(), 1u);
    EXPECT_EQ(test::child<QLabel>(palette, "LblCount")->text(), QStringLiteral("1"));
    // A click at (280, 300) puts the centre at (296, 316), and the box covers x 288–303 and y
    // 308–323.
    const QPoint centre = click + QPoint(16, 16);
    const QRect box(centre.x() - 8, centre.y() - 8, 16, 16);
    const long inBox = inkPixels(shown(), box);
    EXPECT_GT(inBox, 15);
    // The whole picture has as much ink as the box, so nothing was drawn elsewhere.
    EXPECT_EQ(inkPixels(shown(), shown().rect()), inBox);
    EXPECT_TRUE(dialogs->shown.empty());

    // The saved picture at 1800 pixels: the same stamp, three times as far from the corner.
    const QImage saved = w->session.drawPicture(1800);
    ASSERT_EQ(saved.width(), 1800);
    // The centre three times as far out is (888, 948), and the 24-pixel box spans x 876–899 and y
    // 936–959.
    const QRect box1800(centre.x() * 3 - 12, centre.y() * 3 - 12, 24, 24);
    EXPECT_GT(inkPixels(saved, box1800), 15);
    EXPECT_EQ(inkPixels(saved, saved.rect()), inkPixels(saved, box1800));

    // 戻 す takes it away again.
    test::child<QPushButton>(palette, "BtnUndo")->click();
    // Undoing the only stamp leaves no ink at all and turns the undo button off.
    EXPECT_EQ(inkPixels(shown(), shown().rect()), 0);
    EXPECT_FALSE(test::child<QPushButton>(palette, "BtnUndo")->isEnabled());

    // 閉じる: the palette goes, clicks no longer stamp, the arrow comes back.
    test::child<QPushButton>(palette, "BtnClose")->click();
    EXPECT_FALSE(palette->isVisible());
    // Closing disarms stamping as well as hiding the palette.
    EXPECT_NE(w->session.armedTool(), MouseToolId::Stamp);
    EXPECT_EQ(mapImage->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(SymbolFlow, StampsGoToAFileAndComeBackFromIt)
{
    selectKanagawa();
    test::child<QPushButton>(w, "BtnMark")->click();
    test::child<QPushButton>(palette, "BtnColor")->click();
    test::child<QToolButton>(palette, "Symbol200")->click();
    // The size shows both in the palette label and as the checked MMark14 menu item, so the two
    // stay in step.
    test::child<QCheckBox>(palette, "CBStandard")->click(); // 小 14
    EXPECT_EQ(test::child<QLabel>(palette, "LblSize")->text(), QStringLiteral("小"));
    EXPECT_TRUE(w->action("MMark14")->isChecked());
    // A press alone, with no release, is enough to make each stamp.
    w->mapPress(100, 100, Qt::LeftButton);
    w->mapPress(300, 200, Qt::LeftButton);
    ASSERT_EQ(w->session.symbols().stamps().size(), 2u);
    const auto stamps = w->session.symbols().stamps();
    const QImage withStamps = shown();

    const QString file = folder.path() + "/two.mrk";
    // The file dialog is replaced, so save and load both use this path with no user input.
    palette->chooseFile = [&](const FileQuestion&) { return file; };
    test::child<QPushButton>(palette, "BtnFileSave")->click();
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(test::child<QLabel>(palette, "LblFileName")->text(), QStringLiteral("two.mrk"));

    // Clear asks first, and the window's QuietDialogs answers yes.
    dialogs->answer = true;
    test::child<QPushButton>(palette, "BtnClear")->click();
    EXPECT_TRUE(w->session.symbols().stamps().empty());
    EXPECT_EQ(test::child<QLabel>(palette, "LblCount")->text(), QStringLiteral("0"));
    test::child<QPushButton>(palette, "BtnFileLoad")->click();
    EXPECT_EQ(w->session.symbols().stamps(), stamps);
    // A reload gives back the same records and a picture equal pixel for pixel.
    EXPECT_EQ(shown(), withStamps);

    // A file that is not a symbol file is refused; the stamps stay.
    const QString bad = QString::fromStdString(test::writeFile(folder.path(), "bad.mrk", "x\n"));
    palette->chooseFile = [&](const FileQuestion&) { return bad; };
    test::child<QPushButton>(palette, "BtnFileLoad")->click();
    EXPECT_EQ(w->session.symbols().stamps(), stamps);
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_NE(dialogs->shown.back().text.find("bad.mrk の 1 行目"), std::string::npos);
}

TEST_F(SymbolFlow, LongitudeAndLatitudeStampAtThatPlace)
{
    selectKanagawa();
    test::child<QPushButton>(w, "BtnMark")->click();
    test::child<QToolButton>(palette, "Symbol104")->click();
    // Placing by position stays off until CBPosition is ticked.
    EXPECT_FALSE(test::child<QPushButton>(palette, "BtnPlace")->isEnabled());
    test::child<QCheckBox>(palette, "CBPosition")->click();
    ASSERT_TRUE(test::child<QPushButton>(palette, "BtnPlace")->isEnabled());
    // "139.3800" is read as degrees and minutes, 139°38′, not as a decimal; the checks below use
    // 139 + 38/60.
    test::child<QLineEdit>(palette, "EdLon")->setText(QStringLiteral("139.3800"));
    test::child<QLineEdit>(palette, "EdLat")->setText(QStringLiteral("35.2700"));
    test::child<QPushButton>(palette, "BtnPlace")->click();
    ASSERT_EQ(w->session.symbols().stamps().size(), 1u);
    // 139°38′ and 35°27′ in map units.
    EXPECT_EQ(w->session.symbols().stamps()[0].x, longitudeToMapX(139.0f + 38.0f / 60.0f));
    EXPECT_EQ(w->session.symbols().stamps()[0].y, latitudeToMapY(35.0f + 27.0f / 60.0f));
}

TEST_F(SymbolFlow, TheDisableButtonStopsStampingWithItsMessage)
{
    selectKanagawa();
    test::child<QPushButton>(w, "BtnMark")->click();
    test::child<QToolButton>(palette, "Symbol101")->click();
    test::child<QPushButton>(palette, "BtnDisable")->click();
    // The button's caption turns to 有効 while the state label reads 無効.
    EXPECT_EQ(test::child<QPushButton>(palette, "BtnDisable")->text(), QStringLiteral("有効"));
    EXPECT_EQ(test::child<QLabel>(palette, "LblStampState0")->text(), QStringLiteral("無効"));
    // Choosing again arms the tool, yet the press after it makes no stamp and gives one message.
    test::child<QToolButton>(palette, "Symbol101")->click();
    w->mapPress(100, 100, Qt::LeftButton);
    EXPECT_TRUE(w->session.symbols().stamps().empty());
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].title, "スタンプ機能");
    test::child<QPushButton>(palette, "BtnDisable")->click();
    w->mapPress(100, 100, Qt::LeftButton);
    // After enabling again, a press stamps with the symbol still chosen.
    EXPECT_EQ(w->session.symbols().stamps().size(), 1u);
}

} // namespace
} // namespace oboro
