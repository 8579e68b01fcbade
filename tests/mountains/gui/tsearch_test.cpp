// 山名・島名検索 through the real windows offscreen: opened from the prefecture and the
// settings windows, a search by name and by reading, a click that loads the hit's area
// with the name highlighted, and the highlight cleared by 閉じる and by 県 指 定.
#include "mountains/gui/tsearch.h"
#include "settings/gui/tsettei.h"
#include "support/mainwindowflow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace oboro;
using namespace oboro::test;

namespace {

class MountainSearch : public MainWindowFlow {
protected:
    TSearch* window() const { return child<TSearch>(w.get(), "TSearch"); }
    QTableWidget* grid() const { return child<QTableWidget>(window(), "StringGrid1"); }
    void open()
    {
        child<QPushButton>(w->ken(), "Button5")->click(); // 山島検索
        ASSERT_TRUE(window()->isVisible());
    }
    void search(const char* text, bool exact)
    {
        child<QLineEdit>(window(), "Edit1")->setText(QString::fromUtf8(text));
        child<QCheckBox>(window(), "CBSame")->setChecked(exact);
        child<QPushButton>(window(), "Button1")->click();
    }
    QString cell(int row, int col) const { return grid()->item(row, col)->text(); }
    int rowOf(const char* name) const
    {
        for (int r = 0; r < grid()->rowCount(); ++r)
            if (cell(r, 1) == QString::fromUtf8(name))
                return r;
        return -1;
    }
    QString result() const { return child<QLabel>(window(), "Label3")->text(); }
    void clickRow(int row)
    {
        QTableWidgetItem* item = grid()->item(row, 0);
        grid()->scrollToItem(item);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualItemRect(item).center());
    }
    // Pixels of colour c within r pixels of a mountain's point on the map.
    int around(const MountainRecord& m, Color c, int r = 5) const
    {
        const MapUnits u = mountainMapUnits(m.latitude, m.longitude);
        const QPoint p = MapToPixel(w->session.view(), u.x, u.y);
        int n = 0;
        for (int y = p.y() - r; y <= p.y() + r; ++y)
            for (int x = p.x() - r; x <= p.x() + r; ++x)
                n += w->session.picture().pixel(x, y) == c;
        return n;
    }
    const MountainRecord& yari() const
    {
        for (const MountainRecord& m : *w->session.mountains().mountainsOf(15))
            if (m.name == "槍ヶ岳")
                return m;
        throw std::runtime_error("槍ヶ岳");
    }
};

} // namespace

TEST_F(MountainSearch, ByNameAndByReadingWholeOrPart)
{
    open();
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("山名・島名検索"));
    EXPECT_TRUE(result().isEmpty());
    search("槍ヶ岳", true);
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(cell(0, 0), QStringLiteral("長野県"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("槍ヶ岳"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("3180"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("やりがたけ"));
    EXPECT_EQ(result(), QStringLiteral("1 個みつかりました"));
    // By reading: 槍ヶ岳 and 鑓ヶ岳 are both やりがたけ.
    search("やりがたけ", true);
    EXPECT_EQ(grid()->rowCount(), 2);
    EXPECT_GE(rowOf("槍ヶ岳"), 0);
    EXPECT_GE(rowOf("鑓ヶ岳"), 0);
    // Part of a reading: found without 完全一致 (鹿島槍ヶ岳 too), not with it.
    search("やりが", false);
    EXPECT_GE(rowOf("鹿島槍ヶ岳"), 0);
    EXPECT_GE(grid()->rowCount(), 3);
    search("やりが", true);
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(result(), QStringLiteral("該当するものはありません"));
    // Islands: the area and the name, no height or reading.
    search("対馬", true);
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(cell(0, 0), QStringLiteral("長崎県"));
    EXPECT_TRUE(cell(0, 2).isEmpty());
    EXPECT_TRUE(cell(0, 3).isEmpty());
}

TEST_F(MountainSearch, ClickShowsTheAreaWithTheNameHighlightedUntilClosed)
{
    selectKanagawa();
    open();
    search("槍ヶ岳", true);
    clickRow(0);
    EXPECT_EQ(w->session.store().selectedAreas, std::vector<int>{15});
    EXPECT_TRUE(w->session.display().mountainNames);
    EXPECT_FALSE(w->session.display().islandNames);
    const Color select = w->session.mountains().selectColor();
    EXPECT_EQ(select, 255u); // SelectColor's start value
    EXPECT_GT(around(yari(), select), 10);
    EXPECT_TRUE(dialogs->shown.empty());
    // 閉じる: the window hides, the name is drawn in MountainColor again.
    child<QPushButton>(window(), "Button2")->click();
    EXPECT_FALSE(window()->isVisible());
    EXPECT_FALSE(w->session.mountains().highlighting());
    EXPECT_EQ(around(yari(), select), 0);
    EXPECT_GT(around(yari(), w->session.display().MountainColor), 10);
}

TEST_F(MountainSearch, IslandHitSwitchesIslandNamesOnAndThePrefectureButtonEndsTheHighlight)
{
    open();
    search("対馬", true);
    clickRow(0);
    EXPECT_EQ(w->session.store().selectedAreas, std::vector<int>{41});
    EXPECT_TRUE(w->session.display().islandNames);
    EXPECT_FALSE(w->session.display().mountainNames);
    EXPECT_TRUE(w->session.mountains().highlighting());
    EXPECT_EQ(w->session.mountains().selectedName(), "対馬");
    child<QPushButton>(w.get(), "Button5")->click(); // 県 指 定
    EXPECT_FALSE(w->session.mountains().highlighting());
}

TEST_F(MountainSearch, OpenedFromTheSettingsWindowWithItsColour)
{
    child<QPushButton>(w.get(), "Button7")->click(); // 表示設定
    child<QPushButton>(child<TSettei>(w.get(), "TSettei"), "Button19")->click();
    ASSERT_TRUE(window()->isVisible());
    window()->setColorChooser([](Color, QWidget*) { return std::optional<Color>(0x123456); });
    child<QPushButton>(window(), "Button3")->click();
    EXPECT_EQ(w->session.mountains().selectColor(), 0x123456u);
    const QImage swatch = child<QLabel>(window(), "Image1")->pixmap().toImage();
    EXPECT_EQ(swatch.pixelColor(2, 2), qcolorOf(0x123456));
}
