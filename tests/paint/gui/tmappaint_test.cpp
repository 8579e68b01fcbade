// The paint window on the paint controller of a map: swatches, the pattern chooser, the
// colour sets and closing.
#include "common/gui/messagebox.h"
#include "paint/gui/tmappaint.h"
#include "paint/gui/tpbrush.h"
#include "support/sessionfixture.h"
#include "support/widgets.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace oboro;

namespace {

// Opens the area 13 map and builds the paint window on the session's paint controller; `paint` is
// a read-only view of that same controller for checking its state.
struct TMapPaintWindow : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(test::openMap(session, sink, {13})); }
    // Restores the program folder captured when the fixture was built.
    void TearDown() override { setProgramFolder(saved); }
    QToolButton* button(const char* name) { return test::child<QToolButton>(&w, name); }

    QString saved = programFolder();
    CollectingSink sink;
    MapSession session{sink};
    const PaintController& paint = session.paint();
    MessageBoxSink dialogs{nullptr};
    TMapPaint w{session.paint(), session, dialogs};
};

} // namespace

TEST_F(TMapPaintWindow, SwatchSelectsItsSlotAndShowsItFlat)
{
    // `start` takes a message callback; this one answers yes to any message.
    ASSERT_TRUE(session.paint().start([](const Message&) { return true; }));
    button("Swatch4")->click();
    // Swatch buttons count from 1 and slots from 0, so Swatch4 selects slot 3.
    EXPECT_EQ(paint.selectedSlot(), 3);
    EXPECT_TRUE(button("Swatch4")->isChecked());
    button("Swatch6")->click();
    // The swatches are exclusive: checking one unchecks the one before.
    EXPECT_FALSE(button("Swatch4")->isChecked());
    session.paint().end();
    // Ending paint clears the selection to -1 and unchecks every swatch.
    EXPECT_EQ(paint.selectedSlot(), -1);
    EXPECT_FALSE(button("Swatch6")->isChecked());
}

TEST_F(TMapPaintWindow, ColourChangeTakesTheChooserPattern)
{
    // Pattern 6 chosen for slot 2 through the chooser ...
    button("PatternButton2")->click();
    // The chooser opened by PatternButton2 writes its pattern into slot index 1.
    test::child<QRadioButton>(test::child<TPBrush>(&w, "TPBrush"), "RadioButton2")->setChecked(true);
    EXPECT_EQ(paint.palette().patterns[1], 6);
    // ... then a colour change of slot 5 gives slot 5 pattern 6 as well.
    w.chooseColor = [](Color) { return std::optional<Color>(0x123456); };
    // `chooseColor` stands in for the colour dialog; its answer becomes slot 4's colour, and that
    // slot takes the chooser's current pattern too.
    button("ColorButton5")->click();
    EXPECT_EQ(paint.palette().colors[4], 0x123456u);
    EXPECT_EQ(paint.palette().patterns[4], 6);
    // A cancelled dialog changes nothing.
    w.chooseColor = [](Color) { return std::optional<Color>(); };
    button("ColorButton1")->click();
    // An empty optional means a cancelled dialog, so slot 0 keeps its standard colour.
    EXPECT_EQ(paint.palette().colors[0], kStandardPaintColors[0]);
}

TEST_F(TMapPaintWindow, StandardAfterAColourSetGivesStandardSolidSlots)
{
    // The colour-set buttons are taken as the first QButtonGroup found among the window's
    // children.
    QButtonGroup* sets = w.findChild<QButtonGroup*>();
    ASSERT_NE(sets, nullptr);
    sets->button(3)->click();
    EXPECT_EQ(paint.palette().colors[0], 0xE8FFDFu);
    // Slot 2 keeps its colour but gets pattern 4, so the Standard button must reset patterns as
    // well as colours.
    session.paint().setSlot(2, paint.palette().colors[2], 4);
    sets->button(0)->click();
    EXPECT_EQ(paint.palette().colors, kStandardPaintColors);
    EXPECT_EQ(paint.palette().patterns[2], 0);
}

TEST_F(TMapPaintWindow, CloseAsksFirst)
{
    // The window is shown so that a refused close can be seen to leave it visible.
    w.show();
    bool answer = false;
    std::vector<Message> seen;
    // Every message is recorded and answered with the current `answer`; false refuses the close.
    setMessageInterceptor([&](const Message& m) {
        seen.push_back(m);
        return answer;
    });
    test::child<QPushButton>(&w, "BtnClose")->click();
    EXPECT_TRUE(w.isVisible());
    answer = true;
    test::child<QPushButton>(&w, "BtnClose")->click();
    EXPECT_FALSE(w.isVisible());
    setMessageInterceptor(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].title, "ペイントウインドウの終了");
    EXPECT_EQ(seen[0].icon, MessageIcon::Question);
}
