/*
 * Drives the dialog that moves city and town name positions on the map and writes the moves into
 * the map file. All state sits in NameEditController: the buttons and the list forward to it.
 * refresh runs on each changed signal and uses the controller's correction step to set which
 * controls work and what the prompt says. open starts a correction session and shows which map
 * file or areas it concerns. Writing and deleting ask for confirmation, and so do starting anew or
 * closing while moves are unsaved.
 */
#include "names/gui/tcorrect.h"

#include "common/gui/controls.h"
#include "common/gui/movelist.h"
#include "common/gui/messagebox.h"
#include "names/nameeditcontroller.h"
#include "view/mapcontext.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

namespace oboro {

namespace {
constexpr const char* kWriteTitle = "地図ファイルの書き換え";
}

TCorrect::TCorrect(NameEditController& edits, MapContext& map, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), edits_(edits), map_(map)
{
    setObjectName(QStringLiteral("TCorrect"));
    setWindowTitle(QStringLiteral("市区町村名位置修正"));

    frame_ = buildMoveListFrame(this, {QStringLiteral("地図ファイル"), "Label2", "Label14", "Label15",
                                       QStringLiteral("市町名選択"), QStringLiteral("市区町村名"), 160});
    Button3 = button(this, "Button3", QStringLiteral("ファイル修正"), QStringLiteral("修正座標値をファイルに書き出す"));
    Button4 = button(this, "Button4", QStringLiteral("キャンセル"), QStringLiteral("位置修正を中断する"));
    Button5 = button(this, "Button5", QStringLiteral("閉じる"));
    Button6 = button(this, "Button6", QStringLiteral("新規編集"), QStringLiteral("修正データを破棄して新規に編集"));
    frame_.list->setSelectionBehavior(QAbstractItemView::SelectRows);
    frame_.list->setSelectionMode(QAbstractItemView::SingleSelection);
    frame_.list->setToolTip(QStringLiteral("右クリックで削除できます"));
    // Right-clicking the list opens popup_, whose single action N1 deletes the current row.
    frame_.list->setContextMenuPolicy(Qt::CustomContextMenu);
    popup_ = new QMenu(this);
    N1 = popup_->addAction(QStringLiteral("この位置修正データを削除する"));
    N1->setObjectName(QStringLiteral("N1"));
    frame_.bottom->addStretch();
    frame_.bottom->addWidget(Button4);
    frame_.bottom->addWidget(Button3);
    frame_.bottom->addWidget(Button6);
    frame_.bottom->addWidget(Button5);

    connect(frame_.pick, &QPushButton::clicked, this, [this] { edits_.pickName(); });
    connect(frame_.place, &QPushButton::clicked, this, [this] { edits_.placeName(); });
    connect(Button3, &QPushButton::clicked, this, &TCorrect::writeFile);
    connect(Button4, &QPushButton::clicked, this, [this] { edits_.cancelCorrection(); });
    // Hiding raises no close event, so closed is emitted here as well as in closeEvent.
    connect(Button5, &QPushButton::clicked, this, [this] {
        if (!confirmClose())
            return;
        hide();
        emit closed();
    });
    connect(Button6, &QPushButton::clicked, this, &TCorrect::newEdit);
    // The requested position is in viewport coordinates, so it is mapped from the viewport to
    // screen coordinates.
    connect(frame_.list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(frame_.list->viewport()->mapToGlobal(at)); });
    connect(N1, &QAction::triggered, this, &TCorrect::removeRow);
    connect(&edits_, &NameEditController::changed, this, &TCorrect::refresh);
    // Runs once so the button states match the controller before the first show.
    refresh();
}

void TCorrect::open()
{
    if (!edits_.startCorrections())
        return;
    const std::vector<int>& areas = map_.store().selectedAreas;
    // A writable session names the map file of the first selected area. Otherwise up to four area
    // names are listed, with ほか added when there are more; six areas, for example, show four names
    // and ほか.
    if (edits_.correctionsWritable()) {
        frame_.file->setText(QString::fromStdString(NameEditController::mapFileOf(areas.front())));
        frame_.area->setText(QString::fromUtf8(areaInfo(areas.front()).name));
    } else {
        frame_.file->setText(QStringLiteral("変更データを保存することはできません"));
        QString names;
        for (size_t i = 0; i < areas.size() && i < 4; ++i)
            names += QString::fromUtf8(areaInfo(areas[i]).name) + QLatin1Char(' ');
        if (areas.size() > 4)
            names += QStringLiteral("ほか");
        frame_.area->setText(names);
    }
    refresh();
    show();
}

void TCorrect::refresh()
{
    // The step decides the controls: pick only when Idle, place only when Picked, cancel whenever
    // a correction is under way, and writing only when Idle with a writable file and unsaved
    // moves.
    const CorrectionStep step = edits_.correctionStep();
    const bool idle = step == CorrectionStep::Idle;
    frame_.pick->setEnabled(idle);
    frame_.place->setEnabled(step == CorrectionStep::Picked);
    Button3->setEnabled(idle && edits_.correctionsWritable() && edits_.unsavedMoves());
    Button4->setEnabled(!idle);
    frame_.backArrow->setVisible(idle);
    frame_.onArrow->setVisible(step == CorrectionStep::Picked);
    switch (step) {
    case CorrectionStep::Idle: frame_.prompt->setText(QStringLiteral("クリック")); break;
    case CorrectionStep::Picking: frame_.prompt->setText(QStringLiteral("市町村名クリック")); break;
    case CorrectionStep::Picked: frame_.prompt->setText(QStringLiteral("　　　　　　クリック")); break;
    case CorrectionStep::Placing: frame_.prompt->setText(QStringLiteral("表示位置クリック")); break;
    }
    frame_.count->setText(QString::number(edits_.correctionCount()));

    const std::vector<NameCorrection>& rows = edits_.corrections();
    frame_.list->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const NameCorrection& c = rows[static_cast<size_t>(r)];
        showMoveRow(frame_.list, r, c.x, c.y, c.name, c.to);
    }
    // While Picked, the controller's current row is selected in column 2 when it lies within the
    // list.
    if (edits_.currentRow() >= 0 && edits_.currentRow() < frame_.list->rowCount() && step == CorrectionStep::Picked)
        frame_.list->setCurrentCell(edits_.currentRow(), 2);
    // Deleting is offered only when Idle and the list has at least one row.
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
    // An enabled write button stands for unsaved moves, so the question is asked only then. open
    // then starts a fresh session.
    if (Button3->isEnabled() &&
        !showMessage(this,
                     "市町村名の表示位置を修正しましたが，地図ファイルに保存していません．新規に編集を開始しますか？　　　",
                     "市町村名表示位置編集", MessageIcon::Question))
        return;
    open();
}

void TCorrect::removeRow()
{
    // The current row is checked against the controller's list, and the name is copied before the
    // question is shown.
    const int row = frame_.list->currentRow();
    if (row < 0 || row >= static_cast<int>(edits_.corrections().size()))
        return;
    const std::string name = edits_.corrections()[static_cast<size_t>(row)].name;
    if (!showMessage(this, name + " の位置修正データを削除しますか？　　　", "位置修正データ削除", MessageIcon::Question))
        return;
    edits_.removeCorrection(row);
}

bool TCorrect::confirmClose()
{
    // The same enabled-button test decides whether to ask. closeCorrections ends the session only
    // once the close is agreed.
    if (Button3->isEnabled() &&
        !showMessage(this,
                     "市町村名の表示位置を修正しましたが，地図ファイルに保存していません．閉じてもよろしいですか？　　　",
                     kWriteTitle, MessageIcon::Question))
        return false;
    edits_.closeCorrections();
    return true;
}

// closed is emitted only when the close is accepted.
void TCorrect::closeEvent(QCloseEvent* e)
{
    if (!confirmClose()) {
        e->ignore();
        return;
    }
    e->accept();
    emit closed();
}

} // namespace oboro
