// The rules that tie the main switches together, driven through the controls a user
// touches: the main window's boxes, the display settings window's 決　定 and its boxes
// that act at once, painting, 県 指 定 and the prefecture window's 市町村名リスト. Every
// control ends in the same rules, so each shows the same result, in the session and in
// the boxes.
#include "support/mainwindowflow.h"
#include "support/widgets.h"

#include <QCheckBox>
#include <QPushButton>

#include <functional>
#include <string>
#include <vector>

namespace oboro {
namespace {

using test::child;
using Values = std::vector<std::pair<Switch, bool>>;

// Fixture whose helpers each press one control the way a user would, so the table-driven test
// below can send every rule through every control that triggers it. w, the window under test,
// comes from test::MainWindowFlow.
class SwitchChain : public test::MainWindowFlow {
public: // the controls are called from the table of the test
    // The column is looked up by object name on each call, so the helpers below always reach the
    // widget that w holds at that moment.
    QWidget* column() const { return w->findChild<QWidget*>(QStringLiteral("Column")); }
    QCheckBox* mainBox(const char* name) const { return child<QCheckBox>(column(), name); }
    // Searches all of w's descendants by object name. The tool windows TSettei, TYomi and
    // TMapPaint are found this way, so they must be children of w.
    QWidget* window(const char* name) const { return w->findChild<QWidget*>(QString::fromLatin1(name)); }
    QWidget* settings() const { return window("TSettei"); }
    QWidget* readingsWindow() const { return window("TYomi"); }

    // The controls.
    void clickMain(const char* box) { mainBox(box)->click(); }
    // Presses 表示設定 only while the settings window is hidden, so calling this when the window is
    // already open presses nothing.
    void openSettings()
    {
        if (!settings()->isVisible())
            child<QPushButton>(column(), "Button7")->click(); // 表示設定
    }
    void applyInSettings(const char* box, bool on)
    {
        openSettings();
        child<QCheckBox>(settings(), box)->setChecked(on);
        child<QPushButton>(settings(), "Button8")->click(); // 決　定
    }
    void tickInSettings(const char* box, bool on)
    {
        openSettings();
        child<QCheckBox>(settings(), box)->setChecked(on);
    }
    void startPaint() { child<QPushButton>(column(), "BtnPaint")->click(); }
    // BtnEnd belongs to the TMapPaint window, so this is only meaningful after startPaint. The
    // loop below calls it whenever session.painting() is still true.
    void endPaint() { child<QPushButton>(window("TMapPaint"), "BtnEnd")->click(); }
    // After 県 指 定 the test selects Kanagawa again through the base fixture, so the next row starts
    // with a map loaded.
    void newSelection()
    {
        child<QPushButton>(column(), "Button5")->click(); // 県 指 定
        selectKanagawa();
    }
    // Opens the prefecture window, checks its area13 box and presses 市町村名リスト. The table expects
    // this path to turn 読み on and 重複可 off.
    void nameListOfThePrefectureWindow()
    {
        child<QPushButton>(column(), "Button5")->click();
        child<QCheckBox>(w->ken(), "area13")->setChecked(true);
        child<QPushButton>(w->ken(), "CBNameList")->click(); // 市町村名リスト
    }

    // The boxes of the main window agree with the session, and no box is left checked
    // where it cannot be used (it could not be cleared).
    void expectBoxesShowTheSwitches(const std::string& what)
    {
        // Ten pairs, each naming a main-window box and the session switch it must mirror.
        const std::pair<const char*, Switch> boxes[] = {
            {"CBPrefBorder", Switch::PrefBorders}, {"CBTownBorder", Switch::TownBorders},
            {"CBNTownBorder", Switch::PreMergerBorders}, {"CBTownName", Switch::TownNames},
            {"CBYomi", Switch::Readings},          {"CBMainDoubleName", Switch::DuplicateNames},
            {"CBLake", Switch::LakeBorders},       {"CBLonLat", Switch::Graticule},
            {"CBTownPaint", Switch::SearchPaint},  {"CBMenseki", Switch::SearchTotalArea}};
        for (auto [name, s] : boxes) {
            QCheckBox* b = mainBox(name);
            EXPECT_EQ(b->isChecked(), w->session.isOn(s)) << what << ": " << name;
            // The rule that no box is checked and disabled is tested only outside painting. While
            // painting, only the agreement with the session is checked.
            if (!w->session.painting()) {
                EXPECT_FALSE(b->isChecked() && !b->isEnabled()) << what << ": " << name << " checked and disabled";
            }
        }
        // 読み off closes its window.
        if (!w->session.isOn(Switch::Readings)) {
            // Checked only when 読み is off. With 読み on, the window may be open or closed.
            EXPECT_FALSE(readingsWindow()->isVisible()) << what;
        }
    }
};

// For each rule and each of its controls, the test resets the session to base and then to
// rule.before. It presses the control once and checks both rule.after and every main-window box. A
// failure message names the rule and the control.
TEST_F(SwitchChain, EveryRuleThroughEveryControlThatTriggersIt)
{
    using S = Switch;
    // name appears only in failure messages. act presses exactly one control, or one sequence, on
    // the fixture.
    struct Control {
        const char* name;
        std::function<void(SwitchChain&)> act;
    };
    // before is applied on top of base. after lists only the switches the rule touches, so
    // switches it leaves out are not checked.
    struct Rule {
        const char* what;
        Values before;
        std::vector<Control> controls;
        Values after;
    };
    // 読み is on, together with 市区町村名 and with 重複可 off. The 読み and 重複可 rules below show that these
    // are the terms on which 読み can stay on.
    const Values withReadings{{S::TownNames, true}, {S::DuplicateNames, false}, {S::Readings, true}};
    // Adds 旧 and 湖境界 to the readings set, so the border rules can show that these go off too.
    const Values underTownBorders{{S::TownNames, true},        {S::DuplicateNames, false}, {S::Readings, true},
                                  {S::PreMergerBorders, true}, {S::LakeBorders, true}};
    const Values townBordersGone{{S::TownNames, false},        {S::Readings, false},       {S::PreMergerBorders, false},
                                 {S::PreMergerNames, false},   {S::LakeBorders, false}};
    // EveryOtherDegree is on, so the rules that switch the graticule off can show that it is
    // cleared.
    const Values graticuleOn{{S::Graticule, true}, {S::EveryOtherDegree, true}};
    const Values graticuleGone{{S::Graticule, false}, {S::TenMinuteLines, false}, {S::DegreeNumbers, false},
                               {S::EveryOtherDegree, false}};
    // Concatenates two lists. a is taken by value, so the const sets stay unchanged. For example,
    // plus({PrefBorders off, TownBorders off}, townBordersGone) yields seven pairs.
    auto plus = [](Values a, const Values& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Rule> rules = {
        {"都府県界 off takes 市区町村界 and all it carries",
         underTownBorders,
         {{"main box", [](SwitchChain& t) { t.clickMain("CBPrefBorder"); }},
          {"settings 決定", [](SwitchChain& t) { t.applyInSettings("CheckBox3", false); }}},
         plus({{S::PrefBorders, false}, {S::TownBorders, false}}, townBordersGone)},
        {"市区町村界 off takes names, readings, 旧 and 湖境界",
         underTownBorders,
         {{"main box", [](SwitchChain& t) { t.clickMain("CBTownBorder"); }},
          {"settings 決定", [](SwitchChain& t) { t.applyInSettings("CheckBox4", false); }}},
         plus({{S::PrefBorders, true}, {S::TownBorders, false}}, townBordersGone)},
        {"市区町村名 off takes 読み",
         withReadings,
         {{"main box", [](SwitchChain& t) { t.clickMain("CBTownName"); }},
          {"settings 決定", [](SwitchChain& t) { t.applyInSettings("CheckBox5", false); }},
          {"paint start", [](SwitchChain& t) { t.startPaint(); }}},
         {{S::TownNames, false}, {S::Readings, false}}},
        {"重複可 on takes 読み",
         withReadings,
         {{"main box", [](SwitchChain& t) { t.clickMain("CBMainDoubleName"); }},
          {"settings box", [](SwitchChain& t) { t.tickInSettings("CBDoubleName", true); }}},
         {{S::DuplicateNames, true}, {S::Readings, false}}},
        {"読み on takes 重複可",
         {{S::TownNames, true}, {S::DuplicateNames, true}},
         {{"prefecture window 市町村名リスト", [](SwitchChain& t) { t.nameListOfThePrefectureWindow(); }}},
         {{S::Readings, true}, {S::DuplicateNames, false}}},
        {"経緯線(1度) on brings its ten-minute lines and degrees",
         {},
         {{"main box", [](SwitchChain& t) { t.clickMain("CBLonLat"); }},
          {"settings 決定", [](SwitchChain& t) { t.applyInSettings("CheckBox6", true); }}},
         {{S::Graticule, true}, {S::TenMinuteLines, true}, {S::DegreeNumbers, true}}},
        {"経緯線(1度) off takes its options",
         graticuleOn,
         {{"main box", [](SwitchChain& t) { t.clickMain("CBLonLat"); }},
          {"settings 決定", [](SwitchChain& t) { t.applyInSettings("CheckBox6", false); }},
          {"paint start", [](SwitchChain& t) { t.startPaint(); }},
          {"県 指 定", [](SwitchChain& t) { t.newSelection(); }}},
         graticuleGone},
        {"経緯度 off takes 1度おき",
         graticuleOn,
         {{"settings 決定", [](SwitchChain& t) { t.applyInSettings("CheckBox8", false); }}},
         {{S::Graticule, true}, {S::DegreeNumbers, false}, {S::EveryOtherDegree, false}}},
        {"旧 brings the pre-merger names",
         {},
         {{"main box", [](SwitchChain& t) { t.clickMain("CBNTownBorder"); }},
          {"settings 決定", [](SwitchChain& t) { t.applyInSettings("CheckBox11", true); }}},
         {{S::PreMergerBorders, true}, {S::PreMergerNames, true}}},
        {"市町村検索ペイント off takes 総面積表示",
         {{S::SearchPaint, true}, {S::SearchTotalArea, true}},
         {{"main box", [](SwitchChain& t) { t.clickMain("CBTownPaint"); }}},
         {{S::SearchPaint, false}, {S::SearchTotalArea, false}}},
        {"paint end gives back what painting took, through the same rules",
         plus(graticuleOn, withReadings),
         {{"paint start and end", [](SwitchChain& t) {
               // Painting takes both the graticule and the names. Ending it gives back the
               // graticule with all three options and 市区町村名, but 読み stays off.
               t.startPaint();
               t.endPaint();
           }}},
         {{S::Graticule, true}, {S::TenMinuteLines, true}, {S::DegreeNumbers, true}, {S::EveryOtherDegree, true},
          {S::TownNames, true}, {S::Readings, false}}},
    };

    // Selected once before any row, so every rule runs on a loaded map.
    selectKanagawa();
    // A start that every rule can be applied to.
    const Values base{{S::PrefBorders, true},      {S::TownBorders, true},      {S::TownNames, true},
                      {S::PreMergerBorders, false}, {S::LakeBorders, false},     {S::Readings, false},
                      {S::DuplicateNames, false},   {S::Graticule, false},       {S::SearchPaint, false},
                      {S::SearchTotalArea, false}};
    for (const Rule& rule : rules)
        for (const Control& control : rule.controls) {
            const std::string what = std::string(rule.what) + " — " + control.name;
            // A paint-start row leaves painting on. Ending it first keeps the next row from
            // starting inside painting.
            if (w->session.painting())
                endPaint();
            // Hiding the settings window makes openSettings press 表示設定 again in each row.
            settings()->hide();
            // Base first and then before, so before needs to list only the switches a rule depends
            // on. Where both lists name a switch, before must win. For example, withReadings turns
            // 読み on over base's off, as the assertion below demands.
            w->session.setSwitches(base);
            w->session.setSwitches(rule.before);
            // If setSwitches cannot produce the start, the ASSERT ends the whole test, not only
            // this row.
            for (auto [s, on] : rule.before)
                ASSERT_EQ(w->session.isOn(s), on) << what << ": the start";
            control.act(*this);
            for (auto [s, on] : rule.after)
                EXPECT_EQ(w->session.isOn(s), on) << what << ": switch " << static_cast<int>(s);
            expectBoxesShowTheSwitches(what);
        }
}

// 読み needs 市区町村名: switching the names off in the settings window takes the readings,
// their window and the readings map with them, as the main window's own box does.
TEST_F(SwitchChain, SettingsWindowNamesOffTakesTheReadingsWithThem)
{
    selectKanagawa();
    // Clears 重複可 first, so clicking 読み below does not also trigger the rule between 読み and 重複可.
    if (mainBox("CBMainDoubleName")->isChecked())
        mainBox("CBMainDoubleName")->click();
    mainBox("CBYomi")->click();
    ASSERT_TRUE(mainBox("CBYomi")->isChecked());
    ASSERT_TRUE(readingsWindow()->isVisible());
    // Opens the readings map, so the test can show that the map closes along with the readings.
    child<QPushButton>(readingsWindow(), "Button2")->click(); // 読みがな地図
    ASSERT_TRUE(w->session.readings().mapShown());

    applyInSettings("CheckBox5", false); // 市町村名, 決　定

    EXPECT_FALSE(mainBox("CBTownName")->isChecked());
    EXPECT_FALSE(mainBox("CBYomi")->isChecked());
    // 読み is disabled as well as cleared, because it waits for 市区町村名.
    EXPECT_FALSE(mainBox("CBYomi")->isEnabled());
    EXPECT_FALSE(readingsWindow()->isVisible());
    EXPECT_FALSE(w->session.readings().mapShown());
}

} // namespace
} // namespace oboro
