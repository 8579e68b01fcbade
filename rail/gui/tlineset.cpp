/*
 * Builds the line attribute dialog as a thin view over RailController: every button, radio choice,
 * cell edit and menu action calls a controller method, and the controller's changed signal drives
 * refresh. refresh rebuilds the table, swatches and radio states from the controller. While it
 * writes cells it sets refreshing_, so cellEdited ignores the cellChanged signals that refresh
 * raises itself. Colour picking goes through the replaceable chooseColor function, and both the
 * 閉じる button and the window close box emit closedByUser.
 */
#include "rail/gui/tlineset.h"

#include "common/gui/controls.h"
#include "common/gui/messagebox.h"
#include "common/gui/updown.h"
#include "rail/railcontroller.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace oboro {

namespace {

// Builds a captioned box holding a row of radio buttons and adds it to into. Button ids are the
// item indices 0..n-1, so a caller can cast an id straight to an enum whose values follow the same
// order. The group is a child of the box, and the first item starts checked, so items must not be
// empty.
QButtonGroup* radioGroup(QWidget* parent, QBoxLayout* into, const char* name, const QString& caption,
                         const QStringList& items)
{
    auto* box = named(new QGroupBox(caption, parent), name);
    auto* lay = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    group->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], box);
        group->addButton(r, i);
        lay->addWidget(r);
    }
    group->button(0)->setChecked(true);
    into->addWidget(box);
    return group;
}

// Paints the label with an 18 by 14 pixel pixmap filled with the colour; this draws the slot
// swatches and the chosen colour swatch.
void fillSwatch(QLabel* l, Color c)
{
    QPixmap p(18, 14);
    p.fill(qcolorOf(c));
    l->setPixmap(p);
}

} // namespace

TLineSet::TLineSet(RailController& rail, MessageBoxSink& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), rail_(rail), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("TLineSet"));
    setWindowTitle(QStringLiteral("鉄道路線/地図線設定"));
    // The default picker opens the standard colour dialog at the current colour. A cancelled
    // dialog gives an invalid QColor and so nullopt, which leaves the colour unchanged.
    chooseColor = [this](Color current) -> std::optional<Color> {
        const QColor c = QColorDialog::getColor(qcolorOf(current), this);
        if (!c.isValid())
            return std::nullopt;
        // Packs the channels with red in the low byte, green in the next byte and blue above them;
        // for example red 255, green 128, blue 0 gives 0x0080FF.
        return static_cast<Color>(c.red() | (c.green() << 8) | (c.blue() << 16));
    };
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    // The four columns are name, width, colour number and the shown mark. refresh makes columns 0
    // and 3 read-only, so only width and colour number can be typed in.
    StringGrid1 = named(new QTableWidget(0, 4, this), "StringGrid1");
    StringGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("路線名"), QStringLiteral("サイズ"), QStringLiteral("色番号"), QStringLiteral("表示")});
    StringGrid1->setToolTip(QStringLiteral("変更または再表示ボタンで実行/右クリックで線表示"));
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setMinimumSize(330, 360);
    // A custom context menu lets a right click open popup_ below instead of the default menu.
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    left->addWidget(StringGrid1);
    Label15 = label(this, "Label15", QStringLiteral("線数 0"));
    left->addWidget(Label15);

    auto* right = new QVBoxLayout;
    top->addLayout(right);
    auto* slotsBox = named(new QGroupBox(QStringLiteral("地図線色番号対応"), this), "GroupBox1");
    auto* slotGrid = new QGridLayout(slotsBox);
    static const char* const kImages[] = {"Image1", "Image2", "Image3", "Image4", "Image5", "Image6",
                                          "Image7", "Image8", "Image9", "Image10", "Image11"};
    static const char* const kButtons[] = {"Button1", "Button2", "Button3", "Button4", "Button5",
                                           "Button6", "Button7", "Button8", "Button9", "Button10"};
    static const char* const kNumbers[] = {"１", "２", "３", "４", "５", "６", "７", "８", "９", "10"};
    // All eleven swatch labels are made here, Image[10] included, but only the first ten go into
    // the slot grid; Image[10] is placed next to Button14 further down.
    for (int i = 0; i < 11; ++i)
        Image[i] = label(this, kImages[i], QString());
    for (int i = 0; i < 10; ++i) {
        SlotButton[i] = button(slotsBox, kButtons[i], QStringLiteral("..."), QStringLiteral("色設定"));
        // The slots fill two columns of five, each three grid columns wide (number, swatch,
        // button); for example i = 6 lands in grid row 1, columns 3 to 5.
        slotGrid->addWidget(new QLabel(QString::fromUtf8(kNumbers[i]), slotsBox), i % 5, (i / 5) * 3);
        slotGrid->addWidget(Image[i], i % 5, (i / 5) * 3 + 1);
        slotGrid->addWidget(SlotButton[i], i % 5, (i / 5) * 3 + 2);
        // The lambda captures i, and the controller numbers its slots from 1, hence i + 1.
        // chooseColor is checked first because it can be replaced or emptied.
        connect(SlotButton[i], &QPushButton::clicked, this, [this, i] {
            if (!chooseColor)
                return;
            if (const std::optional<Color> c = chooseColor(rail_.attributes().slotColour(i + 1)))
                rail_.setSlotColour(i + 1, *c);
        });
    }
    right->addWidget(slotsBox);

    // The radio order must match RailColourMode (Standard, All, AllButJr), because the idClicked
    // handler and refresh both cast between id and enum.
    RadioGroup1 = radioGroup(this, right, "RadioGroup1", QStringLiteral("路線色"),
                             {QStringLiteral("規定"), QStringLiteral("すべて"), QStringLiteral("JR除く")});
    auto* chosen = new QHBoxLayout;
    Image[10]->setToolTip(QStringLiteral("線の色"));
    Button14 = button(this, "Button14", QStringLiteral("..."), QStringLiteral("路線色に対する色設定"));
    chosen->addWidget(Image[10]);
    chosen->addWidget(Button14);
    right->addLayout(chosen);
    // This order matches RailKinds (All, JrOnly, NotJr), for the same cast.
    RadioGroup2 = radioGroup(this, right, "RadioGroup2", QStringLiteral("表示路線種別"),
                             {QStringLiteral("全線"), QStringLiteral("JRのみ"), QStringLiteral("JR除く")});
    // This group is not tied to the controller: showAllOrHide reads its checked id, where 1 means
    // the rail lines only, and refresh never sets it.
    RadioGroup3 = radioGroup(this, right, "RadioGroup3", QStringLiteral("地図線選択"),
                             {QStringLiteral("すべて"), QStringLiteral("鉄道路線")});

    auto* size = new QHBoxLayout;
    size->addWidget(new QLabel(QStringLiteral("路線サイズ"), this));
    // Read-only text that mirrors UpDown1. It is rewritten only from the up-down's clicked
    // handler, so both start at kAllRailWidthStart.
    Edit1 = named(new QLineEdit(QString::number(kAllRailWidthStart), this), "Edit1");
    Edit1->setReadOnly(true);
    Edit1->setFixedWidth(36);
    UpDown1 = named(new TUpDown(Qt::Vertical, this), "UpDown1");
    UpDown1->setRange(kMinLineSize, kMaxLineSize);
    UpDown1->setPosition(kAllRailWidthStart);
    UpDown1->setToolTip(QStringLiteral("線サイズ指定"));
    size->addWidget(Edit1);
    size->addWidget(UpDown1);
    right->addLayout(size);

    auto* buttons = new QGridLayout;
    Button12 = button(this, "Button12", QStringLiteral("変　更"), QStringLiteral("属性変更を実行する"));
    Button13 = button(this, "Button13", QStringLiteral("戻　す"), QStringLiteral("属性を元に戻す"));
    Button17 = button(this, "Button17", QStringLiteral("再表示"), QStringLiteral("サイズ、色を変更したとき"));
    Button15 = button(this, "Button15", QStringLiteral("表　示"));
    Button16 = button(this, "Button16", QStringLiteral("非表示"));
    Button11 = button(this, "Button11", QStringLiteral("閉じる"));
    buttons->addWidget(Button12, 0, 0);
    buttons->addWidget(Button13, 0, 1);
    buttons->addWidget(Button17, 0, 2);
    buttons->addWidget(Button15, 1, 0);
    buttons->addWidget(Button16, 1, 1);
    buttons->addWidget(Button11, 1, 2);
    right->addLayout(buttons);

    popup_ = new QMenu(this);
    QAction* flash = popup_->addAction(QStringLiteral("選択した鉄道路線を指定色で表示する"));
    QAction* back = popup_->addAction(QStringLiteral("元の色に戻す"));
    // Highlights the table's current row; with no current row (-1) the controller returns false
    // and draws nothing.
    connect(flash, &QAction::triggered, this, [this] { rail_.highlight(StringGrid1->currentRow()); });
    connect(back, &QAction::triggered, this, [this] { rail_.restoreFileAttributes(); });
    // The position arrives in viewport coordinates, so it is mapped from the viewport to global
    // coordinates for the popup.
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(StringGrid1->viewport()->mapToGlobal(at)); });

    // Double clicking any cell toggles that row's visibility. The controller redraws, its changed
    // signal rebuilds the table, and then the clicked row is selected again.
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        rail_.toggleRow(row);
        StringGrid1->selectRow(row);
    });
    connect(StringGrid1, &QTableWidget::cellChanged, this, &TLineSet::cellEdited);
    // 変更 calls apply directly, and 再表示 calls redisplay, which forwards to apply; both mark the
    // table edited and redraw.
    connect(Button12, &QPushButton::clicked, this, [this] { rail_.apply(); });
    connect(Button13, &QPushButton::clicked, this, [this] { rail_.restoreFileAttributes(); });
    connect(Button17, &QPushButton::clicked, this, [this] { rail_.redisplay(); });
    connect(Button14, &QPushButton::clicked, this, [this] {
        if (!chooseColor)
            return;
        if (const std::optional<Color> c = chooseColor(rail_.chosenColour()))
            rail_.setChosenColour(*c);
    });
    connect(RadioGroup1, &QButtonGroup::idClicked, this,
            [this](int id) { rail_.setColourMode(static_cast<RailColourMode>(id)); });
    connect(RadioGroup2, &QButtonGroup::idClicked, this, [this](int id) { rail_.setKinds(static_cast<RailKinds>(id)); });
    // The up-down sets the width of every rail row at once and redraws. Its position is already
    // held in range by setRange, and setRailWidths clamps again.
    connect(UpDown1, &TUpDown::clicked, this, [this](bool) {
        Edit1->setText(QString::number(UpDown1->position()));
        rail_.setRailWidths(UpDown1->position());
    });
    connect(Button15, &QPushButton::clicked, this, [this] { showAllOrHide(true); });
    connect(Button16, &QPushButton::clicked, this, [this] { showAllOrHide(false); });
    // Hiding rather than closing keeps the dialog and its state for the next show.
    connect(Button11, &QPushButton::clicked, this, [this] {
        hide();
        emit closedByUser();
    });
    // Every controller change rebuilds the view, including changes made elsewhere; the first
    // refresh fills the view before any change arrives.
    connect(&rail_, &RailController::changed, this, &TLineSet::refresh);
    refresh();
}

// Like the 閉じる button, the close box emits closedByUser, so the owner hears of either way of
// closing.
void TLineSet::closeEvent(QCloseEvent* e)
{
    QDialog::closeEvent(e);
    emit closedByUser();
}

// Asks for confirmation, with a text chosen by the 地図線選択 radio and the button pressed; declining
// changes nothing. For rail lines only, the controller sets the rail rows to shown and the map
// line rows the opposite way.
void TLineSet::showAllOrHide(bool shown)
{
    const bool railOnly = RadioGroup3->checkedId() == 1;
    const char* text = railOnly ? (shown ? "鉄道路線のみを表示しますがよろしいですか？    "
                                         : "鉄道路線のみを非表示にしますがよろしいですか？    ")
                                : (shown ? "全ての地図線/鉄道路線を表示しますがよろしいですか？    "
                                         : "全ての地図線/鉄道路線を非表示にしますがよろしいですか？    ");
    if (!dialogs_.ask(Message{text, "ラベル/駅名表示の変更", MessageIcon::Question}))
        return;
    rail_.showAll(shown, railOnly);
}

void TLineSet::cellEdited(int row, int column)
{
    // refresh writes every cell with setItem, which raises cellChanged; without this guard each of
    // those writes would be treated as a user edit.
    if (refreshing_)
        return;
    const QTableWidgetItem* item = StringGrid1->item(row, column);
    bool ok = false;
    // Surrounding spaces are ignored. An empty, missing or non-numeric cell leaves ok false.
    const int value = item ? item->text().trimmed().toInt(&ok) : 0;
    bool taken = false;
    if (column == 1 && ok)
        taken = rail_.setRowWidth(row, value);
    else if (column == 2 && ok)
        taken = rail_.setRowColour(row, value);
    // An out-of-range width or colour number is refused by the controller, and an edit in any
    // column other than 1 or 2 is never taken. In both cases the cell returns to the controller's
    // value.
    if (!taken)
        refresh(); // a text that is not a width or a colour number goes back
}

void TLineSet::refresh()
{
    refreshing_ = true;
    const auto& rows = rail_.attributes().rows();
    // The current row is read before the rows are rebuilt, so the selection survives the rebuild;
    // it is restored only if that row still exists.
    const int current = StringGrid1->currentRow();
    StringGrid1->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const LineAttributeRow& r = rows[static_cast<size_t>(i)];
        auto* name = new QTableWidgetItem(QString::fromStdString(r.name));
        // Name and shown mark can't be typed in; visibility changes go through a double click or
        // 表示/非表示.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        auto* mark = new QTableWidgetItem(r.shown ? QString::fromUtf8(kAttributeShownMark) : QString());
        mark->setFlags(mark->flags() & ~Qt::ItemIsEditable);
        StringGrid1->setItem(i, 0, name);
        StringGrid1->setItem(i, 1, new QTableWidgetItem(QString::number(r.width)));
        StringGrid1->setItem(i, 2, new QTableWidgetItem(QString::number(r.colourNumber)));
        StringGrid1->setItem(i, 3, mark);
    }
    if (current >= 0 && current < StringGrid1->rowCount())
        StringGrid1->selectRow(current);
    // Counts only the rail rows (each bool adds 0 or 1), so the map line file rows are left out of
    // 線数.
    int railCount = 0;
    for (const LineAttributeRow& r : rows)
        railCount += r.rail;
    Label15->setText(QStringLiteral("線数 %1").arg(railCount));
    // Slot numbers 1..10 map to Image[0..9]; Image[10] shows the chosen colour.
    for (int i = 0; i < kColourSlots; ++i)
        fillSwatch(Image[i], rail_.attributes().slotColour(i + 1));
    fillSwatch(Image[10], rail_.chosenColour());
    // Checking a button by id relies on the enum values being the radio ids set up in the
    // constructor.
    RadioGroup1->button(static_cast<int>(rail_.colourMode()))->setChecked(true);
    RadioGroup2->button(static_cast<int>(rail_.kinds()))->setChecked(true);
    refreshing_ = false;
}

} // namespace oboro
