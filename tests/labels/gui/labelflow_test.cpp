// The label window through the main window on the bundled map of Kanagawa: a label
// placed by longitude and latitude shows on the map and in the saved 1800-pixel
// picture; the grid, the right-button operations and the labels-in-view list.
#include "app/gui/topen.h"
#include "common/gui/messagebox.h"
#include "common/log.h"
#include "common/paths.h"
#include "labels/gui/tinlabel.h"
#include "labels/gui/tletter.h"
#include "settings/gui/tken.h"
#include "support/dialogs.h"
#include "support/mainwindowflow.h"
#include "support/testsupport.h"
#include "support/widgets.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oboro {
namespace {

using test::QuietDialogs;

long count(const QImage& img, Color c, const QRect& within)
{
    const QRect r = within.intersected(img.rect());
    long n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += fromPixel(img.pixel(x, y)) == c;
    return n;
}

class LabelFlow : public test::MainWindowFlow {
protected:
    void SetUp() override
    {
        openKanagawa();
        if (HasFatalFailure())
            return;
        letter = w->labelWindow();
    }
    TLetter* letter = nullptr;
};

TEST_F(LabelFlow, LabelPlacedByDegreesIsOnTheMapAndInTheSavedPicture)
{
    EXPECT_TRUE(test::child<QPushButton>(w, "BtnLetter")->isEnabled());
    EXPECT_TRUE(test::child<QCheckBox>(w, "CBLabel")->isEnabled());
    test::child<QPushButton>(w, "BtnLetter")->click();
    EXPECT_TRUE(letter->isVisible());
    EXPECT_TRUE(test::child<QPushButton>(letter, "BtnClear")->isEnabled());
    const QImage before = w->session.picture().image().copy();

    test::child<QRadioButton>(letter, "RBDegrees")->click();
    QLineEdit* lon = test::child<QLineEdit>(letter, "EdLon");
    QLineEdit* lat = test::child<QLineEdit>(letter, "EdLat");
    lon->setText(QStringLiteral("139.2000"));
    lat->setText(QStringLiteral("35.2600"));
    emit lon->textEdited(lon->text());
    emit lat->textEdited(lat->text());
    test::child<QPushButton>(letter, "BtnPlace")->click();
    ASSERT_EQ(w->session.labels().table().count(), 1);
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_TRUE(test::child<QCheckBox>(w, "CBLabel")->isChecked());
    EXPECT_TRUE(test::child<QCheckBox>(letter, "CBShow")->isChecked());
    EXPECT_EQ(test::child<QLabel>(letter, "LblCount")->text(), QStringLiteral("1"));
    EXPECT_EQ(test::child<QLabel>(letter, "LblStatus")->text(), QStringLiteral("ラベルを記入"));
    QAbstractItemModel* m = test::child<QTableView>(letter, "StringGrid1")->model();
    EXPECT_EQ(m->data(m->index(0, 3)).toString(), QStringLiteral("ラベル記入"));

    // On the shown picture: the mark centred on the point, the text after it, navy.
    const LabelRow& r = w->session.labels().table().row(0);
    const QPoint p = MapToPixel(w->session.view(), r.x, r.y);
    const QRect around(p.x() - 6, p.y() - 6, 90, 20);
    EXPECT_EQ(count(before, kDefaultLabelColor, around), 0);
    const QPixmap shown = test::child<QLabel>(w, "MapImage")->grab();
    EXPECT_GT(count(shown.toImage(), kDefaultLabelColor, around), 20);

    // In the saved 1800-pixel picture, three times as far from the corner.
    test::child<QRadioButton>(w, "RBSize1800")->click();
    ASSERT_EQ(w->session.view().imageSide, 1800);
    const QImage saved = w->session.drawPicture(1800);
    const QPoint q = MapToPixel(w->session.view(), r.x, r.y);
    EXPECT_NEAR(q.x(), 3 * p.x(), 4);
    EXPECT_GT(count(saved, kDefaultLabelColor, QRect(q.x() - 6, q.y() - 6, 90, 20)), 20);

    // The label's text typed into the grid is drawn at the next drawing.
    EXPECT_TRUE(m->setData(m->index(0, 3), QStringLiteral("平塚"), Qt::EditRole));
    EXPECT_FALSE(m->setData(m->index(0, 1), QStringLiteral("東"), Qt::EditRole));
    EXPECT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(w->session.labels().table().row(0).text, "平塚");
}

TEST_F(LabelFlow, RowOperationsAndTheLabelsInViewList)
{
    QTemporaryDir dir;
    const std::string path = test::writeSjisFile(dir.path(), "k.lbl",
                                                 "○,176000,170000,乙,8,255\n○,175000,169000,甲,8,65280\n"
                                                 "○,10,10,外,8,16711680\n");
    letter->chooseFilesToRead = [&] { return QStringList{QString::fromStdString(path)}; };
    test::child<QPushButton>(letter, "BtnRead")->click();
    ASSERT_EQ(w->session.labels().table().count(), 3);
    EXPECT_FALSE(test::child<QCheckBox>(letter, "CBMark")->isChecked());
    EXPECT_EQ(test::child<QTableWidget>(letter, "StringGrid2")->rowCount(), 1);

    test::child<QPushButton>(letter, "BtnTextSort")->click();
    // Shift-JIS order: 乙 (89 B3), 外 (8A 4F), 甲 (8D 62); each keeps its colour.
    EXPECT_EQ(w->session.labels().table().row(0).text, "乙");
    EXPECT_EQ(w->session.labels().table().row(0).color, 255u);
    EXPECT_EQ(w->session.labels().table().row(2).text, "甲");
    EXPECT_EQ(w->session.labels().table().row(2).color, 65280u);

    // Delete 外 after the question.
    letter->selectRow(1);
    test::child<QAction>(letter, "NDelete")->trigger();
    EXPECT_EQ(dialogs->asked.back().text, "ラベル '外' を削除しますか？");
    ASSERT_EQ(w->session.labels().table().count(), 2);

    // Move 甲 with the next click on the map.
    letter->selectRow(1);
    test::child<QAction>(letter, "NMove")->trigger();
    w->mapPress(300, 320, Qt::LeftButton);
    w->mapRelease(300, 320);
    const LabelRow& moved = w->session.labels().table().row(1);
    EXPECT_EQ(MapToPixel(w->session.view(), moved.x, moved.y), QPoint(300, 320));
    EXPECT_GT(count(w->session.picture().image(), 65280, QRect(298, 318, 40, 16)), 5);

    // Labels in view: both; 非表示設定 hides both in the table.
    test::child<QPushButton>(letter, "BtnInView")->click();
    TInLabel* list = w->labelsInViewWindow();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(test::child<QLabel>(list, "LblCount")->text(), QStringLiteral("2"));
    test::child<QPushButton>(list, "BtnHideAll")->click();
    EXPECT_EQ(test::child<QPushButton>(list, "BtnHideAll")->text(), QStringLiteral("表示設定"));
    EXPECT_FALSE(w->session.labels().table().row(0).shown);
    EXPECT_EQ(count(w->session.picture().image(), 65280, QRect(298, 318, 40, 16)), 0);

    // The main window's ラベル hides and shows all labels.
    test::child<QPushButton>(list, "BtnHideAll")->click();
    test::child<QCheckBox>(w, "CBLabel")->click();
    EXPECT_FALSE(w->session.switches().labels);
    EXPECT_FALSE(test::child<QCheckBox>(letter, "CBShow")->isChecked());
    EXPECT_EQ(count(w->session.picture().image(), 65280, QRect(298, 318, 40, 16)), 0);
    test::child<QCheckBox>(w, "CBLabel")->click();
    EXPECT_GT(count(w->session.picture().image(), 65280, QRect(298, 318, 40, 16)), 5);

    // Saved, then the table cleared.
    const QString saved = dir.filePath("out.lbl");
    letter->chooseFileToSave = [&] { return std::optional<QString>(saved); };
    EXPECT_TRUE(test::child<QPushButton>(letter, "BtnSave")->isEnabled());
    test::child<QPushButton>(letter, "BtnSave")->click();
    EXPECT_EQ(test::readFileBytes(saved.toStdString()).size() > 0, true);
    test::child<QPushButton>(letter, "BtnClear")->click();
    EXPECT_EQ(w->session.labels().table().count(), 0);
    EXPECT_EQ(test::child<QLabel>(letter, "LblCount")->text(), QStringLiteral("0"));
}

} // namespace
} // namespace oboro
