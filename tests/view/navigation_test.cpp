/*
 * Checks the view navigation helpers: how a new magnification step rescales the step count, how a
 * dragged range square snaps to round kilometres, how arrow moves and clicks shift the centre, how
 * a range is applied or refused, and how the back history restores earlier views in reverse order
 * and keeps only the newest hundred. Each test builds a ViewState directly, with viewAt giving a
 * latitude-consistent y scale, and checks the fields the helper changes.
 */
#include "view/navigation.h"

#include <gtest/gtest.h>

using namespace oboro;

namespace {
// Builds an unshifted view whose y scale follows from latitude as the view set-up does it: scaleY
// is scaleX times LatitudeFactor(cy) × 2/3, so the pixel and kilometre sizes in these tests match
// a real view.
ViewState viewAt(int32_t cx, int32_t cy, float scale)
{
    ViewState v;
    v.centerX = cx;
    v.centerY = cy;
    v.scaleX = scale;
    v.scaleRatio = LatitudeFactor(cy) * 2.0f / 3.0f;
    v.scaleY = scale * v.scaleRatio;
    v.wgs = false;
    return v;
}
} // namespace

TEST(Navigation, StepChangeKeepsTheMagnification)
{
    struct Case {
        int count;
        float from, to;
        int expected;
    };
    // The new count is count × old step ÷ new step, cut to a whole number and never below 1: 7 ×
    // 1.0 ÷ 0.5 gives 14, 10 × 0.1 ÷ 0.5 gives 2, 3 × 0.1 ÷ 1.0 = 0.3 gives 1, and 7 ÷ 0.2 comes
    // out just under 35 and is cut to 34.
    const Case cases[] = {{7, 1.0f, 0.5f, 14}, {7, 1.0f, 0.2f, 34}, {3, 0.1f, 1.0f, 1}, {10, 0.1f, 0.5f, 2}};
    for (const Case& c : cases) {
        ViewState v;
        v.magCount = c.count;
        v.magStep = c.from;
        // rangeApplied is set beforehand so the test can see that a step change clears it.
        v.rangeApplied = true;
        EXPECT_EQ(changeMagnificationStep(v, c.to), c.expected) << c.count << " " << c.from << "→" << c.to;
        EXPECT_EQ(v.magStep, c.to);
        EXPECT_FALSE(v.rangeApplied);
    }
    // The label is count × step with two decimals: 14 × 0.5 = 7.00.
    EXPECT_EQ(magnificationLabel(14, 0.5f), "7.00");
}

TEST(Navigation, RangeSquareSnapsToItsStep)
{
    // Each size moves up to the next step, even one already on a step (25 becomes 30), and the
    // step grows with the size: 23 → 25, 51 → 60, 230 → 240, 600 → 650, 1234 → 1300.
    const std::pair<float, float> cases[] = {{23.0f, 25.0f}, {25.0f, 30.0f}, {230.0f, 240.0f}, {51.0f, 60.0f},
                                             {600.0f, 650.0f}, {1234.0f, 1300.0f}};
    for (auto [km, snapped] : cases)
        EXPECT_EQ(snapRangeKm(km), snapped) << km;
    // A square's side is the longer of its two drags: from (10, 10) to (50, 70) is 40 across and
    // 60 down, so 60.
    EXPECT_EQ(rangeSide(10, 10, 50, 70), 60);
}

TEST(Navigation, SmallRangeSquaresAreNotSnapped)
{
    // About 0.1 km per pixel: a 25-pixel square is 2.5 km.
    ViewState v = viewAt(130000, 165000, 0.1f / 0.9f);
    const RangeSquare small = rangeSquare(v, 100, 100, 125, 125);
    EXPECT_FALSE(small.snapped());
    EXPECT_EQ(small.side, 25);
    // Once snapped the side is widened to fit the snapped kilometres, so it comes out longer than
    // the 230 pixels dragged.
    const RangeSquare big = rangeSquare(v, 100, 100, 330, 330);
    ASSERT_TRUE(big.snapped());
    EXPECT_EQ(big.km, 20.0f); // 230 pixels of 9 x units (about 82 m) each: about 18.9 km dragged
    EXPECT_GT(big.side, 230);
}

TEST(Navigation, MovesFollowTheArrows)
{
    // At this scale one arrow step moves the centre 1000 units, and opposite moves cancel exactly.
    ViewState v = viewAt(100000, 100000, 0.02f);
    moveView(v, MoveDirection::Right);
    EXPECT_EQ(v.centerX, 99000); // the centre moves back: the picture moves right
    moveView(v, MoveDirection::Up);
    // Up lowers centerY, in the same sense as Right lowering centerX.
    EXPECT_EQ(v.centerY, 99000);
    moveView(v, MoveDirection::Left);
    moveView(v, MoveDirection::Down);
    EXPECT_EQ(v.centerX, 100000);
    EXPECT_EQ(v.centerY, 100000);
}

TEST(Navigation, CentreAtTheClickedPixel)
{
    ViewState v = viewAt(100000, 100000, 0.5f);
    v.scaleY = 0.25f;
    // The image is 600 pixels, so the centre pixel is (300, 300): x goes (400 − 300) ÷ 0.5 = 200
    // units east, and y goes (300 − 200) ÷ 0.25 = 400 units north, since pixel rows grow downward.
    centreAt(v, 400, 200);
    EXPECT_EQ(v.centerX, 100200);
    EXPECT_EQ(v.centerY, 100400);
}

TEST(Navigation, TinyRangeIsRefusedAndBackWalksTheHistory)
{
    ViewState v = viewAt(100000, 100000, 0.05f);
    v.extent = Extent{94000, 94000, 106000, 106000};
    // A 4-pixel square is refused and the extent keeps its values.
    EXPECT_FALSE(applyRange(v, 100, 100, 4));
    EXPECT_TRUE(v.rangeApplied);
    EXPECT_EQ(v.extent, (Extent{94000, 94000, 106000, 106000}));

    BackHistory history;
    history.push(currentView(v));
    // A 200-pixel square at scale 0.05 covers 200 ÷ 0.05 = 4000 units, and the centre moves to the
    // middle of the new extent.
    ASSERT_TRUE(applyRange(v, 100, 100, 200));
    EXPECT_EQ(v.extent.maxX - v.extent.minX, 4000);
    EXPECT_EQ(v.centerX, (v.extent.minX + v.extent.maxX) / 2);
    const BackEntry first = currentView(v);
    history.push(first);
    ASSERT_TRUE(applyRange(v, 300, 300, 100));

    // back pops entries in reverse push order, restoring centre and extent; once the history is
    // empty it returns false.
    ASSERT_TRUE(history.back(v));
    EXPECT_EQ(v.centerX, first.centerX);
    EXPECT_EQ(v.extent.minX, first.minX);
    EXPECT_EQ(v.extent.maxX, first.maxX);
    ASSERT_TRUE(history.back(v));
    EXPECT_EQ(v.centerX, 100000);
    EXPECT_EQ(v.extent, (Extent{94000, 94000, 106000, 106000}));
    EXPECT_TRUE(history.empty());
    EXPECT_FALSE(history.back(v));
}

TEST(Navigation, HistoryKeepsTheNewestHundred)
{
    BackHistory h;
    // 105 pushes into a history that holds 100 drop the five oldest; back then returns the last
    // one pushed, whose centerX is 104.
    for (int i = 0; i < 105; ++i)
        h.push(BackEntry{0, 0, 0, 0, i, 0, 1.0f, 1});
    EXPECT_EQ(h.count(), 100);
    ViewState v;
    h.back(v);
    EXPECT_EQ(v.centerX, 104);
}
