// What the main window keeps, or gives back, across painting, 戻す and the name switches,
// driven through the controls a user touches.
#include "support/mainwindowflow.h"
#include "support/widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QSignalSpy>
#include <QPushButton>
#include <QWidget>

namespace oboro {
namespace {

using test::child;

class KeptState : public test::MainWindowFlow {
protected:
    void SetUp() override { openKanagawa(); }
    QWidget* column() const { return w->findChild<QWidget*>(QStringLiteral("Column")); }
    QCheckBox* mainBox(const char* name) const { return child<QCheckBox>(column(), name); }
    QPushButton* mainButton(const char* name) const { return child<QPushButton>(column(), name); }
    QWidget* paintWindow() const { return w->findChild<QWidget*>(QStringLiteral("TMapPaint")); }
    QPushButton* paintButton(const char* name) const { return child<QPushButton>(paintWindow(), name); }
};

// Unchecked names leave nothing for 重複可 to decide: it waits, disabled, with 読み.
TEST_F(KeptState, NamesOffDisablesDuplicatesAndReadings)
{
    ASSERT_TRUE(mainBox("CBTownName")->isChecked());
    ASSERT_TRUE(mainBox("CBMainDoubleName")->isEnabled());
    mainBox("CBTownName")->click();
    EXPECT_FALSE(mainBox("CBMainDoubleName")->isEnabled());
    EXPECT_FALSE(mainBox("CBYomi")->isEnabled());
    mainBox("CBTownName")->click();
    EXPECT_TRUE(mainBox("CBMainDoubleName")->isEnabled());
    EXPECT_TRUE(mainBox("CBYomi")->isEnabled());
}

// 旧 and the pre-merger names are one value: what 旧町村ペイント turned on stays on after
// painting, names and borders together, and 旧 off takes both.
TEST_F(KeptState, ThePreMergerViewStaysOneValueThroughPainting)
{
    mainButton("BtnPaint")->click();
    child<QCheckBox>(paintWindow(), "CBOldPaint")->setChecked(true);
    paintButton("BtnEnd")->click();
    EXPECT_TRUE(w->session.isOn(Switch::PreMergerBorders));
    EXPECT_TRUE(w->session.isOn(Switch::PreMergerNames));
    EXPECT_TRUE(mainBox("CBNTownBorder")->isChecked());
    mainBox("CBNTownBorder")->click();
    EXPECT_FALSE(w->session.isOn(Switch::PreMergerBorders));
    EXPECT_FALSE(w->session.isOn(Switch::PreMergerNames));
}

// Painting draws on white; 新規 and 追加 alike. Its end gives back the background the
// map had before, white included.
TEST_F(KeptState, PaintingGivesTheBackgroundBack)
{
    const Color back = w->session.display().BackColor;
    ASSERT_NE(back, kWhite);
    w->session.setWhiteBackground(true); // 背景色白 of the settings window
    mainButton("BtnPaint")->click();
    paintButton("BtnEnd")->click();
    EXPECT_TRUE(w->session.display().whiteBackground) << "the white background from before painting";
    EXPECT_EQ(w->session.picture().pixel(2, 2), kWhite);

    w->session.setWhiteBackground(false);
    paintButton("BtnResume")->click(); // 追加ペイント
    EXPECT_TRUE(w->session.display().whiteBackground);
    EXPECT_EQ(w->session.picture().pixel(2, 2), kWhite);
    paintButton("BtnEnd")->click();
    EXPECT_FALSE(w->session.display().whiteBackground);
    EXPECT_EQ(w->session.display().BackColor, back);
    EXPECT_EQ(w->session.picture().pixel(2, 2), back);
}

// 戻す brings the earlier view back, but the applied range stays in force: the wheel
// and the magnification up-down wait for 標準範囲.
TEST_F(KeptState, BackKeepsTheAppliedRangeUntilTheStandardRange)
{
    w->session.armRange();
    w->mapPress(200, 200, Qt::LeftButton);
    w->mapMove(300, 320);
    w->mapRelease(300, 320);
    ASSERT_TRUE(w->session.view().rangeApplied);
    mainButton("Button12")->click(); // 戻す
    EXPECT_TRUE(w->session.view().rangeApplied);
    const int count = w->session.view().magCount;
    w->mapWheel(-120, Qt::NoModifier);
    EXPECT_EQ(w->session.view().magCount, count) << "the wheel does not zoom an applied range";
    EXPECT_FALSE(child<QWidget>(column(), "UpDown1")->isEnabled());

    mainButton("Button6")->click(); // 標準範囲
    EXPECT_FALSE(w->session.view().rangeApplied);
    EXPECT_TRUE(child<QWidget>(column(), "UpDown1")->isEnabled());
    const int standard = w->session.view().magCount;
    w->mapWheel(-120, Qt::NoModifier); // wheel down zooms in
    EXPECT_EQ(w->session.view().magCount, standard + 1);
}

// 北海道支庁界 is one switch: the menu and the settings window's box show the same value,
// and the settings window's 決　定 does not bring back what the menu took.
TEST_F(KeptState, TheSubprefectureBordersAreOneSwitchForMenuAndSettings)
{
    mainButton("Button7")->click(); // 表示設定
    QWidget* settings = w->findChild<QWidget*>(QStringLiteral("TSettei"));
    ASSERT_TRUE(settings->isVisible());
    ASSERT_TRUE(w->action("MHokkaido")->isChecked());
    w->action("MHokkaido")->trigger();
    EXPECT_FALSE(w->session.isOn(Switch::HokkaidoBorders));
    EXPECT_FALSE(child<QCheckBox>(settings, "CBHokkaido")->isChecked());
    child<QPushButton>(settings, "Button8")->click(); // 決　定
    EXPECT_FALSE(w->session.isOn(Switch::HokkaidoBorders));
    EXPECT_FALSE(w->action("MHokkaido")->isChecked());
}

// The settings window's 縮小率 is the view's reduction, drawn once.
TEST_F(KeptState, SettingsReductionDrawsOnce)
{
    mainButton("Button7")->click(); // 表示設定
    QWidget* settings = w->findChild<QWidget*>(QStringLiteral("TSettei"));
    QButtonGroup* reduction = child<QButtonGroup>(settings, "RadioGroup1");
    QSignalSpy drawings(&w->session, &MapContext::drawn);
    reduction->button(1)->click(); // 1/2
    EXPECT_EQ(w->session.view().reductionDivisor, 2);
    EXPECT_EQ(drawings.count(), 1);
    EXPECT_EQ(w->session.picture().width(), 300);
}

} // namespace
} // namespace oboro
