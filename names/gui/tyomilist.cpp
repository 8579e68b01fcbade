/*
 * Shows the controller's name list in a five-column table and lets the user edit the readings
 * column in place. The order and filter controls change the list options in the controller and
 * then rebuild the table with fillGrid. refresh only mirrors the options and the save state into
 * the controls, and it runs on each changed signal. The filling_ flag stops the cell signals that
 * a rebuild fires from reaching rowClicked and cellEdited. The office signals only report a row or
 * a request and are handled elsewhere.
 */
#include "names/gui/tyomilist.h"

#include "common/gui/controls.h"

#include "common/paths.h"
#include "names/readingscontroller.h"
#include "view/mapcontext.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace oboro {

TYomiList::TYomiList(ReadingsController& readings, MapContext& map, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), readings_(readings), map_(map)
{
    setObjectName(QStringLiteral("TYomiList"));
    setWindowTitle(QStringLiteral(" 読みがな編集"));
    // The default asker opens a save dialog in the obrfile folder under the program's path. It
    // returns an empty string on cancel, and Button6 then exports nothing.
    askExportPath = [this]() -> std::string {
        QFileDialog dialog(this, QStringLiteral("リスト保存"), QString::fromStdString(programPath("\\obrfile")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters({QStringLiteral("テキストファイル(*.csv) (*.csv)"), QStringLiteral("テキストファイル(*.txt) (*.txt)"),
                               QStringLiteral("すべて(*.*) (*)")});
        // A name typed without a suffix gets ".csv".
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().front().toStdString();
    };

    StringGrid1 = named(new QTableWidget(0, 5, this), "StringGrid1");
    StringGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("種別"), QStringLiteral("市区町村名"), QStringLiteral("読みがな")});
    // The fixed widths set here cover columns 0 to 3, and the readings column takes the remaining
    // width.
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setMinimumSize(340, 360);
    for (const auto& [column, width] : {std::pair{0, 56}, {1, 56}, {2, 34}, {3, 96}})
        StringGrid1->setColumnWidth(column, width);

    Button3 = named(new QPushButton(QStringLiteral("五十音順"), this), "Button3");
    Button4 = named(new QPushButton(QStringLiteral("漢字コード順"), this), "Button4");
    Button2 = named(new QPushButton(QStringLiteral("種　別"), this), "Button2");
    marker3 = named(new QLabel(QStringLiteral("●"), this), "Label8");
    marker4 = named(new QLabel(QStringLiteral("●"), this), "Label9");
    marker2 = named(new QLabel(QStringLiteral("●"), this), "Label10");
    Label7 = named(new QLabel(this), "Label7");
    Label11 = named(new QLabel(this), "Label11");
    Label12 = named(new QLabel(this), "Label12");
    CBOldNeg = named(new QCheckBox(QStringLiteral("旧市町村名を除く"), this), "CBOldNeg");
    CBOldNeg->setToolTip(QStringLiteral("リストに旧名を表示しない"));
    CBGyaku = named(new QCheckBox(QStringLiteral("逆順"), this), "CBGyaku");
    CBKanaHi = named(new QCheckBox(QStringLiteral("読みがな（ハイライト）"), this), "CBKanaHi");
    Button1 = named(new QPushButton(QStringLiteral("読みがな保存"), this), "Button1");
    Button1->setToolTip(QStringLiteral("読みがなを変更し保存する"));
    Button6 = named(new QPushButton(QStringLiteral("リスト保存"), this), "Button6");
    Button6->setToolTip(QStringLiteral("リストをテキストファイルとして保存"));
    Button5 = named(new QPushButton(QStringLiteral("閉じる"), this), "Button5");
    Button7 = named(new QPushButton(QStringLiteral("情報チェック"), this), "Button7");
    Button7->setToolTip(QStringLiteral("市区町村情報の有無チェック"));
    // The office information: a double-click or the popup menu on a row, the check.
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { emit officeRequested(row); });
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("PopupMenu1"));
        QAction* town = menu.addAction(QStringLiteral("市役所/町村役場情報"));
        QAction* pref = menu.addAction(QStringLiteral("都道府県庁情報"));
        QAction* chosen = menu.exec(StringGrid1->viewport()->mapToGlobal(at));
        // 市役所/町村役場情報 needs a current row, since currentRow is -1 when there is none; 都道府県庁情報 does
        // not depend on a row.
        if (chosen == town && StringGrid1->currentRow() >= 0)
            emit officeRequested(StringGrid1->currentRow());
        else if (chosen == pref)
            emit prefecturalOfficeRequested();
    });
    connect(Button7, &QPushButton::clicked, this, &TYomiList::officeCheckRequested);

    auto* top = new QVBoxLayout(this);
    auto* order = new QGridLayout;
    order->addWidget(marker3, 0, 0);
    order->addWidget(Button3, 0, 1);
    order->addWidget(marker4, 0, 2);
    order->addWidget(Button4, 0, 3);
    order->addWidget(marker2, 0, 4);
    order->addWidget(Button2, 0, 5);
    order->addWidget(CBGyaku, 0, 6);
    order->addWidget(Label7, 0, 7);
    top->addLayout(order);
    top->addWidget(StringGrid1, 1);
    auto* info = new QHBoxLayout;
    info->addWidget(Label11);
    info->addStretch();
    info->addWidget(Label12);
    top->addLayout(info);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(CBOldNeg);
    boxes->addWidget(CBKanaHi);
    boxes->addStretch();
    top->addLayout(boxes);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button1, Button6, Button7, Button5})
        buttons->addWidget(b);
    top->addLayout(buttons);

    // The options are changed and the table is rebuilt here, because the changed signal only runs
    // refresh, which never rebuilds the table.
    const auto reorder = [this](NameListOrder o) {
        readings_.setListOrder(o);
        fillGrid();
    };
    connect(Button3, &QPushButton::clicked, this, [reorder] { reorder(NameListOrder::Reading); });
    connect(Button4, &QPushButton::clicked, this, [reorder] { reorder(NameListOrder::Name); });
    connect(Button2, &QPushButton::clicked, this, [reorder] { reorder(NameListOrder::Kind); });
    connect(CBGyaku, &QCheckBox::toggled, this, [this](bool on) {
        readings_.setListReverse(on);
        fillGrid();
    });
    connect(CBOldNeg, &QCheckBox::toggled, this, [this](bool on) {
        readings_.setListExcludeOld(on);
        fillGrid();
    });
    // The highlight switch goes straight to the controller and leaves the list as it is, so the
    // table is not rebuilt.
    connect(CBKanaHi, &QCheckBox::toggled, &readings_, &ReadingsController::setKanaHighlight);
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { rowClicked(row); });
    connect(StringGrid1, &QTableWidget::cellChanged, this, &TYomiList::cellEdited);
    connect(Button1, &QPushButton::clicked, this, [this] {
        // 読みがな保存 is disabled only after a successful save, and a later edit or a pending edit seen
        // by refresh enables it again.
        if (readings_.save())
            Button1->setEnabled(false);
    });
    connect(Button6, &QPushButton::clicked, this, [this] {
        const std::string path = askExportPath();
        if (!path.empty())
            readings_.exportList(path);
    });
    connect(Button5, &QPushButton::clicked, this, &QDialog::close);
    connect(&readings_, &ReadingsController::changed, this, &TYomiList::refresh);
}

void TYomiList::showList()
{
    const std::vector<int>& areas = map_.store().selectedAreas;
    // With exactly one selected area the title starts with that area's name; otherwise only "
    // 読みがな編集" is shown.
    const bool single = areas.size() == 1;
    setWindowTitle(QString::fromUtf8(single ? areaInfo(areas.front()).name : "") + QStringLiteral(" 読みがな編集"));
    // Saving is offered for a single area, or with several areas only when edits are pending.
    Button1->setEnabled(single || readings_.listEdited());
    Label12->clear();
    fillGrid();
    show();
    raise();
}

void TYomiList::refresh()
{
    const NameListOptions& o = readings_.listOptions();
    marker3->setVisible(o.order == NameListOrder::Reading);
    marker4->setVisible(o.order == NameListOrder::Name);
    marker2->setVisible(o.order == NameListOrder::Kind);
    Label7->setText(o.order == NameListOrder::Reading ? QStringLiteral("五十音順")
                    : o.order == NameListOrder::Name  ? QStringLiteral("コード順")
                                                      : QStringLiteral("種別"));
    setQuietly(CBOldNeg, o.excludeOld);
    setQuietly(CBGyaku, o.reverse);
    setQuietly(CBKanaHi, readings_.look().kanaHighlight);
    // refresh can enable saving but never disables it; only a successful save does that.
    if (readings_.listEdited())
        Button1->setEnabled(true);
}

void TYomiList::fillGrid()
{
    // clearContents, setItem and setRowCount fire currentCellChanged and cellChanged, and filling_
    // makes rowClicked and cellEdited ignore those signals.
    filling_ = true;
    const std::vector<NameListRow>& rows = readings_.nameList();
    StringGrid1->clearContents();
    StringGrid1->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const NameListRow& r = rows[static_cast<size_t>(i)];
        const QString cells[5] = {QString::number(r.x), QString::number(r.y), QString::fromStdString(r.kind),
                                  QString::fromStdString(r.name), QString::fromStdString(r.reading)};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Only column 4, the reading, stays editable; x, y, kind and name are read-only.
            if (c != 4)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            StringGrid1->setItem(i, c, item);
        }
    }
    Label11->setText(QString::number(rows.size()) + QStringLiteral(" 個の市区町村名"));
    filling_ = false;
    // refresh runs after filling_ is cleared so the options and the save button match the new
    // list.
    refresh();
    // Row 0 becomes current after filling_ is cleared, so the rowClicked call from this highlights
    // the first name on the map and shows it in Label12.
    if (!rows.empty())
        StringGrid1->setCurrentCell(0, 4);
}

void TYomiList::rowClicked(int row)
{
    // A row of -1 comes when the table has no current cell, for example after clearContents.
    if (filling_ || row < 0)
        return;
    readings_.highlightRow(row);
    Label12->setText(QString::fromStdString(readings_.panel().name));
}

void TYomiList::cellEdited(int row, int column)
{
    // Only reading edits of rows that exist in the controller's list are handled, so an index past
    // the list's end is never used.
    if (filling_ || column != 4 || row < 0 || row >= static_cast<int>(readings_.nameList().size()))
        return;
    QTableWidgetItem* item = StringGrid1->item(row, column);
    if (!item)
        return;
    // An accepted reading enables saving. A refused one is replaced by the reading the controller
    // kept, with the table's signals blocked so this setText does not call cellEdited again.
    if (readings_.setReading(row, item->text().toStdString())) {
        Button1->setEnabled(true);
    } else {
        // Refused: the cell shows the reading kept.
        const QSignalBlocker block(StringGrid1);
        item->setText(QString::fromStdString(readings_.nameList()[static_cast<size_t>(row)].reading));
    }
    // The edited row is highlighted whether the reading was accepted or not.
    readings_.highlightRow(row);
}

} // namespace oboro
