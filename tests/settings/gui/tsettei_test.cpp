// The display settings window on an open map: a session with one prefecture border
// across the middle of the picture. The window changes the map only through the map's
// operations, so every check reads the session and its picture.
#include "common/gui/messagebox.h"
#include "session/mapsession.h"
#include "settings/gui/tsettei.h"
#include "support/widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace oboro;
using test::child;

namespace {

// Every call to the colour chooser returns this colour until answer is reset; its three bytes
// differ, so a swapped channel would not match.
constexpr Color kChosen = 0x123456; // r 0x56, g 0x34, b 0x12

// Takes the low byte as red, the next as green and the third as blue; for kChosen this gives
// QColor(0x56, 0x34, 0x12).
QColor qcolor(Color c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

struct TSetteiTest : ::testing::Test {
    CollectingSink sink;
    MapSession session{sink};
    std::unique_ptr<TSettei> window;
    // The colour dialog's result as the window sees it; reset to empty it acts as a cancelled
    // dialog.
    std::optional<Color> answer = kChosen;
    int drawings = 0;
    int loads = 0;
    std::vector<Message> messages;

    void SetUp() override
    {
        // The stub reader ignores the area codes and options. It fills the store with a closed
        // square coast from (100000, 150000) to (120000, 170000) and one prefecture border across
        // it at y 160000. Each call increments loads, which the Hokkaido test uses to count
        // re-reads.
        session.setMapReader([this](MapStore& target, const std::vector<int>&, const LoadOptions&, MessageSink&) {
            ++loads;
            const int32_t coast[] = {100000, 150000, 120000, 150000, 120000, 170000, 100000, 170000, 100000, 150000};
            target.line(LineKind::Coast).append(coast, 5);
            const int32_t border[] = {102000, 160000, 118000, 160000};
            target.line(LineKind::Pref).append(border, 2);
            target.dataExtent = Extent{100000, 150000, 120000, 170000};
            return true;
        });
        session.setSwitch(Switch::PleaseWait, false);
        window = std::make_unique<TSettei>(session);
        window->setColorChooser([this](Color, QWidget*) { return answer; });
        // r.drawn converts to 0 or 1, so only drawings that actually drew are counted.
        QObject::connect(&session, &MapContext::drawn, [this](const DrawResult& r) { drawings += r.drawn; });
        setMessageInterceptor([this](const Message& m) {
            messages.push_back(m);
            return true;
        });
    }
    void TearDown() override { setMessageInterceptor(nullptr); }

    void openMap()
    {
        ASSERT_TRUE(session.selectAreas({12}, false));
        // The count is reset after the map is opened, so each test counts only the drawings its
        // own actions cause.
        drawings = 0;
    }
    template <class T = QCheckBox> T* w(const char* name) const { return child<T>(window.get(), name); }
    QButtonGroup* group(const char* name) const { return child<QButtonGroup>(window.get(), name); }
    QColor swatch(int image) const
    {
        // Reads the colour at the centre of the pixmap shown by the label named "Image" plus the
        // number.
        const QPixmap p = w<QLabel>(QStringLiteral("Image%1").arg(image).toLatin1().constData())->pixmap();
        return p.toImage().pixelColor(p.width() / 2, p.height() / 2);
    }
    Color borderPixel() const
    {
        // (110000, 160000) lies on the stub's prefecture border, midway between its ends; it reads
        // 0xFFFFFFFF when pixel returns no value.
        const QPoint p = MapToPixel(session.view(), 110000, 160000);
        return session.picture().pixel(p.x(), p.y()).value_or(0xFFFFFFFF);
    }
    Color backgroundPixel() const { return session.picture().pixel(300, 100).value_or(0xFFFFFFFF); }
};

} // namespace

TEST_F(TSetteiTest, CaptionsOfTheWindow)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("　地図表示設定"));
    EXPECT_EQ(w<QPushButton>("Button8")->text(), QStringLiteral("決　定"));
    EXPECT_EQ(w<QPushButton>("Button6")->text(), QStringLiteral("標準"));
    EXPECT_EQ(w<QPushButton>("Button1")->text(), QStringLiteral("閉じる"));
    EXPECT_EQ(w<QLabel>("Label24")->text(), QStringLiteral("GSI ウオッちず"));
    EXPECT_EQ(w("CheckBox6")->text(), QStringLiteral("経緯線(１度)"));
    EXPECT_EQ(w("CBFixedSize")->text(), QStringLiteral("ﾌｫﾝﾄｻｲｽﾞ固定"));
    EXPECT_EQ(group("RadioGroup2")->button(0)->text(), QStringLiteral(" 600"));
    EXPECT_EQ(group("RadioGroup4")->button(0)->text(), QStringLiteral("× 2"));
    EXPECT_TRUE(group("RadioGroup4")->button(1)->isChecked());
    // All label texts are gathered, so the fixed notes are found whichever label holds them.
    QStringList texts;
    for (QLabel* l : window->findChildren<QLabel*>())
        texts << l->text();
    for (const char* t : {"画像ｻｲｽﾞ変更以外", "は決定ﾎﾞﾀﾝで反映", "このｳｲﾝﾄﾞｳは地図右ｸﾘｯｸでも開くことができます"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
}

// The railway boxes wait for a selection that lists railways, 市町名位置編集 for a map with names.
TEST_F(TSetteiTest, ControlsThatNeedAMapStartDisabled)
{
    // With no map shown, the railway boxes and Button13 start disabled.
    for (const char* name : {"CBRail", "CBStation", "CBMainEki", "CBRailExp"})
        EXPECT_FALSE(w(name)->isEnabled()) << name;
    for (const char* name : {"Button13"})
        EXPECT_FALSE(w<QPushButton>(name)->isEnabled()) << name;
}

TEST_F(TSetteiTest, ColourReachesTheSwatchAndTheNextDrawing)
{
    openMap();
    // Before any change the border is drawn in the default prefecture colour.
    ASSERT_EQ(borderPixel(), DisplayState{}.PrefColor);
    EXPECT_EQ(swatch(2), qcolor(DisplayState{}.PrefColor));

    // Button3 runs the chooser for the prefecture colour; the result goes into the display state
    // and swatch 2 at once.
    w<QPushButton>("Button3")->click();
    EXPECT_EQ(session.display().PrefColor, kChosen);
    EXPECT_EQ(swatch(2), qcolor(kChosen));
    EXPECT_EQ(drawings, 0); // colours wait for 決　定 (or another drawing)

    w<QPushButton>("Button8")->click();
    // Button8 draws once, and the border now shows the chosen colour.
    EXPECT_EQ(drawings, 1);
    EXPECT_EQ(borderPixel(), kChosen);

    // A cancelled dialog keeps the colour.
    answer.reset();
    // With answer empty the chooser returns nothing, and the prefecture colour stays as it was.
    w<QPushButton>("Button3")->click();
    EXPECT_EQ(session.display().PrefColor, kChosen);
}

TEST_F(TSetteiTest, NewBackgroundUnchecksWhiteAndIsDrawnAfterApply)
{
    openMap();
    // Unlike a colour choice, checking white draws at once.
    w("CheckBox13")->setChecked(true);
    EXPECT_EQ(drawings, 1);
    EXPECT_EQ(backgroundPixel(), kWhite);

    // Button7 chooses a new background: it unchecks white and sets both BackColor and
    // SavedBackColor, but draws nothing until Button8.
    w<QPushButton>("Button7")->click();
    EXPECT_FALSE(w("CheckBox13")->isChecked());
    EXPECT_EQ(session.display().BackColor, kChosen);
    EXPECT_EQ(session.display().SavedBackColor, kChosen);
    EXPECT_EQ(drawings, 1);
    EXPECT_EQ(swatch(5), qcolor(kChosen));

    w<QPushButton>("Button8")->click();
    EXPECT_EQ(backgroundPixel(), kChosen);

    // Unchecking white brings the saved background back.
    w("CheckBox13")->setChecked(true);
    EXPECT_EQ(backgroundPixel(), kWhite);
    // Unchecking white copies SavedBackColor back into BackColor and draws it.
    w("CheckBox13")->setChecked(false);
    EXPECT_EQ(session.display().BackColor, kChosen);
    EXPECT_EQ(backgroundPixel(), kChosen);
}

TEST_F(TSetteiTest, ApplySetsThePendingBoxesThroughTheRulesWithOneDrawing)
{
    openMap();
    w("CheckBox3")->setChecked(false); // takes 市町村界 and 旧市町村界 with it
    EXPECT_FALSE(w("CheckBox4")->isChecked());
    w("CheckBox6")->setChecked(true);  // brings 経緯線(10分) and 経緯度
    EXPECT_TRUE(w("CheckBox7")->isChecked());
    EXPECT_TRUE(w("CheckBox8")->isChecked());
    w("CheckBox10")->setChecked(true);
    // Nothing happens to the map before 決　定.
    EXPECT_TRUE(session.switches().prefBorders);
    EXPECT_FALSE(session.switches().graticule);
    EXPECT_EQ(drawings, 0);

    // All pending boxes are applied together with one applied signal and one drawing.
    QSignalSpy applied(window.get(), &TSettei::applied);
    w<QPushButton>("Button8")->click();
    EXPECT_EQ(drawings, 1);
    EXPECT_EQ(applied.size(), 1);
    const MainSwitches& s = session.switches();
    EXPECT_FALSE(s.prefBorders);
    EXPECT_FALSE(s.townBorders);
    EXPECT_FALSE(s.townNames);
    EXPECT_FALSE(s.preMergerBorders);
    EXPECT_TRUE(s.graticule);
    EXPECT_TRUE(s.tenMinuteLines);
    EXPECT_TRUE(s.degreeNumbers);
    EXPECT_TRUE(s.scaleBar);
    EXPECT_TRUE(s.prefNameCorner);
    // With the prefecture borders off the border is gone from the picture.
    EXPECT_NE(borderPixel(), session.display().PrefColor);
    // 決　定 with nothing to change still draws the look.
    w<QPushButton>("Button8")->click();
    EXPECT_EQ(drawings, 2);
}

TEST_F(TSetteiTest, BoxesOfMainSwitchesThatActAtOnce)
{
    openMap();
    // Known starting states: each box is then switched to its opposite and back, and each change
    // must set its switch and draw once at once.
    session.setSwitches({{Switch::Graticule, true}, {Switch::DuplicateNames, false}});
    const struct {
        const char* box;
        Switch s;
    } cases[] = {
        {"CheckBox2", Switch::PrefNameCorner}, {"CheckBox9", Switch::EveryOtherDegree},
        {"CheckBox14", Switch::LakeBorders},   {"CheckBox16", Switch::Readings},
        {"CBDoubleName", Switch::DuplicateNames},
    };
    for (const auto& c : cases)
        for (bool on : {!w(c.box)->isChecked(), w(c.box)->isChecked()}) {
            drawings = 0;
            w(c.box)->setChecked(on);
            EXPECT_EQ(session.isOn(c.s), on) << c.box;
            EXPECT_EQ(drawings, 1) << c.box;
        }
}

TEST_F(TSetteiTest, ChoicesWaitingForApplyOutliveOtherChanges)
{
    openMap();
    w("CheckBox10")->setChecked(true); // 尺度, waiting for 決　定
    session.setSwitch(Switch::LakeBorders, true);
    // A switch changed elsewhere refreshes its own box but leaves the pending CheckBox10 checked.
    EXPECT_TRUE(w("CheckBox14")->isChecked());
    EXPECT_TRUE(w("CheckBox10")->isChecked());
    // A switch changed elsewhere shows at once.
    session.setSwitch(Switch::TownNames, false);
    EXPECT_FALSE(w("CheckBox5")->isChecked());
    // Opening the window again starts from the map's switches.
    window->show();
    EXPECT_FALSE(w("CheckBox10")->isChecked());
}

TEST_F(TSetteiTest, WidthsSizesAndRadioGroups)
{
    // Width and font size spin boxes write into the display state at once, with no Button8.
    w<QSpinBox>("UpDown1")->setValue(3);
    w<QSpinBox>("UpDown2")->setValue(2);
    w<QSpinBox>("UpDown5")->setValue(1);
    w<QSpinBox>("UpDown4")->setValue(12);
    EXPECT_EQ(session.display().CoastWidth, 3);
    EXPECT_EQ(session.display().PrefWidth, 2);
    EXPECT_EQ(session.display().WakuWidth, 1);
    EXPECT_EQ(session.display().TownFontSize, 12);

    const struct {
        const char* group;
        void (TSettei::*signal)(int);
        int index;
        int value;
    } groups[] = {
        {"RadioGroup1", &TSettei::reductionChosen, 1, 2},
        {"RadioGroup2", &TSettei::imageSizeChosen, 2, 2},
        {"RadioGroup3", &TSettei::magnificationStepChosen, 3, 3},
        {"RadioGroup4", &TSettei::moveFactorChosen, 0, 0},
    };
    // Each radio button sends its group's signal once with the chosen value; for example, button 1
    // of RadioGroup1 sends 2.
    for (const auto& g : groups) {
        QSignalSpy spy(window.get(), g.signal);
        group(g.group)->button(g.index)->setChecked(true);
        ASSERT_EQ(spy.size(), 1) << g.group;
        EXPECT_EQ(spy.at(0).at(0).toInt(), g.value) << g.group;
    }

    // The view changed elsewhere only moves the marks, and the sizes follow the reduction.
    QSignalSpy reduction(window.get(), &TSettei::reductionChosen);
    QSignalSpy step(window.get(), &TSettei::magnificationStepChosen);
    // Reduction 2 and step 0.5 set elsewhere move the marks to button 1 and relabel the size
    // buttons to 300, 600 and 900. The spies stay empty: updating the marks does not send the
    // choices back.
    session.setReduction(2);
    session.setMagnificationStep(0.5f);
    EXPECT_TRUE(group("RadioGroup1")->button(1)->isChecked());
    EXPECT_TRUE(group("RadioGroup3")->button(1)->isChecked());
    EXPECT_EQ(group("RadioGroup2")->button(0)->text(), QStringLiteral(" 300"));
    EXPECT_EQ(group("RadioGroup2")->button(2)->text(), QStringLiteral("900"));
    EXPECT_TRUE(reduction.isEmpty());
    EXPECT_TRUE(step.isEmpty());
}

TEST_F(TSetteiTest, HokkaidoBoxReadsTheMapAgainOnlyWithAMapShown)
{
    // With no map, unchecking the box sets the switch but reads nothing; with a map shown,
    // checking it reads the map again, raising loads from 1 to 2.
    w("CBHokkaido")->setChecked(false);
    EXPECT_FALSE(session.switches().hokkaidoBorders);
    EXPECT_EQ(loads, 0);

    openMap();
    ASSERT_EQ(loads, 1);
    w("CBHokkaido")->setChecked(true);
    EXPECT_TRUE(session.switches().hokkaidoBorders);
    EXPECT_EQ(loads, 2);
}

TEST_F(TSetteiTest, WidthTwoDisablesDottedBoxesAndKeepsTheirState)
{
    openMap();
    w("CheckBox11")->setChecked(true);
    w("CBTownDot")->setChecked(true);
    w("CBLakeDot")->setChecked(false);
    const char* dotted[] = {"CBTownDot", "CBNTownDot", "CBLakeDot", "CBKuDot"};
    // The expected checks of the four dotted boxes, in order, after the settings above.
    const bool states[] = {true, false, false, true};
    for (const char* b : dotted)
        EXPECT_TRUE(w(b)->isEnabled()) << b;

    // Town width 2 disables the four dotted boxes but keeps their checks, and the display state
    // still keeps townBordersDotted and wardBordersDotted set.
    w<QSpinBox>("UpDown3")->setValue(2);
    EXPECT_EQ(session.display().TownWidth, 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(w(dotted[i])->isEnabled()) << dotted[i];
        EXPECT_EQ(w(dotted[i])->isChecked(), states[i]) << dotted[i];
    }
    EXPECT_TRUE(session.display().townBordersDotted);
    EXPECT_TRUE(session.display().wardBordersDotted);

    // Width 1 enables the boxes again with the same checks.
    w<QSpinBox>("UpDown3")->setValue(1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(w(dotted[i])->isEnabled()) << dotted[i];
        EXPECT_EQ(w(dotted[i])->isChecked(), states[i]);
    }

    // A prefecture width of 3 likewise disables CBPrefDot, and a width of 1 enables it again.
    w<QSpinBox>("UpDown2")->setValue(3);
    EXPECT_FALSE(w("CBPrefDot")->isEnabled());
    w<QSpinBox>("UpDown2")->setValue(1);
    EXPECT_TRUE(w("CBPrefDot")->isEnabled());
}

TEST_F(TSetteiTest, EnableRulesFollowTheSwitchesAsTheyWillBe)
{
    openMap();
    // 都府県界 off takes 市町村界 and 旧市町村界 with it.
    w("CheckBox11")->setChecked(true);
    // Unchecking CheckBox3 unchecks and disables CheckBox4, CheckBox11 and CheckBox5, and also
    // disables CheckBox14 and CBNTownDot.
    w("CheckBox3")->setChecked(false);
    for (const char* b : {"CheckBox4", "CheckBox11", "CheckBox5"}) {
        EXPECT_FALSE(w(b)->isChecked()) << b;
        EXPECT_FALSE(w(b)->isEnabled()) << b;
    }
    EXPECT_FALSE(w("CheckBox14")->isEnabled());
    EXPECT_FALSE(w("CBNTownDot")->isEnabled());
    w("CheckBox3")->setChecked(true);
    EXPECT_TRUE(w("CheckBox4")->isEnabled());
    EXPECT_FALSE(w("CheckBox4")->isChecked()); // it went off; it comes back by hand
    w("CheckBox4")->setChecked(true);
    EXPECT_TRUE(w("CheckBox11")->isEnabled());
    // The pre-merger names follow their borders.
    w("CheckBox11")->setChecked(true);
    EXPECT_TRUE(w("CheckBox12")->isChecked());
    EXPECT_FALSE(w("CheckBox12")->isEnabled());

    // The graticule checks and enables its options; 1度おき needs 経緯度.
    w("CheckBox6")->setChecked(true);
    EXPECT_TRUE(w("CheckBox7")->isChecked() && w("CheckBox7")->isEnabled());
    EXPECT_TRUE(w("CheckBox8")->isChecked() && w("CheckBox8")->isEnabled());
    EXPECT_TRUE(w("CheckBox9")->isEnabled());
    // CheckBox9 stays enabled only while CheckBox8 is checked. Unchecking CheckBox6 then unchecks
    // and disables CheckBox7 and disables CheckBox8.
    w("CheckBox8")->setChecked(false);
    EXPECT_FALSE(w("CheckBox9")->isEnabled());
    w("CheckBox6")->setChecked(false);
    EXPECT_FALSE(w("CheckBox7")->isChecked() || w("CheckBox7")->isEnabled());
    EXPECT_FALSE(w("CheckBox8")->isEnabled());

    // Ward borders off: no ward names, no dotted choice.
    w("CBKu")->setChecked(false);
    // CBKu acts on the display state at once, and it clears the ward names with it.
    EXPECT_FALSE(session.display().wardBorders);
    EXPECT_FALSE(w("CBKuName")->isChecked());
    EXPECT_FALSE(session.display().wardNames);
    EXPECT_FALSE(w("CBKuDot")->isEnabled());

    // 高さ and 読み of the mountain names only with 山名; each box sets its item at once.
    EXPECT_FALSE(w("CBMtHeight")->isEnabled() || w("CBMtYomi")->isEnabled());
    w("CBMountain")->setChecked(true);
    EXPECT_TRUE(session.display().mountainNames);
    EXPECT_TRUE(w("CBMtHeight")->isEnabled() && w("CBMtYomi")->isEnabled());
    w("CBMtHeight")->setChecked(true);
    EXPECT_TRUE(session.display().mountainHeights);
    w("CBMountain")->setChecked(false);
    EXPECT_FALSE(w("CBMtHeight")->isEnabled() || w("CBMtYomi")->isEnabled());
    w("CBIslands")->setChecked(true);
    EXPECT_TRUE(session.display().islandNames);
}

TEST_F(TSetteiTest, StandardRestoresColoursAndSizesWithoutDrawing)
{
    openMap();
    // Both columns are tried. Each pass first changes colours through Button5 and Button16,
    // widths, the font size and three boxes, then Button6 must put them all back without drawing.
    for (bool soft : {false, true}) {
        w<QPushButton>("Button5")->click();
        w<QPushButton>("Button16")->click();
        w<QSpinBox>("UpDown3")->setValue(3);
        w<QSpinBox>("UpDown5")->setValue(3);
        w<QSpinBox>("UpDown4")->setValue(20);
        w("CBColor")->setChecked(true);
        w("CBTownDot")->setChecked(true);
        w("CBSoft")->setChecked(soft);

        w<QPushButton>("Button6")->click();
        const DisplayState& d = session.display();
        EXPECT_EQ(d.TownFontColor, soft ? 8421504u : 0u);
        EXPECT_EQ(d.NTownColor, soft ? 16777088u : StdNTownColor);
        EXPECT_EQ(d.BackColor, 16777190u);
        EXPECT_EQ(swatch(4), qcolor(d.TownFontColor));
        EXPECT_EQ(swatch(10), qcolor(d.NTownColor));
        EXPECT_EQ(w<QSpinBox>("UpDown3")->value(), 1);
        // The frame width's standard value is 2, not 1 like the other widths.
        EXPECT_EQ(w<QSpinBox>("UpDown5")->value(), 2);
        EXPECT_EQ(w<QSpinBox>("UpDown4")->value(), 8);
        EXPECT_EQ(d.TownWidth, 1);
        EXPECT_EQ(d.WakuWidth, 2);
        EXPECT_EQ(d.TownFontSize, 8);
        EXPECT_FALSE(w("CBColor")->isChecked());
        EXPECT_FALSE(d.allInCoastColor);
        EXPECT_FALSE(w("CBTownDot")->isChecked());
        EXPECT_TRUE(w("CBTownDot")->isEnabled());
        EXPECT_TRUE(w("CheckBox2")->isChecked());
        EXPECT_TRUE(w("CBCoast")->isChecked());
    }
    EXPECT_EQ(drawings, 0);
}

TEST_F(TSetteiTest, TheLookFromElsewhereReachesTheControls)
{
    // A look set from elsewhere reaches the swatch, the spin box and the boxes. With white on,
    // BackColor reads white, and nothing is drawn.
    DisplayState d = session.display();
    d.CoastColor = kChosen;
    d.TownWidth = 3;
    d.wardBordersDotted = false;
    d.mesh = true;
    d.whiteBackground = true;
    session.setDisplay(d);
    EXPECT_EQ(swatch(1), qcolor(kChosen));
    EXPECT_EQ(w<QSpinBox>("UpDown3")->value(), 3);
    EXPECT_FALSE(w("CBKuDot")->isChecked());
    EXPECT_TRUE(w("CBMesh")->isChecked());
    EXPECT_TRUE(w("CheckBox13")->isChecked());
    EXPECT_EQ(session.display().BackColor, kWhite);
    EXPECT_EQ(drawings, 0);
}

TEST_F(TSetteiTest, WebMapTopPageAndItsFailure)
{
    std::vector<std::string> calls;
    // The wait notice and the URL opener are replaced by recorders, so the exact order wait, open,
    // unwait can be checked.
    window->setPleaseWait([&](const QString& t) { calls.push_back("wait:" + t.toStdString()); },
                          [&] { calls.push_back("unwait"); });
    bool ok = true;
    window->setUrlOpener([&](const QUrl& url) {
        calls.push_back("open:" + url.toString().toStdString());
        return ok;
    });
    window->setWebMapTopUrl(QUrl(QStringLiteral("https://example.invalid/")));
    QTest::mouseClick(w<QLabel>("Label24"), Qt::LeftButton);
    EXPECT_EQ(calls, (std::vector<std::string>{"wait:国土地理院の地図閲覧サービストップページに接続しています．．．",
                                               "open:https://example.invalid/", "unwait"}));
    EXPECT_TRUE(messages.empty());

    // When the opener reports failure, one exclamation message is shown.
    ok = false;
    QTest::mouseClick(w<QLabel>("Label24"), Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], (Message{"インターネットエクスプローラの起動に失敗しました　　　　", "ウオッ地図呼び出しエラー",
                                    MessageIcon::Exclamation}));
}

TEST_F(TSetteiTest, WebMapBoxArmsTheMapsLink)
{
    // CBWatch arms the web map tool, and disarming the tool from the session unchecks the box.
    w("CBWatch")->setChecked(true);
    EXPECT_TRUE(session.toolArmed(MouseToolId::WebMap));
    session.disarmTool(MouseToolId::WebMap);
    EXPECT_FALSE(w("CBWatch")->isChecked());
}

TEST_F(TSetteiTest, CloseHidesAndTells)
{
    window->show();
    // Button1 hides the window and emits closedByButton once.
    QSignalSpy closed(window.get(), &TSettei::closedByButton);
    w<QPushButton>("Button1")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(closed.size(), 1);
}
