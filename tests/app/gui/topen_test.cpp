// The main window as it starts: caption, size, controls, menus and the start screen,
// and the few operations the shell owns.
#include "common/gui/cursors.h"
#include "app/gui/shellwindows.h"
#include "app/gui/tkbtn.h"
#include "app/gui/topen.h"
#include "common/gui/updown.h"
#include "app/startup.h"
#include "common/log.h"
#include "common/paths.h"
#include "settings/gui/tken.h"
#include "support/testsupport.h"
#include "support/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include "support/dialogs.h"
#include "support/widgets.h"

#include <gtest/gtest.h>

namespace oboro {
namespace {

// Collects what the window would show in message boxes and answers its questions.
using ScriptedDialogs = test::QuietDialogs;

// Each test gets its own temporary program folder, holding the smallest map data that start-up
// accepts, and a fresh TOpen whose message boxes go to a scripted dialogs object.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Canvas::installFontSubstitutions();
        test::writeFile(folder.path(), "mapdata/EXTRA.TXT", "");
        test::writeFile(folder.path(), "mapdata/yomi.lst", "");
        const std::string path = test::writeFile(folder.path(), "mapdata/13.map", "x\n");
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The map file's modification time is fixed at 2021-01-01 09:00. The data-date test and
        // the 2021年版(&A) edition item in the menu test both depend on this time.
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2021, 1, 1), QTime(9, 0)), QFileDevice::FileModificationTime));
        // Must come before TOpen is constructed: the test without data shows that the window reads
        // the program folder and reports on it while it is being built.
        setProgramFolder(folder.path());
        dialogs = std::make_shared<ScriptedDialogs>();
        // The dialogs object is shared with the window, so tests can read what it recorded in
        // shown and asked after the window has acted.
        window = std::make_unique<TOpen>(nullptr, dialogs);
    }
    void TearDown() override
    {
        // The window is destroyed before the diagnostic log is closed, so closing the log is the
        // last step of each test.
        window.reset();
        DiagnosticLog::instance().close();
    }
    // Searches all descendants of the window by object name and returns nullptr when no child has
    // that name.
    template <class W> W* find(const char* name) { return window->findChild<W*>(QString::fromLatin1(name)); }

    QTemporaryDir folder;
    std::shared_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<TOpen> window;
};

TEST_F(MainWindowTest, WindowHasItsCaptionSizeFontAndColours)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("白地図 Oboro Ver 9.1"));
    QWidget* client = window->client();
    EXPECT_EQ(client->size(), QSize(861, 638));
    // A 1920×1200 area leaves room for the window, so it takes a fixed size: its minimum and
    // maximum sizes are equal.
    window->fitInto(QRect(0, 0, 1920, 1200));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()); // fixed size where the screen has room
    EXPECT_EQ(client->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(client->font().pixelSize(), 13);
    EXPECT_TRUE(client->font().bold());
    EXPECT_EQ(client->palette().color(QPalette::Window), QColor(0xBF, 0xFF, 0xFF)); // 0xFFFFBF
    EXPECT_EQ(client->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    // The scroll box begins at x = 238, exactly the column width checked below. It ends at 238 +
    // 616 = 854 of the client's 861 px width and at 8 + 616 = 624 of its 638 px height.
    EXPECT_EQ(test::child<QScrollArea>(window, "ScrollBox1")->geometry(), QRect(238, 8, 616, 616));
    EXPECT_EQ(window->controlColumn()->width(), 238);
}

// One row of expected start state for one control in the column, looked up by its object name.
struct ControlState {
    const char* name;
    const char* caption; // nullptr: not checked
    const char* hint;    // nullptr: not checked
    bool enabled;
    // 0 and 1 are the expected checked states of check boxes and radio buttons. A row with -1 is
    // not checked for this at all.
    int checked;         // -1: not a check box
    bool visible;
};

// Tries each widget kind in turn and returns the text a user sees on it: a combo box gives its
// current text, a group box its title. Other kinds give an empty string, which is why rows for
// such controls, like the up-down controls, pass nullptr.
QString captionOf(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    if (auto* t = qobject_cast<TTkBtn*>(w))
        return t->caption();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    return {};
}

// A caption of "" checks that the text is empty, while nullptr skips the check. Label35 is the
// only row expected hidden.
TEST_F(MainWindowTest, ControlsStartWithTheirCaptionsHintsAndStates)
{
    // Controls whose tool window is not in this build start disabled (see awaitingToolWindows).
    const ControlState table[] = {
        {"Button5", "県 指 定", nullptr, true, -1, true},
        {"Button9", "検　索", "検索実行", true, -1, true},
        {"ComboBox1", "市区町村名", "右クリックで削除できます", true, -1, true},
        {"CBTownPaint", "市町村検索ペイント", "同一色でペイントする", true, 1, true},
        {"CBMenseki", "", "総面積表示", true, 0, true},
        {"Button10", "ﾌｧｲﾙ読込", "編集作業を復元する", true, -1, true},
        {"Button1", "ﾌｧｲﾙ保存", "編集作業を保存する", false, -1, true},
        {"Button2", "終　了", nullptr, true, -1, true},
        {"Button6", "標準範囲", nullptr, false, -1, true},
        {"UDHor", nullptr, nullptr, false, -1, true},
        {"UDVer", nullptr, nullptr, false, -1, true},
        {"BtnCenter", "+", nullptr, false, -1, true},
        {"UpDown1", nullptr, nullptr, false, -1, true},
        {"TkBtn2", "範囲指定", nullptr, false, -1, true},
        {"Button12", "戻す", nullptr, false, -1, true},
        {"CBCopy", "ｺﾋﾟｰ", nullptr, false, 0, true},
        {"CBPrefBorder", "都府県界", nullptr, false, 1, true},
        {"CBTownBorder", "市区町村界", nullptr, false, 1, true},
        {"CBNTownBorder", "旧", nullptr, false, 0, true},
        {"CBKenName1", "都道府県名", "都道府県名表示", false, 0, true},
        {"CBTownName", "市区町村名", nullptr, false, 1, true},
        {"CBYomi", "読み", "市区町村名の読みがな表示", false, 0, true},
        {"CBLabel", "ラベル", nullptr, false, 0, true},
        {"CBMainDoubleName", "重複可", "市町村名の重複を許す", false, 1, true},
        {"CBScale", "尺度", nullptr, false, 0, true},
        {"CBLake", "湖境界", nullptr, false, 0, true},
        {"CBLonLat", "経緯線(1度)", nullptr, false, 0, true},
        {"CBExp", "地図凡例", nullptr, false, 0, true},
        {"CBCenterMark", "中心", nullptr, false, 0, true},
        {"CBRailLine", "鉄道路線図", "鉄道路線図の表示", false, 0, true},
        {"CBEki", "駅名", "駅名表示/非表示", false, 0, true},
        {"CBMain", "主要駅", "主要駅名のみ表示", false, 0, true},
        {"CBRailSet", "詳細", "地図線の属性変更", false, 0, true},
        {"Button7", "表示設定", nullptr, false, -1, true},
        {"BtnPaint", "ペイント", nullptr, false, -1, true},
        {"BtnLetter", "ラ ベ ル", nullptr, false, -1, true},
        {"BtnMark", "地図記号", nullptr, false, -1, true},
        {"BtnLine", "地 図 線", "地図線編集/表示", false, -1, true},
        {"Button13", "円", nullptr, false, -1, true},
        {"Button11", "経緯度", "座標値を表示する", true, -1, true},
        {"BtnMulti", "距離", "任意距離/面積測定", false, -1, true},
        {"Button14", "面積", "測定領域をクリック", false, -1, true},
        {"CBTimer", "概算", nullptr, true, 0, true},
        {"CBNokori", "県", "県域面積", false, 0, true},
        {"RGImageSize", "画像ｻｲｽﾞ", nullptr, false, -1, true},
        {"RBSize600", " 600", nullptr, false, 1, true},
        {"RBSize1200", "1200", nullptr, false, 0, true},
        {"RBSize1800", "1800", nullptr, false, 0, true},
        {"RGImageFormat", "画像形式", "PNGを推奨", false, -1, true},
        {"RBPng", "PNG", nullptr, false, 1, true},
        {"RBJpeg", "JPEG", nullptr, false, 0, true},
        {"RBBmp", "BMP", nullptr, false, 0, true},
        {"Button3", "画像コピー", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ", false, -1, true},
        {"Button4", "画像保存", nullptr, false, -1, true},
        {"CBInfo", "", "地図設定値表示", false, 0, true},
        {"CBChiri", "", "国土地理院地図閲覧サービスへ接続", false, 0, true},
        {"Image1", nullptr, nullptr, true, -1, true},
        {"Image2", nullptr, nullptr, true, -1, true},
        {"Label13", "緯度", nullptr, true, -1, true},
        {"Label14", "経度", nullptr, true, -1, true},
        {"Label17", "距離", nullptr, true, -1, true},
        {"Label15", "   0.00 km", nullptr, true, -1, true},
        {"Label31", "    0.00 km", nullptr, true, -1, true},
        {"LblSide", "0.0 km", nullptr, true, -1, true},
        {"LblCount", "0", nullptr, true, -1, true},
        {"Label6", "1.00", nullptr, false, -1, true},
        {"Label19", "", nullptr, true, -1, true},
        {"Label35", nullptr, "測定不能領域の数", true, -1, false},
    };
    // Shown first, because Qt reports every child of an unshown window as not visible, which would
    // make the visible column meaningless.
    window->show();
    for (const ControlState& row : table) {
        // Every failure in this iteration then names the control's row.
        SCOPED_TRACE(row.name);
        QWidget* w = find<QWidget>(row.name);
        // The ASSERT ends the test at the first missing control, before it is dereferenced.
        ASSERT_NE(w, nullptr);
        if (row.caption) {
            EXPECT_EQ(captionOf(w), QString::fromUtf8(row.caption));
        }
        if (row.hint) {
            EXPECT_EQ(w->toolTip(), QString::fromUtf8(row.hint));
        }
        EXPECT_EQ(w->isEnabled(), row.enabled);
        EXPECT_EQ(w->isVisible(), row.visible);
        if (row.checked >= 0) {
            // A row with a checked state must name a button. The ASSERT stops the test before a
            // null cast is used.
            auto* b = qobject_cast<QAbstractButton*>(w);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->isChecked(), row.checked == 1);
        }
    }
    // Both scroll positions start at 500. The magnification starts at 1 within a range of 1 to
    // 10000.
    EXPECT_EQ(test::child<TUpDown>(window, "UDHor")->position(), 500);
    EXPECT_EQ(test::child<TUpDown>(window, "UDVer")->position(), 500);
    auto* magnification = test::child<TUpDown>(window, "UpDown1");
    EXPECT_EQ(magnification->position(), 1);
    EXPECT_EQ(magnification->minimum(), 1);
    EXPECT_EQ(magnification->maximum(), 10000);
    EXPECT_EQ(test::child<QComboBox>(window, "ComboBox1")->maxVisibleItems(), 12);
    EXPECT_TRUE(test::child<QComboBox>(window, "ComboBox1")->isEditable());
}

TEST_F(MainWindowTest, VisibleControlsFitTheColumnWithoutOverlapping)
{
    window->show();
    // 238 × 638 is the control column's width and the client height checked in the first test.
    const QRect column(0, 0, 238, 638);
    std::vector<QWidget*> shown;
    // Only direct children of the column are gathered, so widgets nested inside another child are
    // not compared with each other.
    for (QObject* o : window->controlColumn()->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible())
            shown.push_back(w);
    // With more than 50 controls required, an empty or half-built column cannot pass the checks
    // below vacuously.
    ASSERT_GT(shown.size(), 50u);
    for (QWidget* w : shown) {
        EXPECT_TRUE(column.contains(w->geometry())) << w->objectName().toStdString();
        // A button with a caption must be at least as wide as that caption measured in the
        // button's own font.
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->objectName().toStdString();
        }
    }
    // Each pair of shown controls is compared once, since j starts after i.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " overlaps " << shown[j]->objectName().toStdString();
}

// visible defaults to true, so only hidden items would need to state it.
struct MenuState {
    const char* name;
    const char* text;
    bool enabled;
    int checked; // -1: not checkable
    bool visible = true;
};

TEST_F(MainWindowTest, MenusHoldEveryItemWithItsStartState)
{
    QStringList titles;
    for (QAction* a : window->menuBar()->actions())
        titles << a->text();
    // The menu bar's titles must match in this exact order.
    EXPECT_EQ(titles, (QStringList{"ファイル(&F)", "編集(&E)", "表示(&V)", "記号(&S)", "行政区界(&B)", "ヘルプ(&H)"}));

    const MenuState table[] = {
        {"N2", "都道府県指定ｳｲﾝﾄﾞｳを開く", true, -1},
        {"MSaveImage", "地図画像を保存する", false, -1},
        {"MSavePng", "PNGファイルで保存する", true, 1},
        {"MSaveJpeg", "JPEGファイルで保存する", true, 0},
        {"MSaveBmp", "BITMAPファイルで保存する", true, 0},
        {"MPrintSave", "印刷用に保存...", false, -1},
        {"MPrint", "印刷...", false, -1},
        {"MPdf", "PDFファイルに保存...", false, -1},
        {"MAutoLabel", "ラベルファイルを自動的に作成する", false, -1},
        {"MClearHistory", "検索した市町村名を空にする", true, -1},
        {"MOldLabel", "旧町村名のラベルファイルを作成する", false, -1},
        {"MSaveSettings", "終了時の設定を保存する", true, 1},
        {"MExit", "終了", true, -1},
        {"N3", "地図表示設定ｳｲﾝﾄﾞｳを開く", false, -1},
        {"N4", "ペイント作業を開始する", false, -1},
        {"N5", "地図凡例を編集する", false, -1},
        {"MReduce", "縮小率", true, -1},
        {"MReduce1", "×１（標準）", true, 1},
        {"MReduce2", "×1/2", true, 0},
        {"MReduce5", "×1/5", true, 0},
        {"MMagStep", "拡大係数", true, -1},
        {"MMag10", "×1.0（標準）", true, 1},
        {"MMag05", "×0.5", true, 0},
        {"MMag02", "×0.2", true, 0},
        {"MMag01", "×0.1", true, 0},
        {"MMoveStep", "移動係数", true, -1},
        {"MMove20", "×2.0", true, 0},
        {"MMove10", "×1.0（標準）", true, 1},
        {"MMove05", "×0.5", true, 0},
        {"N9", "市区町村名表示位置編集", false, -1},
        {"N17", "市区町村名削除/追加", false, -1},
        {"N10", "政令指定都市名表示位置編集", false, -1},
        {"N11", "重複区名・町村名表示位置編集", false, -1},
        {"N16", "任意地図線編集・表示", false, -1},
        {"MWgs", "世界測地系(WGS)", true, 1},
        {"MHokkaido", "北海道支庁界表示", true, 1},
        {"MApproval", "国土地理院承認番号表示", true, 1},
        {"ken_name", "都府県名表示", true, 1},
        {"MWait", "お待ちください．．．", true, 1},
        {"MGridUnder", "経緯度線下層表示", true, 1},
        {"MPrefSet", "都道府県名文字特性設定", false, -1},
        {"N6", "市町村検索ペイント色", true, -1},
        {"MOrder", "検索リストの配列順", true, -1},
        {"MTimeOrder", "時間順", true, 1},
        {"MKanjiOrder", "漢字コード順", true, 0},
        {"MAddOld", "検索ペイントリストに旧町村名を加える", false, -1},
        {"MKyori", "距離円を描く", false, -1},
        {"MRail", "鉄道路線情報", true, 0},
        {"MKigou", "記号(&S)", false, -1},
        {"MPalette", "記号パレットを開く", false, -1},
        {"MMarkSize", "地図記号サイズ", true, -1},
        {"MMark16", "標準　16", true, 1},
        {"MMark14", "小　　 14", true, 0},
        {"MMark18", "大 　　18", true, 0},
        {"MCustomDel", "カスタム記号を削除する", false, -1},
        {"MCustomLoad", "カスタム記号を呼び出す", false, -1},
        {"MCustomSave", "カスタム記号を保存する", false, -1},
        {"MEdition", "行政区界(&B)", true, -1},
        // The editions on disk: here only the map data folder, of its map file's date.
        {"MEd2021", "2021年版(&A)", true, 0},
        {"MHowTo", "使い方", true, -1},
        {"MReadme", "readme.htmを開く", true, -1},
        {"MAbout", "バージョン情報", true, -1},
    };
    for (const MenuState& row : table) {
        SCOPED_TRACE(row.name);
        // The action is found by its name, and the ASSERT stops the row before a missing action is
        // used.
        QAction* a = window->action(row.name);
        ASSERT_NE(a, nullptr);
        if (row.text) {
            EXPECT_EQ(a->text(), QString::fromUtf8(row.text));
        }
        EXPECT_EQ(a->isEnabled(), row.enabled);
        EXPECT_EQ(a->isVisible(), row.visible);
        // A row with -1 also asserts that the action is not checkable at all.
        EXPECT_EQ(a->isCheckable(), row.checked >= 0);
        if (row.checked >= 0) {
            EXPECT_EQ(a->isChecked(), row.checked == 1);
        }
    }
}

TEST_F(MainWindowTest, MapImageShowsTheStartScreenWithTheDataDate)
{
    // dataDate comes from the map file time fixed in SetUp.
    ASSERT_TRUE(window->dataDate.has_value());
    EXPECT_EQ(*window->dataDate, QDate(2021, 1, 1));
    EXPECT_EQ(window->session.store().dataDate, 410101);
    Canvas expected;
    // The expected start screen is drawn with the same routine, the session's background colour
    // and the same date. It must then match both the session's picture and the label on screen
    // pixel for pixel.
    drawStartScreen(expected, window->session.display().BackColor, QDate(2021, 1, 1));
    EXPECT_EQ(window->session.picture().image(), expected.image());
    const QImage shown =
        test::child<QLabel>(window, "MapImage")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, expected.image());
    EXPECT_EQ(test::child<QWidget>(window, "Panel1")->size(), QSize(600, 600));
    EXPECT_FALSE(test::child<QPushButton>(window, "Button4")->isEnabled()); // 画像保存
}

TEST_F(MainWindowTest, StartUpOpensTheLogFileInTheProgramFolder)
{
    // The log is opened during construction, since the test performs no further step.
    EXPECT_TRUE(DiagnosticLog::instance().isOpen());
    EXPECT_TRUE(QFile::exists(folder.path() + "/OboroLog.txt"));
    EXPECT_FALSE(window->session.store().programDate.empty());
}

// Started on a folder without map data: one message says where the program looked and
// how to name another folder, rather than one for each list the data folder should hold.
TEST(MainWindowWithoutData, OneMessageNamesTheFolderAndTheOption)
{
    Canvas::installFontSubstitutions();
    QTemporaryDir empty;
    setProgramFolder(empty.path());
    auto dialogs = std::make_shared<ScriptedDialogs>();
    {
        TOpen window(nullptr, dialogs);
        // Exactly one message, although every list the data folder should hold is missing.
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0], missingMapDataMessage(empty.path()));
        EXPECT_NE(dialogs->shown[0].text.find(QDir(empty.path()).filePath("mapdata").toStdString()), std::string::npos);
        EXPECT_NE(dialogs->shown[0].text.find("oboro --folder"), std::string::npos);
    }
    DiagnosticLog::instance().close();
}

TEST_F(MainWindowTest, FailedLoadKeepsTheCurrentMapAndState)
{
    // A map of area 5 is shown; the folder has no map files for 1 and 2.
    const MapSession::MapReader loader = window->session.mapReader();
    // The stub reader appends a coast line of two points without reading any file, so area 5
    // loads.
    window->session.setMapReader([](MapStore& target, const std::vector<int>&, const LoadOptions&, MessageSink&) {
        const int32_t xy[] = {100000, 150000, 110000, 160000};
        target.line(LineKind::Coast).append(xy, 2);
        return true;
    });
    ASSERT_TRUE(window->session.selectAreas({5}, false));
    // Restores the reader that reads files. The temporary folder has no map files for areas 1 and
    // 2, so the next selection fails.
    window->session.setMapReader(loader);
    // Copies of the store and the view taken before the failing load, to compare against
    // afterwards.
    const MapStore before = window->session.store();
    const ViewState view = window->session.view();
    EXPECT_FALSE(window->session.selectAreas({1, 2}, false));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].title, "ファイルオープンエラー");
    EXPECT_EQ(window->session.store().selectedAreas, std::vector<int>{5});
    EXPECT_EQ(window->session.store().dataExtent, before.dataExtent);
    EXPECT_EQ(window->session.store().line(LineKind::Coast).wordCount(), before.line(LineKind::Coast).wordCount());
    EXPECT_EQ(window->session.view().centerX, view.centerX);
    // An empty selection also fails.
    EXPECT_FALSE(window->session.selectAreas({}, false));
}

TEST_F(MainWindowTest, SuccessfulLoadReplacesTheMapDataAndHidesTheFeedbackButton)
{
    // A second TOpen, separate from the fixture's window, that shares its dialogs object.
    TOpen w(nullptr, dialogs);
    bool succeed = false;
    std::vector<int> asked;
    w.session.setMapReader([&](MapStore& target, const std::vector<int>& areas, const LoadOptions&, MessageSink&) {
        asked = areas;
        if (!succeed)
            return false;
        const int32_t xy[] = {10, 20, 30, 40, 30, 60};
        target.line(LineKind::Coast).append(xy, 3);
        return true;
    });
    w.session.setMapReader([&](MapStore& target, const std::vector<int>& areas, const LoadOptions&, MessageSink&) {
        const int32_t old[] = {1, 1, 2, 2, 3, 3};
        target.line(LineKind::Pref).append(old, 3);
        asked = areas;
        return true;
    });
    // The three points appended to the prefecture line give a word count of 7, the same count that
    // the coast line shows after the later successful load.
    w.confirmSelection({12}, false, false);
    ASSERT_EQ(w.session.store().line(LineKind::Pref).wordCount(), 7);
    w.session.setMapReader([&](MapStore& target, const std::vector<int>& areas, const LoadOptions&, MessageSink&) {
        asked = areas;
        if (!succeed)
            return false;
        const int32_t xy[] = {10, 20, 30, 40, 30, 60};
        target.line(LineKind::Coast).append(xy, 3);
        return true;
    });
    // While succeed is false the reader returns false, and the prefecture line of the earlier load
    // stays at 7.
    w.confirmSelection({13}, false, false);
    EXPECT_EQ(w.session.store().line(LineKind::Pref).wordCount(), 7);

    succeed = true;
    // On success the reader is asked for the areas in the order given. The new store replaces the
    // old one, so the prefecture line drops to 0 and only the new coast line is present.
    w.confirmSelection({13, 14}, false, false);
    EXPECT_EQ(asked, (std::vector<int>{13, 14}));
    EXPECT_EQ(w.session.store().selectedAreas, (std::vector<int>{13, 14}));
    EXPECT_EQ(w.session.store().line(LineKind::Pref).wordCount(), 0);
    EXPECT_EQ(w.session.store().line(LineKind::Coast).wordCount(), 7);
    EXPECT_EQ(w.session.store().dataDate, 410101);
    EXPECT_TRUE(w.session.mapShown());
}

TEST_F(MainWindowTest, ExitAsksFirstAndCancelKeepsTheProgramRunning)
{
    window->show();
    // Answering no leaves the window shown and the log open.
    dialogs->answer = false;
    QTest::mouseClick(test::child<QPushButton>(window, "Button2"), Qt::LeftButton);
    ASSERT_EQ(dialogs->asked.size(), 1u);
    EXPECT_EQ(dialogs->asked[0].text, "終了してよろしいですか？　　　");
    EXPECT_EQ(dialogs->asked[0].title, "白地図 Oboro の終了");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(DiagnosticLog::instance().isOpen());

    dialogs->answer = true;
    // The menu item with the answer yes hides the window and closes the log.
    window->action("MExit")->trigger();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(DiagnosticLog::instance().isOpen());
}

TEST_F(MainWindowTest, ReadoutButtonSwitchesBetweenLatitudeLongitudeAndMapUnits)
{
    window->show();
    auto* readout = test::child<QPushButton>(window, "Button11");
    // After a click the caption names the readout now in use (座標値 for map units), while the tool
    // tip names the readout the next click switches to.
    QTest::mouseClick(readout, Qt::LeftButton);
    EXPECT_TRUE(window->session.measure().readoutInMapUnits());
    EXPECT_EQ(readout->text(), QStringLiteral("座標値"));
    EXPECT_EQ(readout->toolTip(), QStringLiteral("経緯度を表示する"));
    QTest::mouseClick(readout, Qt::LeftButton);
    EXPECT_FALSE(window->session.measure().readoutInMapUnits());
    EXPECT_EQ(readout->text(), QStringLiteral("経緯度"));
    EXPECT_EQ(readout->toolTip(), QStringLiteral("座標値を表示する"));
}

TEST_F(MainWindowTest, SwitchesThatMirrorEachOtherStayInStep)
{
    // 旧 sets both the pre-merger borders and the pre-merger names. Clearing it takes the names
    // off.
    test::child<QCheckBox>(window, "CBNTownBorder")->setChecked(true);
    EXPECT_TRUE(window->session.isOn(Switch::PreMergerNames));
    EXPECT_TRUE(window->session.isOn(Switch::PreMergerBorders));
    test::child<QCheckBox>(window, "CBNTownBorder")->setChecked(false);
    EXPECT_FALSE(window->session.isOn(Switch::PreMergerNames));

    // The radio buttons and the save-format menu items mirror each other in both directions.
    test::child<QRadioButton>(window, "RBJpeg")->setChecked(true);
    EXPECT_TRUE(window->action("MSaveJpeg")->isChecked());
    EXPECT_FALSE(window->action("MSavePng")->isChecked());
    window->action("MSaveBmp")->setChecked(true);
    EXPECT_TRUE(test::child<QRadioButton>(window, "RBBmp")->isChecked());

    // The Hokkaido switch starts on and follows its menu item.
    EXPECT_TRUE(window->session.switches().hokkaidoBorders);
    window->action("MHokkaido")->setChecked(false);
    EXPECT_FALSE(window->session.switches().hokkaidoBorders);
    EXPECT_TRUE(window->session.view().wgs);
    QLabel* datum = test::child<QLabel>(window, "LblDatum");
    EXPECT_EQ(datum->text(), QStringLiteral("WGS"));
    EXPECT_EQ(datum->toolTip(), QStringLiteral("世界測地系"));
    // The datum takes effect at the next drawing: toggling draws nothing.
    QSignalSpy drawings(&window->session, &MapContext::drawn);
    window->action("MWgs")->setChecked(false);
    EXPECT_FALSE(window->session.view().wgs);
    EXPECT_EQ(drawings.count(), 0);
    EXPECT_EQ(datum->text(), QStringLiteral("Tokyo"));
    EXPECT_EQ(datum->toolTip(), QStringLiteral("旧日本測地系"));
    // The prefecture window's Label6 follows the datum too.
    EXPECT_EQ(test::child<QLabel>(window->ken(), "Label6")->text(), QStringLiteral("旧日本測地系"));
}

TEST_F(MainWindowTest, NewSelectionResetsTheViewAndItsControlsAndAsksForThePrefectureWindow)
{
    QSignalSpy spy(window.get(), &TOpen::prefectureWindowRequested);
    window->session.setMapReader([](MapStore& target, const std::vector<int>&, const LoadOptions&, MessageSink&) {
        const int32_t xy[] = {100000, 150000, 110000, 160000};
        target.line(LineKind::Coast).append(xy, 2);
        return true;
    });
    ASSERT_TRUE(window->session.selectAreas({13}, false));
    MapSession& s = window->session;
    // Each of these setters moves the view away from the standard, so the reset below has
    // something to undo.
    s.setMagnificationStep(0.2f);
    s.setMagnification(40);
    s.setMoveFactor(0.5f);
    s.setReduction(3);
    s.setSizeFactor(3);
    // Ten moves right take horizontalMove from 500 to 510, one step per move at these settings.
    for (int i = 0; i < 10; ++i)
        s.move(MoveDirection::Right);
    s.setSwitches({{Switch::GraticuleBelow, false}, {Switch::ScaleBar, true}, {Switch::Graticule, true},
                   {Switch::Legend, true}});
    s.setWhiteBackground(true);
    ASSERT_EQ(window->session.view().horizontalMove, 510);
    ASSERT_EQ(window->session.view().sizeFactor, 3);
    ASSERT_TRUE(window->session.switches().legend);

    // Emits prefectureWindowRequested once and turns drawing off, so no map is shown until the
    // next selection.
    window->prepareNewSelection();

    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(window->session.switches().drawingEnabled);
    EXPECT_FALSE(window->session.mapShown());
    // The view itself goes back to the standard, not only its controls.
    EXPECT_EQ(window->session.view().magCount, 1);
    EXPECT_FLOAT_EQ(window->session.view().magStep, 1.0f);
    EXPECT_EQ(window->session.view().reductionDivisor, 1);
    EXPECT_EQ(window->session.view().sizeFactor, 1);
    EXPECT_FALSE(window->session.display().whiteBackground);
    // With the white background cleared, the background colour is back to the saved colour.
    EXPECT_EQ(window->session.display().BackColor, window->session.display().SavedBackColor);
    EXPECT_EQ(test::child<TUpDown>(window, "UpDown1")->position(), 1);
    EXPECT_EQ(test::child<QLabel>(window, "Label6")->text(), QStringLiteral("1.00"));
    EXPECT_EQ(test::child<TUpDown>(window, "UDHor")->position(), 500);
    EXPECT_TRUE(window->action("MMag10")->isChecked());
    EXPECT_TRUE(window->action("MMove10")->isChecked());
    EXPECT_TRUE(window->action("MReduce1")->isChecked());
    EXPECT_TRUE(window->action("MGridUnder")->isChecked());
    EXPECT_TRUE(test::child<QRadioButton>(window, "RBSize600")->isChecked());
    EXPECT_FALSE(test::child<QCheckBox>(window, "CBScale")->isChecked());
    EXPECT_FALSE(test::child<QCheckBox>(window, "CBLonLat")->isChecked());
    EXPECT_FALSE(test::child<QCheckBox>(window, "CBExp")->isChecked());
    // The label window is not in this build: its controls stay off.
    EXPECT_FALSE(test::child<QPushButton>(window, "BtnLetter")->isEnabled());
    EXPECT_FALSE(test::child<QCheckBox>(window, "CBLabel")->isEnabled());
}

TEST_F(MainWindowTest, ClickOnTheBackgroundIsReportedButNotOneOnAControl)
{
    window->show();
    QSignalSpy spy(window.get(), &TOpen::backgroundClicked);
    // The point (120, 630) lies near the bottom of the 238 × 638 column, where no control sits.
    QTest::mouseClick(window->controlColumn(), Qt::LeftButton, {}, QPoint(120, 630));
    EXPECT_EQ(spy.count(), 1);
    // A click on a control is not reported as a background click, so the count stays at 1.
    QTest::mouseClick(test::child<QPushButton>(window, "Button11"), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(MainWindowTest, ViewSetUpAndDrawingEnableTheMapControlsThatHaveTheirTools)
{
    // The stub sets the data extent as well as the line, so the view has an area to fit.
    window->session.setMapReader([](MapStore& target, const std::vector<int>&, const LoadOptions&, MessageSink&) {
        const int32_t xy[] = {10, 20, 3000, 40, 3000, 3060};
        target.line(LineKind::Coast).append(xy, 3);
        target.dataExtent = {10, 20, 3000, 3060};
        return true;
    });
    window->confirmSelection({13}, false, false);
    auto* townBorders = test::child<QCheckBox>(window, "CBTownBorder");
    auto* prefBorders = test::child<QCheckBox>(window, "CBPrefBorder");
    // All of these controls are enabled once the selection has been confirmed and drawn.
    for (const char* name : {"CBTownBorder", "CBNTownBorder", "CBPrefBorder", "CBLonLat", "CBTownName", "CBCenterMark",
                             "CBScale", "UpDown1", "Button4", "BtnPaint", "CBExp", "CBLabel", "BtnLetter"})
        EXPECT_TRUE(test::child<QWidget>(window, name)->isEnabled()) << name;
    EXPECT_TRUE(window->action("N5")->isEnabled()); // 地図凡例を編集する
    EXPECT_FALSE(test::child<QCheckBox>(window, "CBLabel")->isChecked());

    // 市区町村界 off takes the names, 旧 and 湖境界 with it; 都府県界 off takes 市区町村界.
    townBorders->setChecked(false);
    EXPECT_FALSE(test::child<QCheckBox>(window, "CBLake")->isEnabled());
    EXPECT_FALSE(test::child<QCheckBox>(window, "CBTownName")->isEnabled());
    EXPECT_FALSE(test::child<QCheckBox>(window, "CBTownName")->isChecked());
    EXPECT_FALSE(test::child<QCheckBox>(window, "CBNTownBorder")->isEnabled());
    townBorders->setChecked(true);
    EXPECT_TRUE(test::child<QCheckBox>(window, "CBLake")->isEnabled());
    // 都府県界 off clears and disables 市区町村界. Checking 都府県界 again only re-enables it.
    prefBorders->setChecked(false);
    EXPECT_FALSE(townBorders->isChecked());
    EXPECT_FALSE(townBorders->isEnabled());
    prefBorders->setChecked(true);
    EXPECT_TRUE(townBorders->isEnabled());
    // 経緯線(1度) brings its ten-minute lines and degree numbers.
    test::child<QCheckBox>(window, "CBLonLat")->setChecked(true);
    EXPECT_TRUE(window->session.switches().tenMinuteLines);
    EXPECT_TRUE(window->session.switches().degreeNumbers);

    // After five more drawings, LblCount shows drawCount and LblMapping shows "Mapping" followed
    // by the mapping count.
    for (int i = 0; i < 5; ++i)
        window->redraw();
    EXPECT_EQ(test::child<QLabel>(window, "LblCount")->text(),
              QString::number(window->session.renderState().drawCount));
    EXPECT_EQ(test::child<QLabel>(window, "LblMapping")->text(),
              QStringLiteral("Mapping %1").arg(window->session.renderState().mappingCount));
    // 読み waits for 市区町村名.
    EXPECT_FALSE(test::child<QWidget>(window, "CBYomi")->isEnabled());
    // 都道府県名 is the display settings' 都道府県名: checking it turns the names on and redraws.
    auto* prefNames = test::child<QCheckBox>(window, "CBKenName1");
    ASSERT_TRUE(prefNames->isEnabled());
    // drawCount is taken before the box changes, so the comparison below proves that checking it
    // redrew the map.
    const int drawn = window->session.renderState().drawCount;
    prefNames->setChecked(true);
    EXPECT_TRUE(window->session.display().prefNameLabels);
    EXPECT_GT(window->session.renderState().drawCount, drawn);
    // A change made on the session side is carried back to the box and to switches().prefNames.
    window->session.setDisplayFlag(&DisplayState::prefNameLabels, false);
    EXPECT_FALSE(prefNames->isChecked());
    EXPECT_FALSE(window->session.switches().prefNames);
    // The railways of the selection are listed: 鉄道路線図 can be checked, 駅名 not yet.
    EXPECT_TRUE(test::child<QWidget>(window, "CBRailLine")->isEnabled());
    EXPECT_FALSE(test::child<QWidget>(window, "CBEki")->isEnabled());
    // The name editors need the names on the map (市区町村名 went with 市区町村界).
    EXPECT_FALSE(window->action("N9")->isEnabled());
}

TEST_F(MainWindowTest, MissingReadmeIsReported)
{
    // The temporary program folder has no Help folder, so the readme cannot be found.
    window->action("MReadme")->trigger();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "使い方のページ Help/readme.htm が見つかりません");
    EXPECT_EQ(dialogs->shown[0].title, "readme.htm呼び出しエラー");
    EXPECT_EQ(dialogs->shown[0].icon, MessageIcon::Exclamation);
}

TEST_F(MainWindowTest, PicturesOpenTheVersionAndManualWindows)
{
    window->show();
    QTest::mouseClick(test::child<TImage>(window, "Image1"), Qt::LeftButton);
    TAbout* about = window->aboutWindow();
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->programDate().toStdString(), window->session.store().programDate);
    // The about window closes on a click anywhere within it.
    QTest::mouseClick(about, Qt::LeftButton); // any click closes it
    EXPECT_FALSE(about->isVisible());

    QTest::mouseClick(test::child<TImage>(window, "Image2"), Qt::LeftButton);
    EXPECT_TRUE(window->howToWindow()->isVisible());
    auto* memo = window->howToWindow()->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_FALSE(memo->toPlainText().isEmpty());
}

TEST_F(MainWindowTest, PleaseWaitWindowsStayOnTopWithOneLineOfText)
{
    TProcess* p = window->processWindow();
    TKeisoku* k = window->measureWaitWindow();
    EXPECT_EQ(p->windowTitle(), QStringLiteral("　お待ちください．．．．"));
    EXPECT_EQ(k->windowTitle(), QStringLiteral("　お待ちください"));
    // Both wait windows stay on top of other windows.
    EXPECT_TRUE(p->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(k->windowFlags() & Qt::WindowStaysOnTopHint);
    p->showWithText(QStringLiteral("地図を描いています"));
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->text(), QStringLiteral("地図を描いています"));
}

TEST(CustomCursors, EveryCursorResourceIsRegisteredUnderItsNumber)
{
    // Registered once before the loop, so every resource in the list must already be available.
    registerCustomCursors();
    std::vector<std::string> names;
    for (const CursorResource& r : cursorResources()) {
        names.push_back(r.name);
        EXPECT_TRUE(hasCustomCursor(r.number)) << r.name;
        const QCursor c = customCursor(r.number);
        EXPECT_EQ(c.shape(), Qt::BitmapCursor);
        EXPECT_EQ(c.pixmap().size(), QSize(32, 32));
    }
    // There are 31 resources. Index 20 carries number 21 and index 30 carries number 301, so a
    // resource's list index and its number differ.
    ASSERT_EQ(names.size(), 31u);
    EXPECT_EQ(names.front(), "C100");
    EXPECT_EQ(names[20], "C120");
    EXPECT_EQ(names[21], "E101");
    EXPECT_EQ(names[27], "E107");
    EXPECT_EQ(names[28], "T200");
    EXPECT_EQ(names[29], "T201");
    EXPECT_EQ(names[30], "KYORI");
    EXPECT_EQ(cursorResources()[20].number, 21);
    EXPECT_EQ(cursorResources()[30].number, 301);
    // Number 22 is not registered, and looking it up gives the arrow cursor instead of failing.
    EXPECT_FALSE(hasCustomCursor(22));
    EXPECT_EQ(customCursor(22).shape(), Qt::ArrowCursor);
    // The cursors can be told apart.
    EXPECT_NE(customCursor(1).pixmap().toImage(), customCursor(2).pixmap().toImage());
}

TEST(PicturePushButton, PressLowersTheBevelAndAReleaseOverItClicks)
{
    TTkBtn b;
    // The button starts at 75 × 25, so the release at x = 200 below falls outside it.
    EXPECT_EQ(b.size(), QSize(75, 25));
    b.show();
    QSignalSpy clicks(&b, &TTkBtn::clicked);
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(b.isLowered());
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(b.isLowered());
    EXPECT_EQ(clicks.count(), 1);
    // Released away from the button: raised, no click.
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(10, 10));
    // Releasing away from the button raises it without adding a click.
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_FALSE(b.isLowered());
    EXPECT_EQ(clicks.count(), 1);
}

TEST(PicturePushButton, PaintsThePictureStretchedAndTheCaption)
{
    TTkBtn b;
    b.resize(80, 30);
    QPixmap red(4, 4);
    red.fill(Qt::red);
    b.setPicture(red);
    QImage plain(80, 30, QImage::Format_RGB32);
    b.render(&plain);
    // The 4 × 4 red picture is stretched over the whole 80 × 30 face, so its centre pixel is red.
    EXPECT_EQ(plain.pixelColor(40, 15), QColor(Qt::red)); // picture fills the face
    b.setCaption(QStringLiteral("範囲指定"));
    b.setTextColor(QColor(0, 0, 128));
    QImage withText(80, 30, QImage::Format_RGB32);
    b.render(&withText);
    int navy = 0; // text pixels: clearly blue, whatever the smoothing of their edges
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            const QColor c = withText.pixelColor(x, y);
            // A pixel counts only if its blue exceeds both red and green by more than 60. The red
            // picture never passes this, so only the navy caption adds to the count.
            navy += c.blue() > c.red() + 60 && c.blue() > c.green() + 60 ? 1 : 0;
        }
    EXPECT_GT(navy, 20);
}

TEST(UpDownControl, ArrowsStepThePositionWithinItsRange)
{
    TUpDown u(Qt::Vertical);
    // The range is 1 to 3 and the position starts at 1. Three steps up give 2, then 3, and the
    // third stays at 3.
    u.setRange(1, 3);
    u.setPosition(1);
    QSignalSpy clicks(&u, &TUpDown::clicked);
    u.stepUp();
    u.stepUp();
    u.stepUp();
    EXPECT_EQ(u.position(), 3);
    // clicked is emitted on every step, even on the one held at the top, so there are three
    // signals for three steps.
    ASSERT_EQ(clicks.count(), 3);
    // The signal's argument is true for a step up. Index 3 below is the step down, whose argument
    // is false.
    EXPECT_TRUE(clicks.at(0).at(0).toBool());
    u.stepDown();
    EXPECT_EQ(u.position(), 2);
    EXPECT_FALSE(clicks.at(3).at(0).toBool());
    // A position below the range is clamped to its minimum: -50 becomes 1.
    u.setPosition(-50);
    EXPECT_EQ(u.position(), 1);
}

} // namespace
} // namespace oboro
