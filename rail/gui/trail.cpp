/*
 * Shows read-only rail load information: eleven labels with counters and last file names, and a
 * table listing each rail line with whether it is drawn now. Everything is read from the const
 * RailController. After construction, the contents change only when refresh is called.
 */
#include "rail/gui/trail.h"

#include "common/gui/controls.h"
#include "rail/railcontroller.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QTableWidget>

namespace oboro {

TRail::TRail(const RailController& rail, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), rail_(rail)
{
    setObjectName(QStringLiteral("TRail"));
    setWindowTitle(QStringLiteral("鉄道路線情報"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Each pair holds the address of a label field and its object name, so the loop creates each
    // label into its field and stacks it one grid row lower. The table goes in the row after the
    // last label.
    for (auto [w, name] : {std::pair{&Label1, "Label1"}, std::pair{&Label2, "Label2"}, std::pair{&Label3, "Label3"},
                           std::pair{&Label4, "Label4"}, std::pair{&Label5, "Label5"}, std::pair{&Label6, "Label6"},
                           std::pair{&Label7, "Label7"}, std::pair{&Label8, "Label8"},
                           std::pair{&Label9, "Label9"}, std::pair{&Label11, "Label11"}, std::pair{&Label12, "Label12"}}) {
        *w = label(this, name, QString());
        grid->addWidget(*w, row++, 0);
    }
    StringGrid1 = named(new QTableWidget(0, 3, this), "StringGrid1");
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("番号"), QStringLiteral("鉄道路線"), QStringLiteral("描画")});
    StringGrid1->verticalHeader()->hide();
    // With no edit triggers, the table cannot be edited.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setMinimumSize(320, 260);
    grid->addWidget(StringGrid1, row, 0);
    refresh();
}

void TRail::refresh()
{
    const RailInfo& info = rail_.info();
    const auto& lines = rail_.lines();
    // Whether only the main stations are loaded decides the wording of the file and label counts.
    const bool main = rail_.mainStationsLoaded();
    Label1->setText(QStringLiteral("%1 鉄道路線").arg(lines.size()));
    Label2->setText(QStringLiteral("%1 %2").arg(info.stationFiles).arg(main ? QStringLiteral("主要駅名ファイル")
                                                                            : QStringLiteral("駅名ファイル")));
    Label3->setText(QStringLiteral("%1 %2").arg(info.stationLabels).arg(main ? QStringLiteral("主要駅名")
                                                                             : QStringLiteral("駅名")));
    Label4->setText(QString::fromStdString(info.lastStationFile));
    Label5->setText(QString::fromStdString(info.lastLineFile));
    // The label table's rows, and the last label the drawing writes.
    Label6->setText(QStringLiteral("行数　%1").arg(rail_.labelRows()));
    const DrawnLabel drawn = rail_.lastLabelDrawn();
    // A negative row means no label is reported as drawn, and the line stays empty.
    Label7->setText(drawn.row < 0 ? QString()
                                  : QStringLiteral("駅名　%1　最終　%2").arg(drawn.row).arg(QString::fromStdString(drawn.text)));
    Label9->setText(QString::fromStdString(info.lastVisibilityAction));
    // Counts every attribute row, rail lines and shown map line files together.
    Label11->setText(QString::number(rail_.attributes().rows().size()));
    Label12->setText(QStringLiteral("RailRoadSet routine %1").arg(info.loads));
    StringGrid1->setRowCount(static_cast<int>(lines.size()));
    // last ends as the highest drawn row index, or -1 when no line is drawn, which leaves Label8
    // empty.
    int last = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const bool drawn = rail_.drawsRow(i);
        if (drawn)
            last = i;
        StringGrid1->setItem(i, 0, new QTableWidgetItem(QString::number(i)));
        StringGrid1->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(lines[static_cast<size_t>(i)].name)));
        StringGrid1->setItem(i, 2, new QTableWidgetItem(drawn ? QStringLiteral("描く") : QStringLiteral("描かない")));
    }
    Label8->setText(last < 0 ? QString()
                             : QStringLiteral("%1番 %2").arg(last).arg(QString::fromStdString(lines[static_cast<size_t>(last)].name)));
}

} // namespace oboro
