// The map's mouse tools on a real map: which tool gets the pointer, drags that keep it,
// double-clicks, and the marks painted over the cached picture.
#include "session/mousetools.h"

#include "support/sessionfixture.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace oboro {
namespace {

// Records every ToolHost call MouseTools makes, so the tests can check which callbacks a press,
// move or release caused.
class RecordingHost : public ToolHost {
public:
    void openWebMap(QPoint p) override { webMap.push_back(p); }
    // Counts only the calls that turn busy on; calls with false are not counted.
    void busy(bool on) override { busyCalls += on ? 1 : 0; }
    void pathChanged(const PathEvent&) override { ++paths; }
    void pointerReadout(QPoint p) override { readouts.push_back(p); }
    void rangeLength(float km) override { lengths.push_back(km); }
    void rangeReleased(QPoint, int side) override { releasedSides.push_back(side); }
    void rangeApplied() override { ++applied; }

    std::vector<QPoint> webMap;
    int busyCalls = 0;
    int paths = 0;
    std::vector<QPoint> readouts;
    std::vector<float> lengths;
    std::vector<int> releasedSides;
    int applied = 0;
};

// Opens the map before each test and clears its messages. Members are built in declaration order,
// so `tools` is built last, after the session and host it is given.
struct ToolsOnKanagawa : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(test::openMap(session, sink, {13}));
        sink.messages.clear();
    }
    // Copies the cached picture, paints the tools' overlay onto the copy and counts pure cyan
    // pixels in `within`, bounds included: QRect(100, 100, 1, 300) covers x = 100, y = 100 to 399,
    // 300 pixels. Painting onto a copy keeps the session's picture untouched.
    long rubberBandPixels(const QRect& within) const
    {
        QImage shown = session.picture().image().copy();
        QPainter p(&shown);
        tools.paintOverlay(p);
        p.end();
        long n = 0;
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x)
                n += shown.pixel(x, y) == qRgb(0x00, 0xFF, 0xFF); // cyan
        return n;
    }
    CollectingSink sink;
    MapSession session{sink};
    RecordingHost host;
    MouseTools tools{session, host};
};

// With no map, a press, move and release with the web map armed reach the host neither as a web
// map nor as a readout.
TEST(MouseTools, NothingHappensBeforeTheFirstMap)
{
    CollectingSink sink;
    MapSession session{sink};
    RecordingHost host;
    MouseTools tools{session, host};
    session.measure().armWebMap(true);
    tools.press(QPoint(10, 10));
    tools.move(QPoint(20, 20));
    tools.release(QPoint(20, 20));
    EXPECT_TRUE(host.webMap.empty());
    EXPECT_TRUE(host.readouts.empty());
}

// Each step arms a tool and checks who gets the pointer, giving the order web map, map line, label
// placement, centring, then navigation; a lower tool armed later does not take over.
TEST_F(ToolsOnKanagawa, TheArmedToolOfHighestPrecedenceHasThePointer)
{
    EXPECT_EQ(tools.active(), MouseToolId::Navigate);
    session.labels().setPlacement(LabelPlacement::Mouse);
    ASSERT_TRUE(session.labels().place());
    EXPECT_EQ(tools.active(), MouseToolId::LabelPlace);
    session.armCentre();
    EXPECT_EQ(tools.active(), MouseToolId::LabelPlace) << "label placement before centring";
    session.lines().newLine();
    EXPECT_EQ(tools.active(), MouseToolId::MapLine) << "map line before label placement";
    session.measure().armWebMap(true);
    EXPECT_EQ(tools.active(), MouseToolId::WebMap) << "the web map before everything";

    // The press goes to the web map at the same pixel.
    tools.press(QPoint(120, 130));
    ASSERT_EQ(host.webMap.size(), 1u);
    EXPECT_EQ(host.webMap[0], QPoint(120, 130));
}

TEST_F(ToolsOnKanagawa, ARangeDragKeepsThePointerUntilItsRelease)
{
    session.armRange();
    ASSERT_EQ(tools.active(), MouseToolId::Range);
    tools.press(QPoint(100, 100));
    // A tool armed during the drag waits for its end.
    session.labels().setPlacement(LabelPlacement::Mouse);
    ASSERT_TRUE(session.labels().place());
    EXPECT_EQ(tools.active(), MouseToolId::Range);
    tools.move(QPoint(400, 420));
    ASSERT_FALSE(host.lengths.empty());
    EXPECT_GT(host.lengths.back(), 0.0f);
    // The square is painted over the picture, never into it.
    const QImage before = session.picture().image().copy();
    // A one-pixel column along the square's left edge, x = 100, y = 100 to 399; more than 250 of
    // its 300 pixels must be cyan.
    EXPECT_GT(rubberBandPixels(QRect(100, 100, 1, 300)), 250);
    EXPECT_EQ(session.picture().image(), before);

    // The release reports one side, applies the range once, ends the drag and hands the pointer to
    // the label placement that was waiting.
    tools.release(QPoint(400, 420));
    EXPECT_EQ(host.releasedSides.size(), 1u);
    EXPECT_EQ(host.applied, 1);
    EXPECT_FALSE(session.view().rangeDragging);
    EXPECT_EQ(tools.active(), MouseToolId::LabelPlace);
    EXPECT_TRUE(session.labels().table().empty()) << "the range's press and release placed no label";
}

// A press with no tool armed starts a distance drag; "+" pressed during it waits until the
// release.
TEST_F(ToolsOnKanagawa, TheDistanceDragEndsOnReleaseEvenWhenAToolIsArmedMeanwhile)
{
    tools.press(QPoint(200, 200));
    ASSERT_TRUE(session.measure().twoPoint().dragging());
    session.armCentre(); // "+" during the drag
    EXPECT_EQ(tools.active(), MouseToolId::Navigate) << "the drag keeps the pointer";
    tools.move(QPoint(300, 200));
    ASSERT_TRUE(session.measure().distanceLine());
    // The row y = 200, x = 210 to 289 lies along the distance line from x = 200 to 300; more than
    // 70 of its 80 pixels must be cyan.
    EXPECT_GT(rubberBandPixels(QRect(210, 200, 80, 1)), 70);
    tools.release(QPoint(300, 200));
    EXPECT_FALSE(session.measure().twoPoint().dragging());
    EXPECT_EQ(tools.active(), MouseToolId::Centre);
}

// A second press while the drag still runs goes to the tool armed since, not to the drag.
TEST_F(ToolsOnKanagawa, APressAfterALostReleaseGoesToTheArmedTool)
{
    tools.press(QPoint(200, 200)); // its release never came
    ASSERT_TRUE(session.measure().twoPoint().dragging());
    session.measure().armWebMap(true);
    tools.press(QPoint(210, 220));
    ASSERT_EQ(host.webMap.size(), 1u);
    EXPECT_EQ(host.webMap[0], QPoint(210, 220));
}

TEST_F(ToolsOnKanagawa, TheScaleBarIsGrabbedUnlessTheToolKeepsEveryPress)
{
    session.setSwitch(Switch::ScaleBar, true);
    ASSERT_TRUE(session.decorations().scaleBar.drawn);
    // The press point is the centre of the bar's hit box, checked first as grabbable.
    const QPoint bar = scaleBarHitBox(session.decorations().scaleBar, session.view().imageSide).center();
    ASSERT_TRUE(session.scaleBarGrabbable(bar));

    // Label placement gives way: the press grabs the bar.
    session.labels().setPlacement(LabelPlacement::Mouse);
    ASSERT_TRUE(session.labels().place());
    tools.press(bar);
    EXPECT_EQ(tools.active(), MouseToolId::ScaleBarDrag);
    // The row from (60, 80), 20 pixels wide, must show the moving box; after the release none of
    // it is left and no label was placed.
    tools.move(QPoint(60, 80));
    EXPECT_GT(rubberBandPixels(QRect(60, 80, 20, 1)), 15) << "the box follows the pointer";
    tools.release(QPoint(60, 80));
    EXPECT_EQ(tools.active(), MouseToolId::LabelPlace);
    EXPECT_EQ(rubberBandPixels(QRect(60, 80, 20, 1)), 0);
    EXPECT_TRUE(session.labels().table().empty());

    // A symbol is stamped even inside the bar.
    session.labels().cancelPlacement();
    ASSERT_TRUE(session.symbols().choose(104));
    const QPoint moved = scaleBarHitBox(session.decorations().scaleBar, session.view().imageSide).center();
    tools.press(moved);
    EXPECT_EQ(tools.active(), MouseToolId::Stamp);
    EXPECT_EQ(session.symbols().stamps().size(), 1u);
}

// A double-click while a map line is drawn leaves centring unarmed; with nothing armed it arms
// centring.
TEST_F(ToolsOnKanagawa, DoubleClickArmsTheCentreExceptForToolsThatKeepIt)
{
    session.lines().newLine();
    tools.doubleClick(QPoint(300, 300));
    EXPECT_FALSE(session.toolArmed(MouseToolId::Centre)) << "a map line keeps its double-clicks";
    session.lines().close();
    ASSERT_EQ(tools.active(), MouseToolId::Navigate);
    tools.doubleClick(QPoint(300, 300));
    EXPECT_EQ(tools.active(), MouseToolId::Centre);
    // The cross follows the pointer over the picture; the press centres the map there.
    tools.move(QPoint(350, 250));
    // The cross at (350, 250) crosses the row y = 250, x = 340 to 360; more than 10 of those 21
    // pixels must be cyan.
    EXPECT_GT(rubberBandPixels(QRect(340, 250, 21, 1)), 10);
    const QPoint before(session.view().centerX, session.view().centerY);
    // The press centres the map, returns to navigation and takes the cross off the picture.
    tools.press(QPoint(350, 250));
    EXPECT_EQ(tools.active(), MouseToolId::Navigate);
    EXPECT_EQ(rubberBandPixels(QRect(340, 250, 21, 1)), 0) << "the cross is gone";
    EXPECT_NE(QPoint(session.view().centerX, session.view().centerY), before);
}

// The one placed label is being moved and centring is also armed; one press ends the move (moveRow
// -1) and also sets the centre.
TEST_F(ToolsOnKanagawa, AMovedLabelLetsThePressGoOnToTheCentreSetting)
{
    session.labels().setPlacement(LabelPlacement::Mouse);
    ASSERT_TRUE(session.labels().place());
    tools.press(QPoint(250, 260));
    ASSERT_EQ(session.labels().table().count(), 1);
    session.labels().startMove(0);
    session.armCentre();
    ASSERT_EQ(tools.active(), MouseToolId::LabelMove);
    tools.press(QPoint(400, 100));
    EXPECT_EQ(session.labels().controls().moveRow, -1);
    EXPECT_EQ(tools.active(), MouseToolId::Navigate) << "the same press set the centre";
}

// 距離 and 面積 arm their tools, which exclude 範囲指定, + and each other; a measuring mode
// takes the marks of the other tools off the picture.
TEST_F(ToolsOnKanagawa, MeasuringModesArmTheirToolsAndExcludeTheOtherMapTools)
{
    // The cross is drawn first so the test can show the path mode takes it off.
    session.armCentre();
    tools.move(QPoint(350, 250));
    ASSERT_GT(rubberBandPixels(QRect(340, 250, 21, 1)), 10);
    session.measure().startPath();
    EXPECT_EQ(tools.active(), MouseToolId::Path);
    EXPECT_FALSE(session.toolArmed(MouseToolId::Centre));
    EXPECT_EQ(rubberBandPixels(QRect(340, 250, 21, 1)), 0) << "the cross is gone";
    // Centring asked for while measuring is refused.
    session.armCentre();
    EXPECT_FALSE(session.toolArmed(MouseToolId::Centre)) << "no centring while measuring";

    // 面積 replaces the path tool, 範囲指定 ends measuring, and a path started again disarms the range.
    session.measure().regionAreaButton();
    EXPECT_EQ(tools.active(), MouseToolId::RegionArea);
    EXPECT_FALSE(session.toolArmed(MouseToolId::Path));
    session.armRange();
    EXPECT_EQ(tools.active(), MouseToolId::Range);
    EXPECT_FALSE(session.measure().measuring());
    session.measure().startPath();
    EXPECT_FALSE(session.toolArmed(MouseToolId::Range));
    EXPECT_TRUE(session.measure().measuring());
}

TEST_F(ToolsOnKanagawa, PointerWithoutAToolShowsItsReadout)
{
    int readings = 0;
    // Counts the readings' changed signal, which must stay silent while only the host readout is
    // given.
    QObject::connect(&session.readings(), &ReadingsController::changed, [&readings] { ++readings; });
    tools.move(QPoint(210, 220));
    ASSERT_EQ(host.readouts.size(), 1u);
    EXPECT_EQ(host.readouts[0], QPoint(210, 220));
    EXPECT_EQ(readings, 0) << "the readings box is off";
}

} // namespace
} // namespace oboro
