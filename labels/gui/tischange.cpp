/*
 * Shows the island name editor as a floating dialog over an IslandEditController, which holds the
 * pick-and-place step and the list of moves made. The pick, place and cancel buttons only call the
 * controller. Each controller change returns through its changed signal to refresh, which decides
 * which buttons and arrows are live and refills the move grid. open needs the controller to open
 * first, before the file path and area name are filled in and the window shown. Closing shuts the
 * controller and then emits closed.
 */
#include "labels/gui/tischange.h"

#include "common/gui/controls.h"
#include "common/gui/movelist.h"
#include "labels/islandeditcontroller.h"
#include "view/mapcontext.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace oboro {

TIsChange::TIsChange(IslandEditController& edits, MapContext& map, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), edits_(edits), map_(map)
{
    setObjectName(QStringLiteral("TIsChange"));
    setWindowTitle(QStringLiteral("　島名表示位置編集"));
    frame_ = buildMoveListFrame(
        this, {QStringLiteral("島名ファイル"), "Label1", "Label15", "Label14", QStringLiteral("島名選択"), QStringLiteral("島名"), 140});
    Label17 = label(this, "Label17", QStringLiteral("島名表示位置の変更は保存されます"));
    Button3 = button(this, "Button3", QStringLiteral("キャンセル"));
    Button5 = button(this, "Button5", QStringLiteral("閉じる"));
    frame_.bottom->addWidget(Label17);
    frame_.bottom->addStretch();
    frame_.bottom->addWidget(Button3);
    frame_.bottom->addWidget(Button5);

    connect(frame_.pick, &QPushButton::clicked, this, [this] { edits_.pickIsland(); });
    connect(frame_.place, &QPushButton::clicked, this, [this] { edits_.placeIsland(); });
    connect(Button3, &QPushButton::clicked, this, [this] { edits_.cancel(); });
    connect(Button5, &QPushButton::clicked, this, &QWidget::close);
    connect(&edits_, &IslandEditController::changed, this, &TIsChange::refresh);
    refresh();
}

void TIsChange::open()
{
    // When the controller refuses to open, nothing is filled in and the window is not shown.
    if (!edits_.open())
        return;
    const std::vector<int>& areas = map_.store().selectedAreas;
    frame_.file->setText(QString::fromStdString(edits_.path()));
    // Only the first selected area is named; with no selection the area text is left empty.
    frame_.area->setText(areas.empty() ? QString() : QString::fromUtf8(areaInfo(areas.front()).name));
    refresh();
    show();
}

void TIsChange::refresh()
{
    const IslandStep step = edits_.step();
    // Pick is only possible from Idle and place only after an island is Picked. The two arrows
    // point at whichever of the two is next.
    frame_.pick->setEnabled(step == IslandStep::Idle);
    frame_.place->setEnabled(step == IslandStep::Picked);
    frame_.backArrow->setVisible(step == IslandStep::Idle);
    frame_.onArrow->setVisible(step == IslandStep::Picked);
    frame_.prompt->setText(step == IslandStep::Picking   ? QStringLiteral("島名をクリック")
                     : step == IslandStep::Placing ? QStringLiteral("表示位置をクリック")
                                                   : QStringLiteral("クリック"));
    frame_.count->setText(QString::number(edits_.moveCount()));
    const std::vector<IslandMove>& rows = edits_.moves();
    // The grid is sized to the move list first, so showMoveRow writes into rows that already
    // exist.
    frame_.list->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const IslandMove& m = rows[static_cast<size_t>(r)];
        showMoveRow(frame_.list, r, m.x, m.y, m.name, m.to);
    }
}

void TIsChange::closeEvent(QCloseEvent* e)
{
    // The controller is shut before closed() is emitted, so receivers of closed run after the
    // editing state has been closed.
    edits_.close();
    emit closed();
    e->accept();
}

} // namespace oboro
