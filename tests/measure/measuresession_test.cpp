// The measuring tools and the distance circles on the bundled map of 神奈川: what a new
// drawing abandons, and the circle centre picked on the map.
#include "measure/circlecontroller.h"
#include "measure/measurecontroller.h"
#include "support/sessionfixture.h"

#include <gtest/gtest.h>

using namespace oboro;

namespace {

struct MeasuringOnKanagawa : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(test::openMap(session, sink, {13})); }
    CollectingSink sink;
    MapSession session{sink};
};

// A new picture: a clicked path starts again from its first point, a sampled path ends
// with its mode, and a distance drag is abandoned with its rubber band.
TEST_F(MeasuringOnKanagawa, ADrawingAbandonsUnfinishedMeasurements)
{
    MeasureController& m = session.measure();
    m.startTwoPoint(QPoint(100, 100));
    m.dragTwoPoint(QPoint(200, 150));
    ASSERT_TRUE(m.distanceLine());
    session.redraw();
    EXPECT_FALSE(m.twoPoint().dragging());
    EXPECT_FALSE(m.distanceLine());

    m.startPath();
    m.pathClick(QPoint(100, 100));
    m.pathClick(QPoint(200, 100));
    m.pathMove(QPoint(250, 150));
    ASSERT_EQ(m.path().count(), 2);
    ASSERT_FALSE(m.pathBand().points.empty());
    session.redraw();
    EXPECT_EQ(m.path().count(), 0);
    EXPECT_TRUE(m.pathBand().points.empty());
    EXPECT_TRUE(session.toolArmed(MouseToolId::Path)) << "a clicked path keeps its mode";

    m.setPathAutomatic(true);
    ASSERT_TRUE(m.pathClick(QPoint(100, 100)).startTimer);
    ASSERT_TRUE(m.path().sampling());
    session.redraw();
    EXPECT_FALSE(m.path().sampling());
    EXPECT_FALSE(m.measuring()) << "a sampled path ends with its mode";
    EXPECT_EQ(session.armedTool(), MouseToolId::Navigate);
}

// 距離円: a centre to pick arms the circle centre tool until the click; a saved picture
// carries the sets and leaves the window's status line as the map on screen set it.
TEST_F(MeasuringOnKanagawa, ACircleCentreIsPickedOnTheMapAndSavedPicturesLeaveTheStatus)
{
    CircleController& circles = session.circles();
    circles.openForPicking();
    EXPECT_TRUE(session.toolArmed(MouseToolId::CircleCentre));
    EXPECT_EQ(session.armedTool(), MouseToolId::CircleCentre);
    circles.pickAt(QPoint(300, 300));
    ASSERT_EQ(circles.model().count(), 1);
    EXPECT_FALSE(session.toolArmed(MouseToolId::CircleCentre));
    EXPECT_EQ(circles.model().status, kCirclesDrawnStatus);

    circles.setAddMode(true);
    ASSERT_EQ(circles.model().status, kAddModeStatus);
    const QImage with = session.drawPicture(1200);
    EXPECT_EQ(circles.model().status, kAddModeStatus);
    circles.setShown(false);
    EXPECT_EQ(circles.model().status, kCirclesHiddenText);
    EXPECT_NE(session.drawPicture(1200), with) << "the saved picture carried the sets";
}

} // namespace
