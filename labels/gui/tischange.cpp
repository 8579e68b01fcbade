#include "labels/gui/tischange.h"

#include "common/gui/controls.h"
#include "labels/islandeditcontroller.h"
#include "view/mapcontext.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace oboro {

TIsChange::TIsChange(IslandEditController& edits, MapContext& map, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), edits_(edits), map_(map)
{
    setObjectName(QStringLiteral("TIsChange"));
    setWindowTitle(QStringLiteral("　島名表示位置編集"));
    Label1 = label(this, "Label1", {});
    Label4 = label(this, "Label4", {});
    Label13 = label(this, "Label13", QStringLiteral("0"));
    Label14 = label(this, "Label14", QStringLiteral("→"));
    Label15 = label(this, "Label15", QStringLiteral("←"));
    Label16 = label(this, "Label16", QStringLiteral("クリック"));
    Label17 = label(this, "Label17", QStringLiteral("島名表示位置の変更は保存されます"));
    Button1 = button(this, "Button1", QStringLiteral("島名選択"));
    Button2 = button(this, "Button2", QStringLiteral("新座標指定"));
    Button3 = button(this, "Button3", QStringLiteral("キャンセル"));
    Button5 = button(this, "Button5", QStringLiteral("閉じる"));
    StringGrid1 = named(new QTableWidget(0, 5, this), "StringGrid1");
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("島名"),
                                            QStringLiteral("新 x"), QStringLiteral("新 y")});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    StringGrid1->setMinimumSize(360, 140);

    auto* top = new QVBoxLayout(this);
    auto* file = new QGridLayout;
    file->addWidget(new QLabel(QStringLiteral("島名ファイル"), this), 0, 0);
    file->addWidget(Label1, 0, 1);
    file->addWidget(new QLabel(QStringLiteral("地域"), this), 1, 0);
    file->addWidget(Label4, 1, 1);
    top->addLayout(file);
    auto* steps = new QHBoxLayout;
    steps->addWidget(Button1);
    steps->addWidget(Label15);
    steps->addWidget(Label16);
    steps->addWidget(Label14);
    steps->addWidget(Button2);
    top->addLayout(steps);
    top->addWidget(StringGrid1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("修正数"), this));
    bottom->addWidget(Label13);
    bottom->addWidget(Label17);
    bottom->addStretch();
    bottom->addWidget(Button3);
    bottom->addWidget(Button5);
    top->addLayout(bottom);

    connect(Button1, &QPushButton::clicked, this, [this] { edits_.pickIsland(); });
    connect(Button2, &QPushButton::clicked, this, [this] { edits_.placeIsland(); });
    connect(Button3, &QPushButton::clicked, this, [this] { edits_.cancel(); });
    connect(Button5, &QPushButton::clicked, this, &QWidget::close);
    connect(&edits_, &IslandEditController::changed, this, &TIsChange::refresh);
    refresh();
}

void TIsChange::open()
{
    if (!edits_.open())
        return;
    const std::vector<int>& areas = map_.store().selectedAreas;
    Label1->setText(QString::fromStdString(edits_.path()));
    Label4->setText(areas.empty() ? QString() : QString::fromUtf8(areaInfo(areas.front()).name));
    refresh();
    show();
}

void TIsChange::refresh()
{
    const IslandStep step = edits_.step();
    Button1->setEnabled(step == IslandStep::Idle);
    Button2->setEnabled(step == IslandStep::Picked);
    Label15->setVisible(step == IslandStep::Idle);
    Label14->setVisible(step == IslandStep::Picked);
    Label16->setText(step == IslandStep::Picking   ? QStringLiteral("島名をクリック")
                     : step == IslandStep::Placing ? QStringLiteral("表示位置をクリック")
                                                   : QStringLiteral("クリック"));
    Label13->setText(QString::number(edits_.moveCount()));
    const std::vector<IslandMove>& rows = edits_.moves();
    StringGrid1->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const IslandMove& m = rows[static_cast<size_t>(r)];
        const QString cells[5] = {QString::number(m.x), QString::number(m.y), QString::fromStdString(m.name),
                                  m.to ? QString::number(m.to->x()) : QString(),
                                  m.to ? QString::number(m.to->y()) : QString()};
        for (int c = 0; c < 5; ++c) {
            QTableWidgetItem* item = StringGrid1->item(r, c);
            if (!item)
                StringGrid1->setItem(r, c, item = new QTableWidgetItem);
            item->setText(cells[c]);
        }
    }
}

void TIsChange::closeEvent(QCloseEvent* e)
{
    edits_.close();
    emit closed();
    e->accept();
}

} // namespace oboro
