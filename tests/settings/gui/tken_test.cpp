/*
 * Tests the prefecture choice window through its named child widgets: area boxes named "area" plus
 * a code, region boxes "region" plus an index, and buttons found by object name. Messages are
 * collected by an interceptor instead of being shown. QSignalSpy reads the confirmed signal, which
 * carries the chosen codes first and a please-wait flag third. Region boxes check their member
 * areas, confirming an empty choice is refused, and the name list button needs exactly one area.
 */
#include "common/gui/messagebox.h"
#include "settings/areas.h"
#include "settings/gui/tken.h"
#include "support/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>

using namespace oboro;

namespace {

struct TKenTest : ::testing::Test {
    TKen window;
    std::vector<Message> messages;
    void SetUp() override
    {
        // Returning true stops the message from being shown, so no test waits on a dialog;
        // TearDown removes the interceptor so no later test calls into a destroyed fixture.
        setMessageInterceptor([this](const Message& m) {
            messages.push_back(m);
            return true;
        });
    }
    void TearDown() override { setMessageInterceptor(nullptr); }
    QPushButton* button(const char* name) { return test::child<QPushButton>(&window, name); }
    QCheckBox* area(int code) { return test::child<QCheckBox>(&window, QStringLiteral("area%1").arg(code)); }
    QCheckBox* region(int index) { return test::child<QCheckBox>(&window, QStringLiteral("region%1").arg(index)); }
    // Clicks the confirm button and returns the codes from the first confirmed signal, or an empty
    // list when the window refused and sent nothing.
    std::vector<int> confirmedAreas()
    {
        QSignalSpy spy(&window, &TKen::confirmed);
        button("Button1")->click();
        if (spy.isEmpty())
            return {};
        return spy.takeFirst().at(0).value<std::vector<int>>();
    }
};

} // namespace

TEST_F(TKenTest, RegionHokkaidoSelectsItsFourAreas)
{
    region(0)->setChecked(true);
    // Region 0 checks exactly areas 47, 48, 49 and 52, in ascending order.
    EXPECT_EQ(window.checkedAreas(), (std::vector<int>{47, 48, 49, 52}));
}

TEST_F(TKenTest, AllThenConfirmGivesEveryCodeAscendingWithPleaseWait)
{
    QSignalSpy all(&window, &TKen::allAreasChosen);
    QSignalSpy spy(&window, &TKen::confirmed);
    // Button4 checks every area and announces it once through allAreasChosen, before any
    // confirmation.
    button("Button4")->click();
    EXPECT_EQ(all.size(), 1);
    button("Button1")->click();
    ASSERT_EQ(spy.size(), 1);
    const auto codes = spy.at(0).at(0).value<std::vector<int>>();
    ASSERT_EQ(codes.size(), 52u);
    // Confirming all areas yields the codes 1 to 52 in ascending order, with no gaps.
    for (int i = 0; i < 52; ++i)
        EXPECT_EQ(codes[i], i + 1);
    // The third signal argument is the please-wait flag; with 52 areas it is set.
    EXPECT_TRUE(spy.at(0).at(2).toBool());
    EXPECT_TRUE(window.selectionConfirmed());
    EXPECT_EQ(window.firstAreaCode(), 1);
}

TEST_F(TKenTest, PleaseWaitAboveTwentyAreasOnly)
{
    // The boundary is checked on both sides: 20 areas give no please-wait, 21 do. Button3 clears
    // the window before each pass, so each pass starts from no areas.
    for (int n : {20, 21}) {
        button("Button3")->click();
        for (int code = 1; code <= n; ++code)
            area(code)->setChecked(true);
        QSignalSpy spy(&window, &TKen::confirmed);
        button("Button1")->click();
        ASSERT_EQ(spy.size(), 1);
        EXPECT_EQ(spy.at(0).at(2).toBool(), n > 20) << n;
    }
}

TEST_F(TKenTest, ConfirmWithNothingCheckedRefusesAndStaysOpen)
{
    window.show();
    EXPECT_TRUE(confirmedAreas().empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], (Message{"描くべき都道府県が指定されておりません", "都道府県設定エラー", MessageIcon::Exclamation}));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.selectionConfirmed());
}

TEST_F(TKenTest, RegionUncheckClearsHandCheckedMembersAndHandChecksLeaveRegion)
{
    // An area checked by hand does not check its region, yet unchecking the region clears it along
    // with the region's other members.
    area(12)->setChecked(true);
    EXPECT_FALSE(region(2)->isChecked());
    region(2)->setChecked(true);
    region(2)->setChecked(false);
    EXPECT_FALSE(area(12)->isChecked());
}

TEST_F(TKenTest, ClearUnchecksEverything)
{
    region(4)->setChecked(true);
    area(1)->setChecked(true);
    area(50)->setChecked(true);
    button("Button3")->click();
    EXPECT_TRUE(window.checkedAreas().empty());
    for (int r = 0; r < kRegionCount; ++r)
        EXPECT_FALSE(region(r)->isChecked());
}

TEST_F(TKenTest, NameListNeedsExactlyOneArea)
{
    QSignalSpy spy(&window, &TKen::nameListRequested);
    area(12)->setChecked(true);
    area(50)->setChecked(true);
    button("CBNameList")->click();
    EXPECT_TRUE(spy.isEmpty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "県選択数エラー");

    area(50)->setChecked(false);
    button("CBNameList")->click();
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 12);
    EXPECT_TRUE(window.selectionConfirmed());
}

TEST_F(TKenTest, DataDateLabel)
{
    // The date is encoded as (year - 1980) * 10000 + month * 100 + day, so 2021/03/09 is 410309;
    // the label pads the month and day to two digits.
    window.setDataDate((2021 - 1980) * 10000 + 3 * 100 + 9);
    EXPECT_EQ(test::child<QLabel>(&window, "Label4")->text(), QStringLiteral("データ最終更新日 2021/03/09"));
}

TEST_F(TKenTest, DatumLabelFollowsTheMap)
{
    QLabel* datum = test::child<QLabel>(&window, "Label6");
    for (const auto& [wgs, text] : {std::pair{false, "旧日本測地系"}, std::pair{true, "世界測地系"}}) {
        window.showDatum(wgs);
        EXPECT_EQ(datum->text(), QString::fromUtf8(text)) << wgs;
    }
}

TEST(Areas, TokaiIncludesMieAndIslandsHaveNoRegion)
{
    const auto in = [](int region, int area) {
        const std::vector<int>& a = regions()[static_cast<size_t>(region)].areas;
        return std::find(a.begin(), a.end(), area) != a.end();
    };
    // Region 4 includes area 23, region 0 includes area 52, and area 50 belongs to no region at
    // all.
    EXPECT_TRUE(in(4, 23));
    EXPECT_TRUE(in(0, 52));
    for (int r = 0; r < kRegionCount; ++r)
        EXPECT_FALSE(in(r, 50)) << r;
    EXPECT_STREQ(areaCaption(47), "南部");
}
