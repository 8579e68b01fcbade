/*
 * Builds the tool window that lists the controller's in-view labels in a six-column grid and keeps
 * it in step with the controller. The grid's model reads labels_.inView() and hands each typed
 * cell to editInView with its row and column. The buttons and a row double-click call the
 * controller's in-view sort, rebuild, toggle-all and per-row toggle. Each of these comes back
 * through the controller's changed signal to refresh, so what the window shows is always redrawn
 * from the controller's state.
 */
#include "labels/gui/tinlabel.h"

#include "common/gui/controls.h"

#include "labels/gui/labelgridmodel.h"
#include "labels/labelcontroller.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace oboro {

TInLabel::TInLabel(LabelController& labels, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), labels_(labels)
{
    setObjectName(QStringLiteral("TInLabel"));
    setWindowTitle(QStringLiteral("表示範囲内ラベルリスト"));
    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // Typed text is not stored here: the lambda passes the row, the column and the raw text to
    // editInView and returns the controller's result to the model.
    model_ = new LabelGridModel(
        labels_.inView(), 6,
        {LabelColumn::Mark, LabelColumn::X, LabelColumn::Y, LabelColumn::Text, LabelColumn::Size, LabelColumn::Shown},
        [this](int row, LabelColumn column, const std::string& typed) {
            return labels_.editInView(row, column, typed);
        },
        this);
    model_->setHeadings({QStringLiteral("ﾏｰｸ"), QStringLiteral("経度座標"), QStringLiteral("緯度座標"),
                         QStringLiteral("ラ　　ベ　　ル"), QStringLiteral("ｻｲｽﾞ"), QStringLiteral("表示")});
    StringGrid1->setModel(model_);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double-click is left out of the edit triggers, so it stays free for the show/hide toggle
    // connected below. Editing starts from a key press or from a click on a cell that is already
    // selected.
    StringGrid1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::SelectedClicked);
    StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    StringGrid1->setMinimumSize(440, 320);
    // Pixel widths, one per heading. The array and the loop both assume six columns, matching the
    // six headings set above.
    const int widths[6] = {30, 60, 60, 170, 36, 32};
    for (int i = 0; i < 6; ++i)
        StringGrid1->setColumnWidth(i, widths[i]);
    LblCount = new QLabel(QStringLiteral("0"), this);
    LblCount->setObjectName(QStringLiteral("LblCount"));
    BtnClose = button(this, "BtnClose", QStringLiteral("閉じる"));
    BtnSort = button(this, "BtnSort", QStringLiteral("コード順"), QStringLiteral("並べかえ"));
    BtnApply = button(this, "BtnApply", QStringLiteral("表　示"), QStringLiteral("設定された状態で表示"));
    BtnHideAll = button(this, "BtnHideAll", QStringLiteral("非表示設定"), QStringLiteral("全ラベルの非表示設定"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("ﾗﾍﾞﾙ数"), this));
    buttons->addWidget(LblCount);
    buttons->addStretch(1);
    for (QPushButton* b : {BtnSort, BtnApply, BtnHideAll, BtnClose})
        buttons->addWidget(b);
    auto* notes = new QHBoxLayout;
    notes->addWidget(new QLabel(QStringLiteral("ﾗﾍﾞﾙ選択→ﾀﾞﾌﾞﾙｸﾘｯｸ→表示/非表示"), this));
    notes->addStretch(1);
    notes->addWidget(new QLabel(QStringLiteral("ラベル変更可"), this));
    auto* top = new QVBoxLayout(this);
    top->addWidget(StringGrid1, 1);
    top->addLayout(notes);
    top->addLayout(buttons);

    // Closing only hides the dialog, so the object and its connection to the controller stay alive
    // for the next showing.
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::hide);
    connect(BtnSort, &QPushButton::clicked, this, [this] { labels_.sortInView(); });
    connect(BtnApply, &QPushButton::clicked, this, [this] { labels_.rebuildFromInView(); });
    connect(BtnHideAll, &QPushButton::clicked, this, [this] { labels_.toggleAllInView(); });
    connect(StringGrid1, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { labels_.toggleInView(index.row()); });
    // Every controller change comes back here, including the changes this window's own buttons
    // cause. The direct call after it fills the grid before the window is first shown.
    connect(&labels_, &LabelController::changed, this, &TInLabel::refresh);
    refresh();
}

void TInLabel::refresh()
{
    // reset makes the view re-read its rows and count from the in-view list, which the controller
    // may have resized or reordered.
    model_->reset();
    LblCount->setText(QString::number(labels_.inView().size()));
    // inViewHideNext chooses BtnHideAll's next action. True labels it 非表示設定 (hide all), false
    // labels it 表示設定 (show all), each with a matching tooltip.
    const bool hideNext = labels_.inViewHideNext();
    BtnHideAll->setText(hideNext ? QStringLiteral("非表示設定") : QStringLiteral("表示設定"));
    BtnHideAll->setToolTip(hideNext ? QStringLiteral("全ラベルを非表示に設定") : QStringLiteral("全ラベルを表示に設定"));
}

} // namespace oboro
