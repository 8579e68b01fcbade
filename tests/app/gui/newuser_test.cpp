// What a new user meets through the windows: what a new selection discards and closes,
// the tool windows a click on the background closes, the controls usable before the
// first map, the datum label, the tool windows beside the map, the controls of tools that
// are not built (disabled), the label window's 表示 and colours, and the search box.
#include "labels/gui/tletter.h"
#include "lines/gui/tlineadd.h"
#include "paint/gui/thanrei.h"
#include "symbols/gui/tpagesdlg.h"
#include "lines/linefile.h"
#include "mapdata/datasource.h"
#include "paint/gui/tmappaint.h"
#include "support/mainwindowflow.h"
#include "support/testsupport.h"
#include "support/widgets.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace oboro {
namespace {

using test::child;

constexpr Color kLabelInk = 0x123456; // no layer of the map draws in this colour

long countOf(const QImage& img, Color c)
{
    long n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += fromPixel(img.pixel(x, y)) == c;
    return n;
}

class NewUser : public test::MainWindowFlow {
protected:
    void SetUp() override
    {
        openMainWindow({"mapdata", "mark"});
        if (!HasFatalFailure())
            selectKanagawa();
    }
    QWidget* window(const char* name) const { return w->findChild<QWidget*>(QString::fromLatin1(name)); }
    QPushButton* mainButton(const char* name) const
    {
        return child<QPushButton>(w->findChild<QWidget*>(QStringLiteral("Column")), name);
    }
    // A label file of one label in the middle of the map, read in the label window.
    void readLabel()
    {
        const QPoint at = PixelToDataUnits(w->session.view(), 300, 300);
        const std::string path = test::writeSjisFile(folder.path(), "one.lbl",
                                                     "○," + std::to_string(at.x()) + "," + std::to_string(at.y()) +
                                                         ",ＡＢＣ,14," + std::to_string(kLabelInk) + "\n");
        w->labelWindow()->chooseFilesToRead = [path] { return QStringList{QString::fromStdString(path)}; };
        child<QPushButton>(w->labelWindow(), "BtnRead")->click();
        ASSERT_EQ(w->session.labels().table().count(), 1);
    }
    // Every overlay a selection keeps or discards, all in one ink: a label, a listed map
    // line, a stamp.
    void addOverlays()
    {
        mainButton("BtnLetter")->click();
        readLabel();
        LineData d;
        d.style.color = kLabelInk;
        d.points = {PixelToDataUnits(w->session.view(), 100, 100), PixelToDataUnits(w->session.view(), 500, 100)};
        const std::string line = (folder.path() + "/line.adl").toStdString();
        CollectingSink sink;
        ASSERT_TRUE(writeLineFile(line, d, sink));
        ASSERT_TRUE(w->session.lines().loadDisplayed({line}, false));
        w->session.symbols().setColor(kLabelInk);
        ASSERT_TRUE(w->session.symbols().choose(100));
        w->session.symbols().stampAt(200, 400);
        ASSERT_EQ(w->session.symbols().stamps().size(), 1u);
        ASSERT_GT(countOf(w->session.picture().image(), kLabelInk), 10);
    }
    void expectNoOverlays()
    {
        EXPECT_TRUE(w->session.labels().table().empty());
        EXPECT_TRUE(w->session.labels().controls().files.empty());
        EXPECT_TRUE(w->session.lines().displayed().empty());
        EXPECT_TRUE(w->session.symbols().stamps().empty());
    }
};

// 決　定, even of the same areas, starts a map without the labels, lines and stamps of
// the last one.
TEST_F(NewUser, ConfirmDiscardsLabelsLinesAndStamps)
{
    addOverlays();
    child<QPushButton>(w->ken(), "Button1")->click(); // 決　定, 神奈川 still ticked
    ASSERT_TRUE(w->session.mapShown());
    expectNoOverlays();
    EXPECT_EQ(countOf(w->session.picture().image(), kLabelInk), 0);
}

// 県 指 定 closes the label window and the legend window, empties the lists and forgets
// the legend file; the menu item does the same and stays usable.
TEST_F(NewUser, NewSelectionClosesTheLabelWindowAndEmptiesTheLists)
{
    addOverlays();
    const std::string legend = (folder.path() + "/legend.txt").toStdString();
    ASSERT_TRUE(w->session.legend().write(legend, w->session.legend().settings()));
    ASSERT_FALSE(w->session.legend().file().empty());
    w->showLegendWindow();
    ASSERT_TRUE(w->labelWindow()->isVisible());

    mainButton("Button5")->click(); // 県 指 定
    EXPECT_FALSE(w->labelWindow()->isVisible());
    EXPECT_FALSE(w->legendWindow()->isVisible());
    EXPECT_TRUE(w->ken()->isVisible());
    expectNoOverlays();
    EXPECT_TRUE(w->session.legend().file().empty());
    EXPECT_TRUE(w->action("N2")->isEnabled()) << "都道府県指定ｳｲﾝﾄﾞｳを開く after 県 指 定";

    w->ken()->hide();
    w->action("N2")->trigger();
    EXPECT_TRUE(w->ken()->isVisible());
}

// Before any map the menu item opens the prefecture window as 県 指 定 does.
class NewUserBeforeAnyMap : public test::MainWindowFlow {};

TEST_F(NewUserBeforeAnyMap, PrefectureMenuItemOpensThePrefectureWindow)
{
    QAction* item = w->action("N2");
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_TRUE(w->ken()->isVisible());
}

// A click on the window's background closes the windows that float over the map.
TEST_F(NewUser, BackgroundClickClosesTheFloatingToolWindows)
{
    w->show();
    mainButton("BtnLetter")->click();
    w->showLegendWindow();
    mainButton("BtnLine")->click();
    mainButton("BtnMark")->click();
    ASSERT_TRUE(w->session.symbols().choose(100));
    ASSERT_TRUE(w->session.symbols().stampingArmed());
    QWidget* chooser = w->paintWindow()->findChild<QWidget*>(QStringLiteral("TPBrush"));
    chooser->show();
    const std::vector<QWidget*> floating = {w->labelWindow(), w->legendWindow(), w->lineWindow(),
                                            w->symbolPaletteWindow(), chooser};
    for (QWidget* tool : floating)
        ASSERT_TRUE(tool->isVisible()) << tool->objectName().toStdString();

    // Below the control column's last row: no control there.
    QWidget* column = w->findChild<QWidget*>(QStringLiteral("Column"));
    const QPoint empty(column->width() - 6, column->height() - 4);
    ASSERT_EQ(column->childAt(empty), nullptr);
    QTest::mouseClick(column, Qt::LeftButton, Qt::NoModifier, empty);
    for (QWidget* tool : floating)
        EXPECT_FALSE(tool->isVisible()) << tool->objectName().toStdString();
    EXPECT_FALSE(w->session.symbols().stampingArmed()) << "the palette closed as by its 閉じる";
}

// The datum label shows WGS or Tokyo with the datum's name as its hint; the change takes
// effect at the next drawing.
TEST_F(NewUser, DatumLabelAndNoDrawingOnToggle)
{
    QLabel* datum = child<QLabel>(w, "LblDatum");
    EXPECT_EQ(datum->text(), QStringLiteral("WGS"));
    EXPECT_EQ(datum->toolTip(), QStringLiteral("世界測地系"));
    const QImage before = w->session.picture().image();
    QSignalSpy drawings(&w->session, &MapContext::drawn);
    w->action("MWgs")->trigger();
    EXPECT_FALSE(w->session.view().wgs);
    EXPECT_EQ(drawings.count(), 0);
    EXPECT_EQ(w->session.picture().image(), before);
    EXPECT_EQ(datum->text(), QStringLiteral("Tokyo"));
    EXPECT_EQ(datum->toolTip(), QStringLiteral("旧日本測地系"));
    mainButton("Button6")->click(); // 標準範囲 draws in the new datum
    EXPECT_EQ(drawings.count(), 1);
    EXPECT_NE(w->session.picture().image(), before);
}

// A name that is not found is told with OK alone: there is nothing to cancel.
TEST_F(NewUser, NotFoundMessageHasOkOnly)
{
    setMessageInterceptor(nullptr);
    QString text;
    QMessageBox::StandardButtons buttons;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            buttons = box->standardButtons();
            box->accept();
        }
    });
    child<QComboBox>(w, "ComboBox1")->setEditText(QStringLiteral("存在しない村"));
    mainButton("Button9")->click(); // 検　索
    EXPECT_TRUE(text.contains(QStringLiteral("存在しない村"))) << text.toStdString();
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

// A name picked from the history drop-down is searched at once.
TEST_F(NewUser, PickingANameFromTheDropDownSearchesIt)
{
    auto* box = child<QComboBox>(w, "ComboBox1");
    for (const char* name : {"横浜市", "鎌倉市"}) {
        box->setEditText(QString::fromUtf8(name));
        mainButton("Button9")->click();
    }
    ASSERT_EQ(w->session.search().searchedName(), "鎌倉市");
    const int i = box->findText(QStringLiteral("横浜市"));
    ASSERT_GE(i, 0);
    box->setCurrentIndex(i);
    emit box->activated(i);
    EXPECT_EQ(w->session.search().searchedName(), "横浜市");
}

// Controls of tools that are not part of this build are shown but disabled, in every
// window, whatever the map does.
TEST_F(NewUser, ControlsOfToolsNotBuiltAreDisabled)
{
    for (const QString& name : TOpen::awaitingToolWindows()) {
        QAction* item = w->action(name.toLatin1().constData());
        QWidget* control = w->findChild<QWidget*>(name);
        ASSERT_TRUE(item || control) << name.toStdString();
        EXPECT_FALSE(item ? item->isEnabled() : control->isEnabled()) << name.toStdString();
    }
}

// The prefecture window names the edition of the data in use: the year its boundaries
// are as of.
TEST_F(NewUser, PrefectureWindowShowsTheEditionOfTheDataInUse)
{
    const std::optional<QDate> asOf = boundaryDataDate(folder.path());
    ASSERT_TRUE(asOf);
    EXPECT_EQ(child<QLabel>(w->ken(), "Label5")->text(), QStringLiteral("行政区界：%1年版").arg(asOf->year()));
}

// The menu 記号 offers the stamp sizes.
TEST_F(NewUser, SymbolMenuOffersTheStampSizes)
{
    QAction* sizes = w->action("MMarkSize");
    ASSERT_NE(sizes, nullptr);
    EXPECT_TRUE(sizes->isVisible());
    w->action("MMark18")->trigger();
    EXPECT_EQ(w->session.symbols().palette().size, kLargeStamp);
}

// The label window opens with 表示 checked; painting closes it and its end opens it again.
TEST_F(NewUser, LabelWindowShowsItsLabelsAndStepsAsideWhilePainting)
{
    mainButton("BtnLetter")->click();
    TLetter* letter = w->labelWindow();
    EXPECT_TRUE(child<QCheckBox>(letter, "CBShow")->isChecked());
    mainButton("BtnPaint")->click();
    EXPECT_FALSE(letter->isVisible());
    child<QPushButton>(w->paintWindow(), "BtnEnd")->click();
    EXPECT_TRUE(letter->isVisible());
    child<QPushButton>(w->paintWindow(), "BtnResume")->click(); // 追加ペイント
    EXPECT_FALSE(letter->isVisible());
    child<QPushButton>(w->paintWindow(), "BtnEnd")->click();
    EXPECT_TRUE(letter->isVisible());
}

// Hiding a row with a double click is a change the file can keep: 保 存 comes back.
TEST_F(NewUser, HidingALabelRowEnablesSave)
{
    mainButton("BtnLetter")->click();
    readLabel();
    TLetter* letter = w->labelWindow();
    QPushButton* save = child<QPushButton>(letter, "BtnSave");
    const QString saved = folder.path() + "/saved.lbl";
    letter->chooseFileToSave = [saved] { return std::optional<QString>(saved); };
    if (save->isEnabled())
        save->click();
    ASSERT_FALSE(save->isEnabled());
    auto* grid = child<QTableView>(letter, "StringGrid1");
    emit grid->doubleClicked(grid->model()->index(0, 0));
    EXPECT_FALSE(w->session.labels().table().row(0).shown);
    EXPECT_TRUE(save->isEnabled());
}

// A label colour beyond what a colour can be is refused with its file and line named,
// and the table stays as it was.
TEST_F(NewUser, LabelColoursOutOfRangeAreRefusedWithTheLine)
{
    mainButton("BtnLetter")->click();
    for (const char* colour : {"99999999999", "-1", "16777216", "0x1000000"}) {
        SCOPED_TRACE(colour);
        const std::string path = test::writeSjisFile(folder.path(), "bad.lbl",
                                                     std::string("○,176000,170000,甲,8,255\n○,175000,169000,乙,8,") +
                                                         colour + "\n");
        w->labelWindow()->chooseFilesToRead = [path] { return QStringList{QString::fromStdString(path)}; };
        dialogs->shown.clear();
        child<QPushButton>(w->labelWindow(), "BtnRead")->click();
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_NE(dialogs->shown[0].text.find("bad.lbl"), std::string::npos) << dialogs->shown[0].text;
        EXPECT_NE(dialogs->shown[0].text.find("2"), std::string::npos) << dialogs->shown[0].text;
        EXPECT_NE(dialogs->shown[0].text.find("色"), std::string::npos) << dialogs->shown[0].text;
        EXPECT_TRUE(w->session.labels().table().empty());
    }
}

// Every tool window opens beside the main window (to its right, else to its left; where
// neither side has room, against the screen's edge on the roomier side), so the map stays
// in view.
TEST_F(NewUser, ToolWindowsOpenBesideTheMap)
{
    w->show();
    const QRect main = w->frameGeometry();
    const std::pair<const char*, std::function<void()>> openings[] = {
        {"TKen", [&] { w->ken()->show(); }},
        {"TSettei", [&] { mainButton("Button7")->click(); }},
        {"TLetter", [&] { mainButton("BtnLetter")->click(); }},
        {"TPagesDlg", [&] { mainButton("BtnMark")->click(); }},
        {"TKyori", [&] { mainButton("Button13")->click(); }},
        {"TLineAdd", [&] { mainButton("BtnLine")->click(); }},
        {"TMapPaint", [&] { mainButton("BtnPaint")->click(); }},
    };
    for (const auto& [name, open] : openings) {
        SCOPED_TRACE(name);
        open();
        QWidget* tool = window(name);
        ASSERT_TRUE(tool && tool->isVisible());
        const QPoint at = tool->pos();
        const QRect free = w->screen()->availableGeometry();
        const int width = tool->frameGeometry().width();
        EXPECT_TRUE(at.x() == main.right() + 4 || at.x() + width == main.left() - 4 ||
                    at.x() + width >= free.right() || at.x() == free.left())
            << at.x() << "," << at.y() << " beside " << main.left() << ".." << main.right();
        tool->hide();
    }
}

} // namespace
} // namespace oboro
