// The railways through the real main window offscreen, on the bundled data: 鉄道路線図,
// 駅名 and 主要駅 with their chains, 詳細 and the line attributes window (filters, show
// and hide with their questions, a typed width), 属性変更 of the map line window, and
// 鉄道路線情報, the rail data's credit on the map.
#include "support/mainwindowflow.h"

#include "labels/gui/tletter.h"
#include "lines/gui/tlineadd.h"
#include "rail/gui/tlineset.h"
#include "rail/gui/trail.h"
#include "settings/gui/tsettei.h"

#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>

using namespace oboro;
using namespace oboro::test;

namespace {

struct RailFlow : MainWindowFlow {
    void SetUp() override
    {
        openMainWindow();
        if (!HasFatalFailure())
            selectKanagawa();
    }
    // The railway tree beside the map data.
    void beforeOpening() override
    {
        ASSERT_TRUE(copyFolder(QStringLiteral(OBORO_SOURCE_DIR "/data/鉄道路線"), folder.path() + QStringLiteral("/鉄道路線")));
    }
    QCheckBox* box(const char* name) { return child<QCheckBox>(w, name); }
    TLineSet* lineSet() { return w->findChild<TLineSet*>(QStringLiteral("TLineSet")); }
    // The pixels the credits (表示 › 国土地理院承認番号表示) put on the picture below the
    // first credit line.
    int creditPixelsBelowFirstLine()
    {
        const QImage with = w->session.picture().image().copy();
        w->action("MApproval")->trigger();
        const QImage without = w->session.picture().image().copy();
        w->action("MApproval")->trigger();
        Canvas letters(10, 10);
        letters.setFont(8, 0);
        const int firstLineEnd = 5 + letters.textHeight();
        int n = 0;
        for (int y = firstLineEnd + 1; y < 60; ++y)
            for (int x = 0; x < with.width(); ++x)
                n += with.pixel(x, y) != without.pixel(x, y);
        return n;
    }
};

} // namespace

TEST_F(RailFlow, SwitchesFollowTheirChains)
{
    const RailController& rail = w->session.rail();
    ASSERT_GT(rail.lines().size(), 40u);
    EXPECT_TRUE(box("CBRailLine")->isEnabled());
    EXPECT_FALSE(box("CBEki")->isEnabled());
    EXPECT_FALSE(box("CBRailSet")->isEnabled());

    box("CBRailLine")->click();
    EXPECT_TRUE(rail.linesShown());
    EXPECT_TRUE(box("CBEki")->isEnabled());
    EXPECT_TRUE(box("CBRailSet")->isEnabled());
    EXPECT_FALSE(box("CBMain")->isEnabled());

    // 駅名 brings 主要駅 and the labels: the main stations of 2関東 are label rows.
    box("CBEki")->click();
    EXPECT_TRUE(box("CBMain")->isChecked());
    EXPECT_TRUE(box("CBMain")->isEnabled());
    EXPECT_TRUE(w->session.isOn(Switch::Labels));
    const int mainRows = w->session.labels().table().count();
    EXPECT_GT(mainRows, 50);
    EXPECT_TRUE(w->session.labels().table().row(0).mainStations);

    // 主要駅 off: every station of the region.
    box("CBMain")->click();
    EXPECT_GT(w->session.labels().table().count(), 10 * mainRows);
    EXPECT_FALSE(w->session.labels().table().row(0).mainStations);

    // 鉄道路線図 off takes 駅名 with it.
    box("CBRailLine")->click();
    EXPECT_FALSE(box("CBEki")->isChecked());
    EXPECT_FALSE(box("CBEki")->isEnabled());
    EXPECT_FALSE(w->session.isOn(Switch::Labels));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->shown.front().text;
}

TEST_F(RailFlow, AttributeWindowFiltersShowsAndHides)
{
    box("CBRailLine")->click();
    box("CBRailSet")->click();
    TLineSet* set = lineSet();
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->isVisible());
    auto* grid = child<QTableWidget>(set, "StringGrid1");
    const RailController& rail = w->session.rail();
    ASSERT_EQ(grid->rowCount(), static_cast<int>(rail.lines().size()));
    EXPECT_EQ(child<QLabel>(set, "Label15")->text(), QStringLiteral("線数 %1").arg(rail.lines().size()));

    // JRのみ: only lines named JR are drawn.
    child<QButtonGroup>(set, "RadioGroup2")->button(1)->click();
    EXPECT_EQ(rail.kinds(), RailKinds::JrOnly);
    for (int i = 0; i < static_cast<int>(rail.lines().size()); ++i)
        EXPECT_EQ(rail.drawsRow(i), rail.lines()[static_cast<size_t>(i)].jr) << rail.lines()[i].name;
    child<QButtonGroup>(set, "RadioGroup2")->button(0)->click();

    // A typed width is taken by 変　更; a text that is not a width goes back.
    grid->item(0, 1)->setText(QStringLiteral("9"));
    child<QPushButton>(set, "Button12")->click();
    EXPECT_TRUE(rail.attributes().edited());
    EXPECT_EQ(rail.attributes().rows()[0].width, 9);
    grid->item(0, 1)->setText(QStringLiteral("太い"));
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("9"));

    // 非表示 with すべて asks first; cancelled, nothing changes.
    dialogs->answer = false;
    child<QPushButton>(set, "Button16")->click();
    ASSERT_EQ(dialogs->asked.size(), 1u);
    EXPECT_EQ(dialogs->asked[0].text, "全ての地図線/鉄道路線を非表示にしますがよろしいですか？    ");
    EXPECT_TRUE(rail.attributes().rows()[0].shown);
    dialogs->answer = true;
    child<QPushButton>(set, "Button16")->click();
    EXPECT_FALSE(rail.drawsRow(0));
    EXPECT_TRUE(grid->item(0, 3)->text().isEmpty());
    EXPECT_EQ(rail.info().lastVisibilityAction, "すべて非表示");
    // A double click shows one row again.
    emit grid->cellDoubleClicked(2, 0);
    EXPECT_TRUE(rail.drawsRow(2));
    EXPECT_EQ(grid->item(2, 3)->text(), QStringLiteral("●"));

    // 戻　す: the files' widths again.
    child<QPushButton>(set, "Button13")->click();
    EXPECT_FALSE(rail.attributes().edited());
    EXPECT_EQ(rail.attributes().rows()[0].width, rail.lines()[0].data.style.size);

    // 閉じる unchecks 詳細.
    child<QPushButton>(set, "Button11")->click();
    EXPECT_FALSE(set->isVisible());
    EXPECT_FALSE(box("CBRailSet")->isChecked());
}

TEST_F(RailFlow, MapLineWindowOpensTheAttributeWindowAndTheInformationWindowShowsTheLoad)
{
    child<QPushButton>(w, "BtnLine")->click();
    auto* lineAdd = w->findChild<TLineAdd*>();
    ASSERT_NE(lineAdd, nullptr);
    QPushButton* attributes = child<QPushButton>(lineAdd, "Button15");
    EXPECT_TRUE(attributes->isEnabled());
    attributes->click();
    EXPECT_TRUE(lineSet()->isVisible());
    EXPECT_TRUE(box("CBRailSet")->isChecked());

    w->action("MRail")->setChecked(true);
    auto* info = w->findChild<TRail*>(QStringLiteral("TRail"));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(child<QLabel>(info, "Label1")->text(),
              QStringLiteral("%1 鉄道路線").arg(w->session.rail().lines().size()));
    EXPECT_EQ(child<QLabel>(info, "Label12")->text(), QStringLiteral("RailRoadSet routine 1"));
}

TEST_F(RailFlow, SettingsWindowBoxesMirrorTheMainWindow)
{
    child<QPushButton>(w, "Button7")->click(); // 表示設定
    auto* settei = w->findChild<TSettei*>();
    ASSERT_NE(settei, nullptr);
    QCheckBox* rail = child<QCheckBox>(settei, "CBRail");
    QCheckBox* stations = child<QCheckBox>(settei, "CBStation");
    EXPECT_TRUE(rail->isEnabled());
    EXPECT_FALSE(stations->isEnabled());
    rail->click();
    EXPECT_TRUE(w->session.rail().linesShown());
    EXPECT_TRUE(box("CBRailLine")->isChecked());
    EXPECT_TRUE(stations->isEnabled());
    stations->click();
    EXPECT_TRUE(box("CBEki")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(settei, "CBMainEki")->isChecked());
    child<QCheckBox>(settei, "CBRailExp")->click();
    EXPECT_TRUE(lineSet()->isVisible());
    EXPECT_TRUE(box("CBRailSet")->isChecked());
    // The main window's 鉄道路線図 off unchecks the settings window's boxes.
    box("CBRailLine")->click();
    EXPECT_FALSE(rail->isChecked());
    EXPECT_FALSE(stations->isChecked());
    EXPECT_FALSE(stations->isEnabled());
}

TEST_F(RailFlow, MapsWithRailLinesCarryTheRailDataCredit)
{
    ASSERT_TRUE(w->action("MApproval")->isChecked());
    EXPECT_EQ(creditPixelsBelowFirstLine(), 0);
    box("CBRailLine")->click();
    EXPECT_GT(creditPixelsBelowFirstLine(), 100);
    // Every line hidden in the attribute window: no rail line, no rail credit.
    box("CBRailSet")->click();
    child<QPushButton>(lineSet(), "Button16")->click();
    EXPECT_FALSE(w->session.rail().drawsAnyLine());
    EXPECT_EQ(creditPixelsBelowFirstLine(), 0);
}

TEST_F(RailFlow, LineSettingsOfTheSettingsWindowMakeTheMapLineWindowsClearUsable)
{
    child<QPushButton>(w, "BtnLine")->click();
    auto* lineAdd = w->findChild<TLineAdd*>();
    ASSERT_NE(lineAdd, nullptr);
    QPushButton* clear = child<QPushButton>(lineAdd, "Button4");
    EXPECT_FALSE(clear->isEnabled());

    box("CBRailLine")->click();
    child<QPushButton>(w, "Button7")->click(); // 表示設定
    child<QCheckBox>(w->findChild<TSettei*>(), "CBRailExp")->click();
    EXPECT_TRUE(lineSet()->isVisible());
    EXPECT_TRUE(clear->isEnabled());

    clear->click();
    ASSERT_EQ(dialogs->asked.size(), 1u);
    EXPECT_EQ(dialogs->asked[0].text, "読み込んでいる地図線データをすべてクリアしますか？　　　");
    EXPECT_FALSE(clear->isEnabled());
}

TEST_F(RailFlow, DetailsUncheckedCloseTheLabelWindow)
{
    QWidget* labels = w->labelWindow();
    box("CBRailLine")->click();
    box("CBEki")->click();
    box("CBRailSet")->click();
    EXPECT_TRUE(lineSet()->isVisible());
    EXPECT_TRUE(labels->isVisible());

    box("CBRailSet")->click();
    EXPECT_FALSE(lineSet()->isVisible());
    EXPECT_FALSE(labels->isVisible());

    // Without 駅名, 詳細 checked closes the label window that ラ ベ ル opened.
    box("CBEki")->click();
    child<QPushButton>(w, "BtnLetter")->click();
    ASSERT_TRUE(labels->isVisible());
    box("CBRailSet")->click();
    EXPECT_TRUE(lineSet()->isVisible());
    EXPECT_FALSE(labels->isVisible());
}

TEST_F(RailFlow, InformationWindowShowsTheLabelRowsAndTheLastStationDrawn)
{
    w->action("MRail")->setChecked(true);
    box("CBRailLine")->click();
    box("CBEki")->click();
    auto* info = w->findChild<TRail*>(QStringLiteral("TRail"));
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->isVisible());
    const LabelTable& table = w->session.labels().table();
    ASSERT_GT(table.count(), 50);
    EXPECT_EQ(child<QLabel>(info, "Label6")->text(), QStringLiteral("行数　%1").arg(table.count()));
    const int last = table.count() - 1;
    EXPECT_EQ(child<QLabel>(info, "Label7")->text(),
              QStringLiteral("駅名　%1　最終　%2")
                  .arg(last)
                  .arg(QString::fromStdString(table.row(last).mark + table.row(last).text)));

    // 鉄道路線図 off takes the stations and the labels away: nothing is written.
    box("CBRailLine")->click();
    EXPECT_TRUE(child<QLabel>(info, "Label7")->text().isEmpty());
}
