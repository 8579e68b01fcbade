#include "names/gui/tcorrect.h"

#include "common/gui/controls.h"
#include "common/gui/messagebox.h"
#include "names/nameeditcontroller.h"
#include "view/mapcontext.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace oboro {

namespace {
constexpr const char* kWriteTitle = "地図ファイルの書き換え";
}

TCorrect::TCorrect(NameEditController& edits, MapContext& map, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), edits_(edits), map_(map)
{
    setObjectName(QStringLiteral("TCorrect"));
    setWindowTitle(QStringLiteral("市区町村名位置修正"));

    Label2 = label(this, "Label2", {});
    Label4 = label(this, "Label4", {});
    Label13 = label(this, "Label13", QStringLiteral("0"));
    Label14 = label(this, "Label14", QStringLiteral("←"));
    Label15 = label(this, "Label15", QStringLiteral("→"));
    Label16 = label(this, "Label16", QStringLiteral("クリック"));
    Button1 = button(this, "Button1", QStringLiteral("市町名選択"));
    Button2 = button(this, "Button2", QStringLiteral("新座標指定"));
    Button3 = button(this, "Button3", QStringLiteral("ファイル修正"), QStringLiteral("修正座標値をファイルに書き出す"));
    Button4 = button(this, "Button4", QStringLiteral("キャンセル"), QStringLiteral("位置修正を中断する"));
    Button5 = button(this, "Button5", QStringLiteral("閉じる"));
    Button6 = button(this, "Button6", QStringLiteral("新規編集"), QStringLiteral("修正データを破棄して新規に編集"));
    StringGrid1 = named(new QTableWidget(0, 5, this), "StringGrid1");
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("市区町村名"),
                                            QStringLiteral("新 x"), QStringLiteral("新 y")});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setToolTip(QStringLiteral("右クリックで削除できます"));
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    StringGrid1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    StringGrid1->setMinimumSize(360, 160);
    popup_ = new QMenu(this);
    N1 = popup_->addAction(QStringLiteral("この位置修正データを削除する"));
    N1->setObjectName(QStringLiteral("N1"));

    auto* top = new QVBoxLayout(this);
    auto* file = new QGridLayout;
    file->addWidget(new QLabel(QStringLiteral("地図ファイル"), this), 0, 0);
    file->addWidget(Label2, 0, 1);
    file->addWidget(new QLabel(QStringLiteral("地域"), this), 1, 0);
    file->addWidget(Label4, 1, 1);
    top->addLayout(file);
    auto* steps = new QHBoxLayout;
    steps->addWidget(Button1);
    steps->addWidget(Label14);
    steps->addWidget(Label16);
    steps->addWidget(Label15);
    steps->addWidget(Button2);
    top->addLayout(steps);
    top->addWidget(StringGrid1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("修正数"), this));
    bottom->addWidget(Label13);
    bottom->addStretch();
    bottom->addWidget(Button4);
    bottom->addWidget(Button3);
    bottom->addWidget(Button6);
    bottom->addWidget(Button5);
    top->addLayout(bottom);

    connect(Button1, &QPushButton::clicked, this, [this] { edits_.pickName(); });
    connect(Button2, &QPushButton::clicked, this, [this] { edits_.placeName(); });
    connect(Button3, &QPushButton::clicked, this, &TCorrect::writeFile);
    connect(Button4, &QPushButton::clicked, this, [this] { edits_.cancelCorrection(); });
    connect(Button5, &QPushButton::clicked, this, [this] {
        if (confirmClose())
            hide();
    });
    connect(Button6, &QPushButton::clicked, this, &TCorrect::newEdit);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(StringGrid1->viewport()->mapToGlobal(at)); });
    connect(N1, &QAction::triggered, this, &TCorrect::removeRow);
    connect(&edits_, &NameEditController::changed, this, &TCorrect::refresh);
    refresh();
}

void TCorrect::open()
{
    if (!edits_.startCorrections())
        return;
    const std::vector<int>& areas = map_.store().selectedAreas;
    if (edits_.correctionsWritable()) {
        Label2->setText(QString::fromStdString(NameEditController::mapFileOf(areas.front())));
        Label4->setText(QString::fromUtf8(areaInfo(areas.front()).name));
    } else {
        Label2->setText(QStringLiteral("変更データを保存することはできません"));
        QString names;
        for (size_t i = 0; i < areas.size() && i < 4; ++i)
            names += QString::fromUtf8(areaInfo(areas[i]).name) + QLatin1Char(' ');
        if (areas.size() > 4)
            names += QStringLiteral("ほか");
        Label4->setText(names);
    }
    refresh();
    show();
}

void TCorrect::refresh()
{
    const CorrectionStep step = edits_.correctionStep();
    const bool idle = step == CorrectionStep::Idle;
    Button1->setEnabled(idle);
    Button2->setEnabled(step == CorrectionStep::Picked);
    Button3->setEnabled(idle && edits_.correctionsWritable() && edits_.unsavedMoves());
    Button4->setEnabled(!idle);
    Label14->setVisible(idle);
    Label15->setVisible(step == CorrectionStep::Picked);
    switch (step) {
    case CorrectionStep::Idle: Label16->setText(QStringLiteral("クリック")); break;
    case CorrectionStep::Picking: Label16->setText(QStringLiteral("市町村名クリック")); break;
    case CorrectionStep::Picked: Label16->setText(QStringLiteral("　　　　　　クリック")); break;
    case CorrectionStep::Placing: Label16->setText(QStringLiteral("表示位置クリック")); break;
    }
    Label13->setText(QString::number(edits_.correctionCount()));

    const std::vector<NameCorrection>& rows = edits_.corrections();
    StringGrid1->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const NameCorrection& c = rows[static_cast<size_t>(r)];
        const QString cells[5] = {QString::number(c.x), QString::number(c.y), QString::fromStdString(c.name),
                                  c.to ? QString::number(c.to->x()) : QString(),
                                  c.to ? QString::number(c.to->y()) : QString()};
        for (int col = 0; col < 5; ++col) {
            QTableWidgetItem* item = StringGrid1->item(r, col);
            if (!item)
                StringGrid1->setItem(r, col, item = new QTableWidgetItem);
            item->setText(cells[col]);
        }
    }
    if (edits_.currentRow() >= 0 && edits_.currentRow() < StringGrid1->rowCount() && step == CorrectionStep::Picked)
        StringGrid1->setCurrentCell(edits_.currentRow(), 2);
    N1->setEnabled(idle && !rows.empty());
}

void TCorrect::writeFile()
{
    if (!showMessage(this, "修正した市町村の位置を地図ファイルに書き出しますか？　　　", kWriteTitle,
                     MessageIcon::Question))
        return;
    edits_.writeCorrections();
}

void TCorrect::newEdit()
{
    if (Button3->isEnabled() &&
        !showMessage(this,
                     "市町村名の表示位置を修正しましたが，地図ファイルに保存していません．新規に編集を開始しますか？　　　",
                     "市町村名表示位置編集", MessageIcon::Question))
        return;
    open();
}

void TCorrect::removeRow()
{
    const int row = StringGrid1->currentRow();
    if (row < 0 || row >= static_cast<int>(edits_.corrections().size()))
        return;
    const std::string name = edits_.corrections()[static_cast<size_t>(row)].name;
    if (!showMessage(this, name + " の位置修正データを削除しますか？　　　", "位置修正データ削除", MessageIcon::Question))
        return;
    edits_.removeCorrection(row);
}

bool TCorrect::confirmClose()
{
    if (Button3->isEnabled() &&
        !showMessage(this,
                     "市町村名の表示位置を修正しましたが，地図ファイルに保存していません．閉じてもよろしいですか？　　　",
                     kWriteTitle, MessageIcon::Question))
        return false;
    edits_.closeCorrections();
    return true;
}

void TCorrect::closeEvent(QCloseEvent* e)
{
    if (confirmClose())
        e->accept();
    else
        e->ignore();
}

} // namespace oboro
