// The main window driving a real map: the bundled map data of Tokyo and Kanagawa,
// selected, zoomed, moved, narrowed to a range and painted.
#include "app/gui/topen.h"
#include "app/gui/tkbtn.h"
#include "app/gui/shellwindows.h"
#include "app/gui/tprintsave.h"
#include "common/gui/updown.h"
#include "common/gui/messagebox.h"
#include "common/log.h"
#include "common/paths.h"
#include "paint/gui/tmappaint.h"
#include "settings/gui/tken.h"
#include "settings/gui/tsettei.h"

#include <QAction>
#include <QCheckBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QRadioButton>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include "support/dialogs.h"
#include "support/mainwindowflow.h"
#include "support/widgets.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace oboro {
namespace {


// Every test starts with a map already on screen: the window is opened on the mapdata and mark
// folders, and areas 12 and 13 are selected and confirmed. The tests that step the magnification
// assume they start from that first, standard view.
class MapFlow : public test::MainWindowFlow {
protected:
    void SetUp() override
    {
        openMainWindow({"mapdata", "mark"});
        // An ASSERT inside openMainWindow only returns from that helper, so SetUp checks for a
        // fatal failure before it touches the window. Otherwise select would run on a window that
        // was never built.
        if (!HasFatalFailure())
            select({12, 13});
    }
    // What the user sees: the picture shown in the scroll box.
    QImage picture() const
    {
        // The label is grabbed as the user sees it and converted to a fixed 32-bit format. This
        // lets pixel() return plain RGB values and lets the grab be compared by value with the
        // session's own picture.
        return test::child<QLabel>(w, "MapImage")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The range tool is armed by clicking the button widget, not by calling the session, so the
    // button's own handler is part of what is tested.
    void clickRangeButton() { QTest::mouseClick(test::child<TTkBtn>(w, "TkBtn2"), Qt::LeftButton); }
};

} // namespace

TEST_F(MapFlow, ConfirmLoadsTheAreasSetsUpTheViewAndDraws)
{
    // The selected areas are kept in the order they were given.
    EXPECT_EQ(w->session.store().selectedAreas, (std::vector<int>{12, 13}));
    EXPECT_TRUE(w->session.mapShown());
    EXPECT_GT(w->session.view().standardSide, 0);
    // A non-empty coast line shows that the line data of the areas was loaded, not just the view
    // set up.
    EXPECT_GT(w->session.store().line(LineKind::Coast).wordCount(), 0);
    // The map is shown, and it is the drawn picture: coast and prefecture border colours
    // are on it.
    const QImage img = picture();
    // The label shows the session's picture pixel for pixel, with no scaling.
    EXPECT_EQ(img, w->session.picture().image());
    // Only exact colour matches are counted. The thresholds of 200 coast and 50 border pixels are
    // loose lower bounds, so they hold across redraw details.
    int coast = 0, pref = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            coast += img.pixel(x, y) == toPixel(w->session.display().CoastColor);
            pref += img.pixel(x, y) == toPixel(w->session.display().PrefColor);
        }
    EXPECT_GT(coast, 200);
    EXPECT_GT(pref, 50);
    // The magnification up-down is enabled only once a map is shown. A load that raises no message
    // leaves dialogs->shown empty.
    EXPECT_TRUE(test::child<TUpDown>(w, "UpDown1")->isEnabled());
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(MapFlow, ZoomAndMoveChangeTheViewAndRedraw)
{
    const QImage before = picture();
    // One step up from the first view gives magnification 2. Label6 shows it with two decimals.
    test::child<TUpDown>(w, "UpDown1")->stepUp();
    EXPECT_EQ(w->session.view().magCount, 2);
    EXPECT_EQ(test::child<QLabel>(w, "Label6")->text(), QStringLiteral("2.00"));
    const QImage zoomed = picture();
    EXPECT_NE(zoomed, before);

    const int cx = w->session.view().centerX;
    // The arrow moves the picture, not the viewpoint: moving the picture right lowers the view's
    // centre X.
    test::child<TUpDown>(w, "UDHor")->stepUp(); // the right arrow: the picture moves right
    EXPECT_LT(w->session.view().centerX, cx);
    EXPECT_NE(picture(), zoomed);

    const int cy = w->session.view().centerY;
    // Shift with the wheel up acts as the up arrow and lowers centre Y.
    w->mapWheel(120, Qt::ShiftModifier); // wheel up with Shift: the up arrow
    EXPECT_LT(w->session.view().centerY, cy);
    // A notch of -120 (wheel down) is one step in, so 2 becomes 3.
    w->mapWheel(-120, Qt::NoModifier); // wheel down zooms in
    EXPECT_EQ(w->session.view().magCount, 3);
}

TEST_F(MapFlow, RangeAppliesAndBackReturns)
{
    const int cx = w->session.view().centerX, cy = w->session.view().centerY;
    clickRangeButton();
    // Arming the range tool relabels Label17 to 辺長, the side length of the square being dragged.
    EXPECT_EQ(test::child<QLabel>(w, "Label17")->text(), QStringLiteral("辺長"));
    // The drag from (200, 200) to (300, 320) is wide enough to be accepted, unlike the 3-pixel
    // drag of the refused-range tests.
    w->mapPress(200, 200, Qt::LeftButton);
    w->mapMove(300, 320);
    w->mapRelease(300, 320);
    EXPECT_TRUE(w->session.view().rangeApplied);
    EXPECT_FALSE(w->session.view().rangeDragging);
    EXPECT_NE(w->session.view().centerX, cx);
    auto* back = test::child<QPushButton>(w, "Button12");
    EXPECT_TRUE(back->isEnabled());
    // An applied range locks the magnification up-down. The view reports magnification 10 for this
    // range.
    EXPECT_FALSE(test::child<TUpDown>(w, "UpDown1")->isEnabled());
    EXPECT_EQ(w->session.view().magCount, 10);

    // One press of 戻す restores the centre from before the range and disables itself again.
    back->click(); // 戻す
    EXPECT_EQ(w->session.view().centerX, cx);
    EXPECT_EQ(w->session.view().centerY, cy);
    EXPECT_FALSE(back->isEnabled());
}

// The controls show what the session announces, whoever changed it: the window, a tool
// window or the session itself.
TEST_F(MapFlow, ControlsFollowTheSessionWhateverChangesIt)
{
    // Each case names a change for the trace, makes it on the session directly (bypassing the
    // window's controls), and checks the widget that should reflect it.
    struct Case {
        const char* change;
        std::function<void(MapSession&)> run;
        std::function<bool(const TOpen*)> shown;
    };
    // The cases run in order on one window, so each starts from the state the previous ones left.
    // For example, "range armed" follows "range applied" to show that arming again re-enables the
    // up-down the applied range locked.
    const Case cases[] = {
        {"magnification", [](MapSession& s) { s.setMagnification(4); },
         [](const TOpen* w) { return test::child<QLabel>(w, "Label6")->text() == QStringLiteral("4.00"); }},
        {"datum", [](MapSession& s) { s.setWgs(false); },
         [](const TOpen* w) { return test::child<QLabel>(w, "LblDatum")->text() == QStringLiteral("Tokyo"); }},
        {"reduction", [](MapSession& s) { s.setReduction(2); },
         [](const TOpen* w) { return w->action("MReduce2")->isChecked(); }},
        {"switch", [](MapSession& s) { s.setSwitch(Switch::Graticule, true); },
         [](const TOpen* w) { return test::child<QCheckBox>(w, "CBLonLat")->isChecked(); }},
        {"centre armed", [](MapSession& s) { s.armCentre(); },
         [](const TOpen* w) { return !test::child<QPushButton>(w, "BtnCenter")->isEnabled(); }},
        // A range applied locks the magnification; arming the range again frees it.
        {"range applied", [](MapSession& s) { s.armRange(), s.applyRangeSquare(QPoint(200, 200), 120); },
         [](const TOpen* w) { return !test::child<TUpDown>(w, "UpDown1")->isEnabled(); }},
        {"range armed", [](MapSession& s) { s.armRange(); },
         [](const TOpen* w) { return test::child<TUpDown>(w, "UpDown1")->isEnabled(); }},
        {"path sampling", [](MapSession& s) { s.measure().setPathAutomatic(true); },
         [](const TOpen* w) { return test::child<QCheckBox>(w, "CBTimer")->isChecked(); }},
        {"history order", [](MapSession& s) { s.search().setHistoryOrder(HistoryOrder::Text); },
         [](const TOpen* w) { return w->action("MKanjiOrder")->isChecked(); }},
        {"search paint colour", [](MapSession& s) { s.setDisplayColor(&DisplayState::TownPaintColor, 0x0000FF); },
         [](const TOpen* w) {
             // Colours are stored with red in the low byte, so 0x0000FF is the red that the style
             // sheet writes as #ff0000.
             return test::child<QCheckBox>(w, "CBTownPaint")->styleSheet().contains(QStringLiteral("#ff0000"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // The widget must not already show the value. Otherwise a pass would not prove that the
        // session's change reached it.
        EXPECT_FALSE(c.shown(w.get()));
        c.run(w->session);
        EXPECT_TRUE(c.shown(w.get()));
    }
}

TEST_F(MapFlow, ScaleBarIsDraggedToANewPlaceWithItsBoxOverThePicture)
{
    // Clicking 尺度 draws the scale bar, which gives the bar a place and size to press on.
    test::child<QCheckBox>(w, "CBScale")->click(); // 尺度
    const ScaleBarState bar = w->session.decorations().scaleBar;
    ASSERT_TRUE(bar.drawn);
    const QImage before = picture();
    // The press lands on the bar's middle, so the drag picks up the bar rather than starting a
    // range or a move.
    w->mapPress(bar.x + bar.width / 2, bar.y + bar.height / 2, Qt::LeftButton);
    // After the release, the bar's top-left corner is where the pointer went: (60, 80).
    w->mapMove(60, 80);
    // The box follows over the picture; the picture itself is unchanged while dragging.
    const auto shownWithMarks = [&] { return w->findChild<QLabel*>(QStringLiteral("MapImage"))->grab().toImage(); };
    const QRgb rubber = qRgb(0x00, 0xFF, 0xFF); // cyan
    // (60 + width/2, 80) lies on the top edge of the cyan box that follows the pointer.
    EXPECT_EQ(shownWithMarks().pixel(60 + bar.width / 2, 80), rubber);
    // The box is drawn over the label only; the session's picture stays as it was until the
    // release.
    EXPECT_EQ(w->session.picture().image(), before);
    w->mapRelease(60, 80);
    // The release removes the box and redraws the map with the bar at its new place.
    EXPECT_NE(shownWithMarks().pixel(60 + bar.width / 2, 80), rubber);
    EXPECT_EQ(QPoint(w->session.decorations().scaleBar.x, w->session.decorations().scaleBar.y), QPoint(60, 80));
    EXPECT_NE(picture(), before); // drawn at its new place
}

TEST_F(MapFlow, RangeNarrowerThanFourKilometresIsRefused)
{
    const QImage before = picture();
    clickRangeButton();
    w->mapPress(200, 200, Qt::LeftButton);
    // A drag of 3 × 3 pixels is below the smallest range accepted (4 km, per the test's name) and
    // is refused.
    w->mapMove(203, 203);
    w->mapRelease(203, 203);
    EXPECT_EQ(test::child<QLabel>(w, "Label15")->text(), QStringLiteral("指定エラー"));
    // One second later the timer goes back to the view before.
    QTest::qWait(1300);
    EXPECT_FALSE(w->session.view().rangeDragging);
    EXPECT_EQ(picture(), before);
}

TEST_F(MapFlow, RightClickOpensTheDisplaySettingsButNeverWhilePainting)
{
    // The window is shown so that isVisible on the settings window reflects a real show.
    w->show();
    w->startPaint();
    w->session.paint().selectSlot(0);
    const int records = w->session.paint().records().count();
    // The settings window could rescale the map under the paint: it stays closed.
    w->mapPress(300, 300, Qt::RightButton);
    EXPECT_FALSE(w->settingsWindow()->isVisible());
    EXPECT_EQ(w->session.paint().records().count(), records);
    w->endPaint();
    // Once painting has ended, the same right press opens the settings window.
    w->mapPress(300, 300, Qt::RightButton);
    EXPECT_TRUE(w->settingsWindow()->isVisible());
    EXPECT_EQ(w->session.paint().records().count(), records);
}

TEST_F(MapFlow, DoubleClickCentresTheMap)
{
    const int cx = w->session.view().centerX;
    // The double-click arms centring and the press that follows picks the point. At x = 400, right
    // of the middle, the centre X is expected to grow. BtnCenter is enabled again because centring
    // is no longer armed.
    w->mapDoubleClick(400, 300);
    w->mapPress(400, 300, Qt::LeftButton);
    EXPECT_GT(w->session.view().centerX, cx);
    EXPECT_TRUE(test::child<QPushButton>(w, "BtnCenter")->isEnabled());
}

TEST_F(MapFlow, PaintingLocksTheViewAndEndingReplays)
{
    auto* townNames = test::child<QCheckBox>(w, "CBTownName");
    // Town names are turned on so the test can see painting turn them off and its end turn them
    // back on.
    townNames->setChecked(true);
    w->startPaint();
    EXPECT_TRUE(w->session.painting());
    EXPECT_TRUE(w->paintWindow()->isVisible());
    // While painting, the view-changing controls are disabled so the map under the fills cannot be
    // rescaled or moved.
    for (const char* name : {"Button5", "Button6", "TkBtn2", "UpDown1", "CBTownName", "BtnPaint", "Button7"})
        EXPECT_FALSE(test::child<QWidget>(w, name)->isEnabled()) << name;
    EXPECT_FALSE(townNames->isChecked());
    EXPECT_TRUE(test::child<QPushButton>(w->paintWindow(), "BtnEnd")->isEnabled());
    // Undo starts disabled because there are no records yet.
    EXPECT_FALSE(test::child<QPushButton>(w->paintWindow(), "BtnUndo")->isEnabled());

    // Without a slot a click is refused; with one it fills and records.
    w->mapPress(300, 300, Qt::LeftButton);
    // A click without a selected slot records nothing and shows a message titled ペイントエラー.
    EXPECT_EQ(w->session.paint().records().count(), 0);
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.back().title, "ペイントエラー");
    w->session.paint().selectSlot(2);
    // A land pixel of the map: the picture's centre lies on land for Tokyo and Kanagawa.
    // A pixel well inside a region (its neighbours are land too), so the record's point
    // falls in the same region when it is projected back.
    QPoint land(-1, -1);
    // The lambda accepts (x, y) only if the whole 5 × 5 block around it is white in the painting
    // picture, which keeps the point clear of border lines.
    const auto inside = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (w->session.picture().pixel(x + dx, y + dy) != kWhite)
                    return false;
        return true;
    };
    // The search goes outward along the row y = 300 in steps of 3 pixels, trying right then left
    // (300, 303, 297, 306, …), and stops at the first accepted point.
    for (int r = 0; r < 200 && land.x() < 0; r += 3)
        for (int dx : {r, -r})
            if (land.x() < 0 && inside(300 + dx, 300))
                land = QPoint(300 + dx, 300);
    // With no such point within 198 pixels of the middle, the rest of the test cannot run.
    ASSERT_GE(land.x(), 0);
    w->mapPress(land.x(), land.y(), Qt::LeftButton);
    EXPECT_EQ(w->session.paint().records().count(), 1);
    // A redraw while painting (背景白色) keeps the view locked.
    test::child<QCheckBox>(w->paintWindow(), "CBWhite")->setChecked(true);
    EXPECT_FALSE(test::child<TTkBtn>(w, "TkBtn2")->isEnabled());
    // The clicked point carries slot 2's colour. Undo becomes available, and LblPaint shows the
    // record count of 1.
    EXPECT_EQ(w->session.picture().pixel(land.x(), land.y()), w->session.paint().palette().colors[2]);
    EXPECT_TRUE(test::child<QPushButton>(w->paintWindow(), "BtnUndo")->isEnabled());
    EXPECT_EQ(test::child<QLabel>(w->paintWindow(), "LblPaint")->text(), QStringLiteral("1"));

    w->endPaint();
    EXPECT_FALSE(w->session.painting());
    // Ending painting redraws the map and replays the records onto it.
    EXPECT_TRUE(w->session.paint().replayed());
    for (const char* name : {"Button5", "Button6", "UpDown1", "CBTownName", "BtnPaint"})
        EXPECT_TRUE(test::child<QWidget>(w, name)->isEnabled()) << name;
    // The town names that painting turned off come back.
    EXPECT_TRUE(townNames->isChecked()); // restored
    EXPECT_TRUE(test::child<QPushButton>(w->paintWindow(), "BtnResume")->isEnabled());
    // The replay put the fill back on the redrawn map.
    EXPECT_EQ(w->session.picture().pixel(land.x(), land.y()), w->session.paint().palette().colors[2]);

    // Resuming keeps the records, so undo is enabled at once.
    w->resumePaint();
    EXPECT_TRUE(test::child<QPushButton>(w->paintWindow(), "BtnUndo")->isEnabled());
    // Undo removes the single record, disables itself, and redraws the point without the slot
    // colour.
    test::child<QPushButton>(w->paintWindow(), "BtnUndo")->click();
    EXPECT_EQ(w->session.paint().records().count(), 0);
    EXPECT_FALSE(test::child<QPushButton>(w->paintWindow(), "BtnUndo")->isEnabled());
    EXPECT_NE(w->session.picture().pixel(land.x(), land.y()), w->session.paint().palette().colors[2]);
}

TEST_F(MapFlow, NewStartAfterPaintingAsksFirst)
{
    w->startPaint();
    w->session.paint().selectSlot(0);
    // The click is recorded whatever it fills, so the count is 1 even if the point lies on
    // background.
    w->mapPress(300, 300, Qt::LeftButton); // a click is recorded, whatever it fills
    ASSERT_EQ(w->session.paint().records().count(), 1);
    w->endPaint();
    // A new start after painting asks first. The quiet dialogs answer yes, so the records are
    // cleared.
    w->startPaint(); // the dialogs answer OK: the records go
    EXPECT_EQ(w->session.paint().records().count(), 0);
}



namespace {
// A land pixel near the picture's centre (Tokyo and Kanagawa: the centre lies on land).
QPoint landNearCentre(const MapSession& s)
{
    // This works like the lambda above but compares with the display's background colour. It is
    // called while painting, when that background is white.
    const auto inside = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (s.picture().pixel(x + dx, y + dy) != s.display().BackColor)
                    return false;
        return true;
    };
    for (int r = 0; r < 200; r += 3)
        for (int dx : {r, -r})
            if (inside(300 + dx, 300))
                return QPoint(300 + dx, 300);
    // (-1, -1) means no point was found; every caller ASSERTs on x ≥ 0.
    return QPoint(-1, -1);
}
} // namespace

TEST_F(MapFlow, PaintIsInTheSavedPictureAtEverySize)
{
    w->startPaint();
    w->session.paint().selectSlot(3);
    const QPoint land = landNearCentre(w->session);
    ASSERT_GE(land.x(), 0);
    w->mapPress(land.x(), land.y(), Qt::LeftButton);
    ASSERT_EQ(w->session.paint().records().count(), 1);
    w->endPaint();
    const Color slot = w->session.paint().palette().colors[3];
    // The record's point projected into each fresh picture carries the slot colour.
    const PaintRecord rec = w->session.paint().records().records().front();
    // Each size is drawn at its reduction: 1800 at 1, 1200 at 1, and 600 at 2.
    for (const auto& [size, reduction] : {std::pair{1800, 1}, std::pair{1200, 1}, std::pair{600, 2}}) {
        SCOPED_TRACE(size);
        w->session.setReduction(reduction);
        const QImage big = w->session.drawPicture(size);
        ASSERT_EQ(big.width(), size);
        ViewState v = w->session.view();
        // The size factor is side × reduction / 600: 1800 gives 3, 1200 gives 2, and 600 × 2 / 600
        // gives 2. RecomputeView then gives the projection of that picture.
        v.sizeFactor = size * reduction / 600;
        RecomputeView(v);
        const QPoint p = MapToPixel(v, rec.x, rec.y);
        // Only the RGB bits are compared, so the alpha byte of either value cannot cause a
        // mismatch.
        EXPECT_EQ(big.pixel(p) & 0xFFFFFF, toPixel(slot) & 0xFFFFFF);
    }
}

TEST_F(MapFlow, PrintExportHasThePaintAtFourTimesTheSizeAndItsResolution)
{
    w->startPaint();
    w->session.paint().selectSlot(5);
    const QPoint land = landNearCentre(w->session);
    ASSERT_GE(land.x(), 0);
    w->mapPress(land.x(), land.y(), Qt::LeftButton);
    ASSERT_EQ(w->session.paint().records().count(), 1);
    w->endPaint();
    const QRgb slot = toPixel(w->session.paint().palette().colors[5]) & 0xFFFFFF;
    const auto slotPixels = [slot](const QImage& img) {
        long n = 0;
        for (int y = 0; y < img.height(); ++y) {
            // Rows are read as QRgb words, so this lambda relies on 32-bit images. The print is
            // converted to RGB32 before it is counted.
            const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x)
                n += (row[x] & 0xFFFFFF) == slot;
        }
        return n;
    };
    const long at1800 = slotPixels(w->session.drawPicture(1800));
    ASSERT_GT(at1800, 100);
    const QImage onScreen = picture();
    const ViewState viewBefore = w->session.view();

    const QString path = folder.filePath(QStringLiteral("print.png"));
    MapExport what;
    // 7200 is four times the 1800 side, so a filled area should cover 4 × 4 = 16 times the pixels.
    what.side = 7200;
    what.dpi = 600;
    what.format = ImageFormat::Png;
    what.path = path;
    EXPECT_EQ(w->exportForPrint(what), ExportOutcome::Written);
    // A limit of 0 turns QImageReader's allocation limit off for the rest of the process.
    QImageReader::setAllocationLimit(0); // 7200 × 7200 is above Qt's default limit
    const QImage print = QImageReader(path).read().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(print.width(), 7200);
    // The same municipality is filled: sixteen times the pixels, give or take its wider
    // border lines.
    const long at7200 = slotPixels(print);
    // The ratio must lie within 5% of 16, that is between 15.2 and 16.8.
    EXPECT_NEAR(static_cast<double>(at7200) / at1800, 16.0, 16.0 * 0.05);
    // 600 dots per inch is 600 / 0.0254 ≈ 23622.05 dots per metre, stored rounded.
    EXPECT_EQ(print.dotsPerMeterX(), 23622); // 600 dpi
    // The map on screen is left as it was.
    EXPECT_EQ(picture(), onScreen);
    // The export draws at its own size and leaves the window's view and size factor untouched.
    EXPECT_EQ(w->session.view().sizeFactor, viewBefore.sizeFactor);
    EXPECT_EQ(w->session.view().imageSide, viewBefore.imageSide);
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(MapFlow, PrintDialogShowsThePrintedSizeOfItsChoice)
{
    TPrintSave d(ImageFormat::Jpeg, w.get());
    auto* side = test::child<QComboBox>(&d, "CBPrintSide");
    auto* printedSize = test::child<QLabel>(&d, "LPrintedSize");
    EXPECT_TRUE(test::child<QRadioButton>(&d, "RBPrintJpeg")->isChecked());
    // The printed side is pixels ÷ dpi in inches. For example, 2400 ÷ 300 = 8 in = 20.32 cm, shown
    // as 20.3 and fitting A4's 21 cm. 3600 ÷ 300 and 7200 ÷ 600 are both 12 in = 30.48 cm, over
    // A3's 29.7 cm. 6000 ÷ 600 = 10 in = 25.4 cm, within B4's 25.7 cm.
    const struct {
        int side;
        bool fine;
        const char* text;
    } cases[] = {
        {2400, false, "20.3 cm 角（A4 に収まります）"},
        {3600, false, "30.5 cm 角（A3 に収まりません）"},
        {7200, true, "30.5 cm 角（A3 に収まりません）"},
        {6000, true, "25.4 cm 角（B4 に収まります）"},
    };
    for (const auto& c : cases) {
        // The side combo is looked up by its item data, the pixel side, not by its position.
        side->setCurrentIndex(side->findData(c.side));
        test::child<QRadioButton>(&d, c.fine ? "RBDpi600" : "RBDpi300")->setChecked(true);
        EXPECT_EQ(printedSize->text(), QString::fromUtf8(c.text)) << c.side;
        // The dialog's choice must match what its label describes, and keep the JPEG format it was
        // opened with.
        const MapExport e = d.choice();
        EXPECT_EQ(e.side, c.side);
        EXPECT_EQ(e.dpi, c.fine ? 600 : 300);
        EXPECT_EQ(e.format, ImageFormat::Jpeg);
    }
}

namespace {
// The pixel of a municipality's name position in the window's view.
QPoint namePixel(const MapSession& s, const char* name)
{
    // Only the common names are searched, and the first entry with the name wins.
    for (const NameEntry& e : s.store().commonNames.entries)
        if (e.name == name)
            return MapToPixel(s.view(), e.x, e.y);
    return QPoint(-1, -1);
}
// This counts the pixels of one colour, comparing RGB only.
long pixelsOf(const QImage& img, Color c)
{
    long n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (toPixel(c) & 0xFFFFFF);
    return n;
}
} // namespace

TEST_F(MapFlow, PaintOfAnAreaASearchLeftOutDoesNotFloodTheEmptySpace)
{
    // 日野市 (東京) and 麻生区 (川崎市, 神奈川) painted; a search then shows 東京 alone.
    w->startPaint();
    // The names' positions give points inside each municipality, one in each area of the
    // selection.
    const QPoint hino = namePixel(w->session, "日野市");
    const QPoint asao = namePixel(w->session, "麻生区");
    ASSERT_GE(hino.x(), 0);
    ASSERT_GE(asao.x(), 0);
    w->session.paint().selectSlot(2);
    w->mapPress(hino.x(), hino.y(), Qt::LeftButton);
    w->session.paint().selectSlot(6);
    w->mapPress(asao.x(), asao.y(), Qt::LeftButton);
    ASSERT_EQ(w->session.paint().records().count(), 2);
    w->endPaint();
    const Color tokyoSlot = w->session.paint().palette().colors[2];
    const Color kanagawaSlot = w->session.paint().palette().colors[6];
    ASSERT_GT(pixelsOf(picture(), kanagawaSlot), 0);

    // With search paint off, the search does not fill its own result over the slot colours being
    // counted.
    w->session.setSwitch(Switch::SearchPaint, false);
    test::child<QComboBox>(w, "ComboBox1")->setEditText(QStringLiteral("日野市"));
    w->runSearch();
    // The search narrows the selection to area 12 alone.
    ASSERT_EQ(w->session.store().selectedAreas, std::vector<int>{12});
    EXPECT_EQ(w->session.paint().records().count(), 2); // the records stay
    // 日野市 is painted again; 麻生区's record is not replayed where 神奈川 is missing.
    const QImage shown = picture();
    EXPECT_GT(pixelsOf(shown, tokyoSlot), 100);
    // The record in the missing area is not replayed. A fill at its point would otherwise spread
    // over the empty space where that area was.
    EXPECT_EQ(pixelsOf(shown, kanagawaSlot), 0);
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(MapFlow, NewSelectionStartsFromTheStandardViewWhateverTheLastOneWas)
{
    // Four steps from 1 give magnification 5. Together with reduction 2, the view is far from the
    // standard one.
    for (int i = 0; i < 4; ++i)
        test::child<TUpDown>(w, "UpDown1")->stepUp();
    w->action("MReduce2")->trigger();
    ASSERT_EQ(w->session.view().magCount, 5);
    ASSERT_EQ(w->session.view().reductionDivisor, 2);
    test::child<QPushButton>(w, "Button5")->click(); // 県 指 定
    // Confirming the prefecture window again starts from magnification 1, reduction 1 and a
    // 600-pixel picture, whatever came before.
    test::child<QPushButton>(w->ken(), "Button1")->click();
    EXPECT_EQ(w->session.view().magCount, 1);
    EXPECT_EQ(w->session.view().reductionDivisor, 1);
    EXPECT_EQ(w->session.picture().width(), 600);
    EXPECT_EQ(test::child<QLabel>(w, "Label6")->text(), QStringLiteral("1.00"));
}

TEST_F(MapFlow, PaintingLeavesTheBackgroundColourAndConfigurationAsTheyWere)
{
    const Color back = w->session.display().BackColor;
    ASSERT_NE(back, kWhite);
    w->startPaint();
    // Painting draws on white. The earlier colour comes back both in the display and in the
    // configuration the window would keep.
    EXPECT_EQ(w->session.display().BackColor, kWhite);
    w->endPaint();
    EXPECT_EQ(w->session.display().BackColor, back);
    EXPECT_EQ(w->currentConfig().BackColor, back);
    // 背景白色 on and off again in the paint window gives the colour back too.
    w->resumePaint();
    // Turning 背景白色 on and off while painting must not leave white behind once painting ends.
    test::child<QCheckBox>(w->paintWindow(), "CBWhite")->setChecked(true);
    test::child<QCheckBox>(w->paintWindow(), "CBWhite")->setChecked(false);
    w->endPaint();
    EXPECT_EQ(w->session.display().BackColor, back);
    EXPECT_EQ(w->session.picture().pixel(2, 2), back);
}

TEST_F(MapFlow, PreMergerPaintKeepsItsBordersAfterPainting)
{
    w->startPaint();
    // 旧町村ペイント turns the pre-merger borders on, and they stay on after painting, with the main
    // window's box checked.
    test::child<QCheckBox>(w->paintWindow(), "CBOldPaint")->setChecked(true);
    EXPECT_TRUE(w->session.switches().preMergerBorders);
    w->endPaint();
    EXPECT_TRUE(w->session.switches().preMergerBorders);
    EXPECT_TRUE(test::child<QCheckBox>(w, "CBNTownBorder")->isChecked());
}

TEST_F(MapFlow, RefusedRangeEndsTheDragAndTheTimerReturnsToTheStandardRange)
{
    // One step up first, so returning to magnification 1 at the end shows that the timer went back
    // to the standard range.
    test::child<TUpDown>(w, "UpDown1")->stepUp();
    clickRangeButton();
    w->mapPress(200, 200, Qt::LeftButton);
    w->mapMove(203, 203);
    w->mapRelease(203, 203);
    EXPECT_EQ(test::child<QLabel>(w, "Label15")->text(), QStringLiteral("指定エラー"));
    EXPECT_FALSE(w->session.view().rangeDragging);
    // A refused range leaves nothing to go back to.
    EXPECT_FALSE(w->session.canGoBack());
    // A click and drag now neither arms nor applies a range.
    const int cx = w->session.view().centerX;
    // The refusal disarmed the range tool, so this drag neither moves the centre nor creates
    // history.
    w->mapPress(100, 100, Qt::LeftButton);
    w->mapMove(400, 400);
    w->mapRelease(400, 400);
    EXPECT_EQ(w->session.view().centerX, cx);
    EXPECT_FALSE(w->session.canGoBack());
    QTest::qWait(1300);
    EXPECT_EQ(w->session.view().magCount, 1);
}

TEST_F(MapFlow, ClosingThePaintWindowEndsPainting)
{
    w->startPaint();
    ASSERT_TRUE(w->session.painting());
    // Escape closes the paint window, and closing it ends painting just as BtnEnd does.
    QTest::keyClick(w->paintWindow(), Qt::Key_Escape);
    EXPECT_FALSE(w->session.painting());
    EXPECT_TRUE(test::child<QPushButton>(w, "Button5")->isEnabled());
    EXPECT_TRUE(test::child<TUpDown>(w, "UpDown1")->isEnabled());
}

TEST_F(MapFlow, PaintingClosesTheSettingsWindowAndItsStepCannotUnlockTheView)
{
    w->showSettingsWindow();
    w->startPaint();
    EXPECT_FALSE(w->settingsWindow()->isVisible());
    // A magnification item of the menu, chosen while painting, must not re-enable the controls
    // that painting locked.
    w->action("MMag05")->trigger();
    EXPECT_FALSE(test::child<TUpDown>(w, "UpDown1")->isEnabled());
    EXPECT_FALSE(test::child<TTkBtn>(w, "TkBtn2")->isEnabled());
    w->endPaint();
    // The settings window that painting closed is shown again when painting ends.
    EXPECT_TRUE(w->settingsWindow()->isVisible());
}

TEST_F(MapFlow, SettingsWindowFollowsTheMainWindowsChoices)
{
    // The group ids checked below follow the menu and radio choices made here. For reduction the
    // id is the divisor minus one, as in the settings test where button 1 gives 1/2.
    w->action("MReduce3")->trigger();
    test::child<QRadioButton>(w, "RBSize1200")->setChecked(true);
    w->action("MMag02")->trigger();
    const auto checked = [&](const char* group) {
        return test::child<QButtonGroup>(w->settingsWindow(), group)->checkedId();
    };
    EXPECT_EQ(checked("RadioGroup1"), 2);
    EXPECT_EQ(checked("RadioGroup2"), 1);
    EXPECT_EQ(checked("RadioGroup3"), 2);
    test::child<QCheckBox>(w, "CBTownName")->setChecked(false);
    // Unchecking town names in the main window also unchecks the settings window's matching box.
    EXPECT_FALSE(test::child<QCheckBox>(w->settingsWindow(), "CheckBox5")->isChecked());
}

// All Japan: more than 30 areas, so every drawing shows the please-wait notice.
class AllJapanFlow : public test::MainWindowFlow {
protected:
    void SetUp() override
    {
        openMainWindow();
        if (HasFatalFailure())
            return;
        // All 52 area boxes are checked. With that many areas, the please-wait switch is on for
        // every drawing.
        for (int a = 1; a <= 52; ++a)
            test::child<QCheckBox>(w->ken(), QStringLiteral("area%1").arg(a))->setChecked(true);
        test::child<QPushButton>(w->ken(), "Button1")->click();
        ASSERT_TRUE(w->session.mapShown());
        ASSERT_TRUE(w->session.switches().pleaseWait);
    }
    QImage shown() const
    {
        return test::child<QLabel>(w, "MapImage")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(AllJapanFlow, WheelNotchesDuringADrawingAreEachDrawnAndTheLastPictureMatchesTheView)
{
    QLabel* map = test::child<QLabel>(w, "MapImage");
    std::vector<int> drawnAt;
    // The window is the connection's context, so the lambda is disconnected when the window is
    // destroyed. Only results that actually drew are logged.
    QObject::connect(&w->session, &MapContext::drawn, w.get(),
                     [&](const DrawResult& r) {
                         if (r.drawn)
                             drawnAt.push_back(w->session.view().magCount);
                     });
    // Three notches in, queued while the first one's drawing runs.
    for (int i = 0; i < 3; ++i) {
        const QPointF at(100, 100);
        // All three events are queued before any is handled. Each angle delta of (0, -120) is one
        // notch in.
        QCoreApplication::postEvent(map, new QWheelEvent(at, map->mapToGlobal(at), QPoint(), QPoint(0, -120),
                                                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
    }
    QCoreApplication::processEvents();
    // Each notch is drawn on its own and in order (2, 3, 4); none is dropped or merged into
    // another.
    EXPECT_EQ(drawnAt, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(w->session.view().magCount, 4);
    EXPECT_EQ(test::child<TUpDown>(w, "UpDown1")->position(), 4);
    EXPECT_EQ(test::child<QLabel>(w, "Label6")->text(), QStringLiteral("4.00"));
    // The process window is hidden again once the last drawing is done.
    EXPECT_FALSE(w->processWindow()->isVisible());
    // The picture shown is the one of ×4: drawing it again changes nothing.
    const QImage last = shown();
    EXPECT_EQ(last, w->session.picture().image());
    // Setting the magnification it already has redraws the same picture, so the shown picture
    // already matched the view.
    w->session.setMagnification(4);
    EXPECT_EQ(shown(), last);
}

TEST(FileFilter, DialogFilterFromDescriptionAndPatternPairs)
{
    // Each "description|pattern" pair keeps only its description, and pairs are joined with ";;"
    // as QFileDialog expects.
    EXPECT_EQ(qtFileFilter(QStringLiteral("PNGファイル (*.png)|*.png")), QStringLiteral("PNGファイル (*.png)"));
    EXPECT_EQ(qtFileFilter(QStringLiteral("A (*.a)|*.a|B (*.b)|*.b")), QStringLiteral("A (*.a);;B (*.b)"));
}

} // namespace oboro
