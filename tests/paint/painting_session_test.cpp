// Painting on the bundled map of 神奈川 through the paint controller: one drawing per
// action, the switches painting takes over and gives back, the paint window's own boxes
// past the painting lock, and the paint tool taking the map's clicks.
#include "support/sessionfixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace oboro;

namespace {

// Fixture that opens area 13 of the bundled data through the session and counts each `drawn`
// signal, so a test can tell how many times an action redrew the map.
struct PaintingOnKanagawa : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(test::openMap(session, sink, {13}));
        // Connected only after the map is open, so the drawing made by opening it is not counted.
        QObject::connect(&session, &MapContext::drawn, [this] { ++drawings; });
    }
    void TearDown() override { setProgramFolder(saved); }
    PaintController& paint() { return session.paint(); }
    // Answers yes to every question, so `start` is never stopped by one.
    static bool yes(const Message&) { return true; }

    // Member initialisers run before SetUp, so this holds the folder in effect before the map was
    // opened, and TearDown puts it back.
    QString saved = programFolder();
    CollectingSink sink;
    // Declared after `sink` so the sink exists when the session is built and outlives it.
    MapSession session{sink};
    int drawings = 0;
};

} // namespace

TEST_F(PaintingOnKanagawa, EveryActionDrawsTheMapOnce)
{
    // The order matters: `resume` needs an ended painting, and the second `end` closes the resumed
    // one.
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"新規ペイント", [this] { paint().start(yes); }},
        {"市町村名", [this] { paint().setOption(&PaintOptions::namesOverPaint, true); }},
        {"旧町村ペイント", [this] { paint().setOption(&PaintOptions::preMergerPaint, true); }},
        {"ペイント終了", [this] { paint().end(); }},
        {"追加ペイント", [this] { paint().resume(); }},
        {"ペイント終了 again", [this] { paint().end(); }},
    };
    for (const auto& [name, act] : actions) {
        // Reset for each action so that its count covers that action alone.
        drawings = 0;
        act();
        EXPECT_EQ(drawings, 1) << name;
    }
}

TEST_F(PaintingOnKanagawa, ThePaintWindowsBoxesPassTheLockThatStopsTheOtherControls)
{
    // Names on and pre-merger borders off beforehand, to see which switch painting takes and which
    // one it gives back.
    session.setSwitches({{Switch::TownNames, true}, {Switch::PreMergerBorders, false}});
    ASSERT_TRUE(paint().start(yes));
    EXPECT_FALSE(session.isOn(Switch::TownNames)); // painting takes the names
    session.setSwitch(Switch::TownNames, true);
    EXPECT_FALSE(session.isOn(Switch::TownNames)) << "the main window's box is locked";

    paint().setOption(&PaintOptions::namesOverPaint, true);
    EXPECT_TRUE(session.isOn(Switch::TownNames));
    paint().setOption(&PaintOptions::preMergerPaint, true);
    EXPECT_TRUE(session.isOn(Switch::PreMergerBorders));
    EXPECT_TRUE(paint().painting());
    session.setSwitch(Switch::PreMergerBorders, false);
    EXPECT_TRUE(session.isOn(Switch::PreMergerBorders)) << "still locked";

    // Ending clears `namesOverPaint` and gives TownNames back its value from before `start`.
    paint().end();
    EXPECT_FALSE(paint().options().namesOverPaint);
    EXPECT_TRUE(session.isOn(Switch::TownNames)); // given back
}

TEST_F(PaintingOnKanagawa, ALegendMadeWhilePaintingStaysOnWhenPaintingEnds)
{
    const struct {
        const char* how;
        std::function<void(MapSession&)> legendOn;
        bool afterPainting;
    } cases[] = {
        {"凡例 表示", [](MapSession& s) { s.legend().set(LegendSettings{}); }, true},
        {"地図凡例 box alone", [](MapSession& s) { s.setSwitch(Switch::Legend, true); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The legend is turned off before each case, so `afterPainting` reflects only what
        // happened while painting.
        session.setSwitch(Switch::Legend, false);
        ASSERT_TRUE(paint().start(yes));
        c.legendOn(session);
        ASSERT_TRUE(session.isOn(Switch::Legend));
        paint().end();
        EXPECT_EQ(session.isOn(Switch::Legend), c.afterPainting);
    }
}

TEST_F(PaintingOnKanagawa, PaintingTakesTheClicksFromTheOtherMapTools)
{
    // Centre is armed first, so the test shows painting replacing it and `end` leaving Navigate
    // rather than Centre.
    session.armCentre();
    ASSERT_TRUE(session.toolArmed(MouseToolId::Centre));
    ASSERT_TRUE(paint().start(yes));
    EXPECT_EQ(session.armedTool(), MouseToolId::Paint);
    EXPECT_FALSE(session.toolArmed(MouseToolId::Centre));
    paint().end();
    EXPECT_EQ(session.armedTool(), MouseToolId::Navigate);
}
