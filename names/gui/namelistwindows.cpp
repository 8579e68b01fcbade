/*
 * Builds and drives the dialog that lists either the designated cities or the duplicate names of
 * the map store and lets a row be chosen for a move. The dialog holds no records of its own.
 * Clicks and buttons go to the NameListEditController, and refresh rebuilds the grid from the
 * store whenever the controller or the map signals a change. The list kind chosen at construction
 * fixes the object name, title, columns and texts. Closing by the button or by the window frame
 * both pass through confirmClose.
 */
#include "names/gui/namelistwindows.h"

#include "common/gui/controls.h"
#include "common/gui/messagebox.h"
#include "view/mapcontext.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace oboro {

namespace {
bool cities(NameList l) { return l == NameList::DesignatedCities; }
} // namespace

NameListWindow::NameListWindow(NameList list, NameListEditController& edits, MapContext& map, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), list_(list), edits_(edits), map_(map)
{
    const bool c = cities(list);
    setObjectName(c ? QStringLiteral("TToshi") : QStringLiteral("TExtra"));
    setWindowTitle(c ? QStringLiteral("　政令指定都市表示位置編集") : QStringLiteral("　重複する区名，町村名表示位置編集"));
    prompt_ = label(this, c ? "Label6" : "Label8",
                    c ? QStringLiteral("都市名をクリックしてください") : QStringLiteral("区名・町村名をクリックしてください"));
    // Cities get five columns and duplicates seven; the cell lists built in refresh follow the
    // same order.
    const QStringList headers = c ? QStringList{QStringLiteral("編集"), QStringLiteral("都市名"), QStringLiteral("経度座標"),
                                                QStringLiteral("緯度座標"), QStringLiteral("県番号")}
                                  : QStringList{QStringLiteral("編集"), QStringLiteral("県名"), QStringLiteral("郡市名"),
                                                QStringLiteral("区町村名"), QStringLiteral("経度座標"),
                                                QStringLiteral("緯度座標"), QStringLiteral("県番号")};
    StringGrid1 = named(new QTableWidget(0, static_cast<int>(headers.size()), this), "StringGrid1");
    StringGrid1->setHorizontalHeaderLabels(headers);
    StringGrid1->verticalHeader()->hide();
    // The grid is read-only with single whole-row selection, so a click only chooses a row.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setMinimumSize(c ? 380 : 480, 260);
    Button1 = button(this, "Button1", QStringLiteral("ファイル保存"), QStringLiteral("変更を保存する"));
    Button2 = button(this, "Button2", QStringLiteral("閉じる"));
    Button3 = button(this, "Button3", QStringLiteral("キャンセル"), QStringLiteral("移動を中止する"));

    auto* top = new QVBoxLayout(this);
    top->addWidget(prompt_);
    top->addWidget(StringGrid1);
    top->addWidget(new QLabel(c ? QStringLiteral("この表から政令指定都市の 追加/削除はできません")
                                : QStringLiteral("この表では，重複した区名・町村名の追加・削除はできません"),
                              this));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button3);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    top->addLayout(buttons);

    // The grid row index is passed as the list index, which holds because refresh fills the rows
    // in store order.
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { edits_.chooseRow(list_, row); });
    connect(Button1, &QPushButton::clicked, this, [this] { edits_.save(list_); });
    // hide() raises no close event, so confirmClose runs only once on this path.
    connect(Button2, &QPushButton::clicked, this, [this] {
        if (confirmClose())
            hide();
    });
    connect(Button3, &QPushButton::clicked, this, [this] { edits_.cancelMove(list_); });
    // Both the controller and the map can change what the grid shows, so either one triggers a
    // refresh.
    connect(&edits_, &NameListEditController::changed, this, &NameListWindow::refresh);
    connect(&map_, &MapContext::namesChanged, this, &NameListWindow::refresh);
}

void NameListWindow::open()
{
    // When the controller refuses to open the list, the window stays hidden.
    if (!edits_.open(list_))
        return;
    refresh();
    show();
}

void NameListWindow::refresh()
{
    const bool c = cities(list_);
    const MapStore& store = map_.store();
    const int n = static_cast<int>(c ? store.designatedCities.size() : store.duplicateNames.size());
    // The row count follows the list. Existing items are reused, and their text is set only when
    // it differs.
    StringGrid1->setRowCount(n);
    const int moving = edits_.movingRow(list_);
    for (int r = 0; r < n; ++r) {
        QStringList cells;
        // The row being moved gets a star in the edit column; in the city list the star has a
        // leading space.
        const QString mark = r == moving ? (c ? QStringLiteral(" ★") : QStringLiteral("★")) : QString();
        if (c) {
            const DesignatedCityEntry& e = store.designatedCities[static_cast<size_t>(r)];
            cells = {mark, QString::fromStdString(e.name), QString::number(e.x), QString::number(e.y),
                     QString::number(e.area)};
        } else {
            const DuplicateNameEntry& e = store.duplicateNames[static_cast<size_t>(r)];
            cells = {mark,
                     QString::fromUtf8(areaInfo(e.area).name),
                     QString::fromStdString(e.cityName),
                     QString::fromStdString(e.name),
                     QString::number(e.x),
                     QString::number(e.y),
                     QString::number(e.area)};
        }
        for (int col = 0; col < cells.size(); ++col) {
            QTableWidgetItem* item = StringGrid1->item(r, col);
            if (!item)
                StringGrid1->setItem(r, col, item = new QTableWidgetItem);
            if (item->text() != cells[col])
                item->setText(cells[col]);
        }
    }
    if (moving >= 0)
        prompt_->setText(QStringLiteral("地図上に表示位置をクリックしてください"));
    else
        prompt_->setText(c ? QStringLiteral("都市名をクリックしてください") : QStringLiteral("区名・町村名をクリックしてください"));
    // In the city list the save button follows the edited state; in the duplicate list it stays
    // enabled.
    Button1->setEnabled(c ? edits_.edited(list_) : true);
}

bool NameListWindow::confirmClose()
{
    const bool c = cities(list_);
    // Asks only when there are unsaved edits. Declining returns false before the controller closes
    // the list, so the window stays open.
    if (edits_.edited(list_) &&
        !showMessage(this,
                     c ? "政令指定都市の表示位置を修正しましたが，\n保存せずに閉じてもよろしいですか？"
                       : "重複した町村の表示位置を修正しましたが，\n保存せずに閉じてもよろしいですか？",
                     c ? "政令指定都市表示位置編集の終了" : "重複町村表示位置編集の終了", MessageIcon::Question))
        return false;
    edits_.close(list_);
    return true;
}

// Closing by the window frame goes through the same confirmation as the close button.
void NameListWindow::closeEvent(QCloseEvent* e)
{
    if (confirmClose())
        e->accept();
    else
        e->ignore();
}

} // namespace oboro
