/*
 * Builds the label table editor: a panel of placement, file, colour, size, look and search
 * controls beside a grid of every label and a list of the label files read. All state lives in the
 * LabelController, and each control forwards its change to a controller call. The controller's
 * changed signal, together with the map's switch and map changes, brings everything back through
 * refresh, which rewrites every control from controls() and the table. refresh sets checkboxes and
 * radio buttons whose toggled signals also write to the controller. The refreshing_ flag therefore
 * makes those handlers ignore changes made while refresh runs.
 */
#include "labels/gui/tletter.h"

#include "common/gui/controls.h"

#include "common/gui/updown.h"
#include "labels/gui/labelgridmodel.h"
#include "labels/labelcontroller.h"
#include "view/mapcontext.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace oboro {

namespace {

// The two filters differ only in the all-files wording: kLabelFilter is used for reading,
// kLabelSaveFilter for saving.
const QString kLabelFilter = QStringLiteral("ラベルファイル (*.lbl);;全て (*)");
const QString kLabelSaveFilter = QStringLiteral("ラベルファイル (*.lbl);;すべて (*)");

} // namespace

TLetter::TLetter(LabelController& labels, MapContext& map, MessageBoxSink& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), labels_(labels), map_(map), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("TLetter"));
    setWindowTitle(QStringLiteral("　地図ラベル編集  ラベルテーブル"));
    // Returns the chosen paths, or an empty list on cancel, which readFiles treats as nothing to
    // do.
    chooseFilesToRead = [this] {
        return QFileDialog::getOpenFileNames(this, QStringLiteral("ラベルファイルの読込"), QString(), kLabelFilter);
    };
    chooseFileToSave = [this]() -> std::optional<QString> {
        QFileDialog dialog(this, QStringLiteral("ラベルファイルの保存"), QString(), kLabelSaveFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // QFileDialog appends ".lbl" to a name typed without an extension. A rejected dialog or an
        // empty selection gives nullopt.
        dialog.setDefaultSuffix(QStringLiteral("lbl"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().front();
    };
    chooseColor = [this](Color current) -> std::optional<Color> {
        const QColor c = QColorDialog::getColor(qcolorOf(current), this);
        if (!c.isValid())
            return std::nullopt;
        // Packs the colour with red in the low byte, green in the next and blue in the third. For
        // example, RGB(255,128,0) gives 0xFF | 0x80<<8 = 0x80FF. An invalid colour, as from a
        // cancelled dialog, gives nullopt, so no colour is set.
        return static_cast<Color>(c.red() | (c.green() << 8) | (c.blue() << 16));
    };

    // ---- placing
    RGPlace = named(new QGroupBox(QStringLiteral("位置指定法"), this), "RGPlace");
    // The three radio buttons share RGPlace as parent, so Qt makes them exclusive: checking one
    // unchecks the others.
    RBMouse = named(new QRadioButton(QStringLiteral("マウス"), RGPlace), "RBMouse");
    RBDegrees = named(new QRadioButton(QStringLiteral("経度/緯度"), RGPlace), "RBDegrees");
    RBUnits = named(new QRadioButton(QStringLiteral("ＸＹ座標"), RGPlace), "RBUnits");
    auto* placeBox = new QHBoxLayout(RGPlace);
    for (QRadioButton* r : {RBMouse, RBDegrees, RBUnits})
        placeBox->addWidget(r);
    EdLon = named(new QLineEdit(this), "EdLon");
    EdLon->setToolTip(QStringLiteral("経度例 134.1305"));
    EdLat = named(new QLineEdit(this), "EdLat");
    EdLat->setToolTip(QStringLiteral("緯度例 35.0802"));
    BtnPlace = button(this, "BtnPlace", QStringLiteral("位置指定"), QStringLiteral("ﾗﾍﾞﾙ表示位置をｸﾘｯｸ"));

    // ---- files
    BtnSave = button(this, "BtnSave", QStringLiteral("保 存"), QStringLiteral("現ﾗﾍﾞﾙﾃｰﾌﾞﾙを保存"));
    BtnRead = button(this, "BtnRead", QStringLiteral("読　込"), QStringLiteral("ﾗﾍﾞﾙﾃｰﾌﾞﾙの読込"));
    CBAppend = checkBox(this, "CBAppend", QStringLiteral("追加読込"));
    BtnReread = button(this, "BtnReread", QStringLiteral("再読込"), QStringLiteral("下のファイルを再読込"));
    BtnClear = button(this, "BtnClear", QStringLiteral("クリア"), QStringLiteral("現在のﾗﾍﾞﾙをすべて破棄する"));

    // ---- colour and size
    ImgColor = named(new QLabel(this), "ImgColor");
    ImgColor->setFixedSize(28, 20);
    BtnColor = button(this, "BtnColor", QStringLiteral("..."), QStringLiteral("色設定"));
    BtnColor->setFixedWidth(28);
    BtnAllColor = button(this, "BtnAllColor", QStringLiteral("変更"), QStringLiteral("文字色の一括変更"));
    UDSize = named(new TUpDown(Qt::Vertical, this), "UDSize");
    // The spinner bounds the size given to new labels. EdSize is read-only and only mirrors the
    // spinner's position.
    UDSize->setRange(kLabelMinNewSize, kLabelMaxNewSize);
    UDSize->setToolTip(QStringLiteral("標準文字サイズ設定"));
    EdSize = named(new QLineEdit(this), "EdSize");
    EdSize->setReadOnly(true);
    EdSize->setFixedWidth(36);
    BtnAllSize = button(this, "BtnAllSize", QStringLiteral("変更"), QStringLiteral("文字サイズの一括変更"));
    CBFixed = checkBox(this, "CBFixed", QStringLiteral("文字ｻｲｽﾞ固定"), QStringLiteral("ﾗﾍﾞﾙ文字ｻｲｽﾞ固定"));
    CBWhite = checkBox(this, "CBWhite", QStringLiteral("白抜き"), QStringLiteral("ラベル背景色を白に"));
    RGFactor = named(new QGroupBox(QStringLiteral("文字ｻｲｽﾞ"), this), "RGFactor");
    auto* factorBox = new QGridLayout(RGFactor);
    // Six size factors, laid out three per row: index i goes to row i/3, column i%3, so ×1.2 (i=3)
    // sits at row 1, column 0. lookChanged stores the index, not the text, as look.factor.
    const char* factors[6] = {"×0.8", "×0.9", "×1.0", "×1.2", "×1.5", "×2.0"};
    for (int i = 0; i < 6; ++i) {
        RBFactor[i] = new QRadioButton(QString::fromUtf8(factors[i]), RGFactor);
        RBFactor[i]->setObjectName(QStringLiteral("RGFactor_%1").arg(i));
        factorBox->addWidget(RBFactor[i], i / 3, i % 3);
    }
    CBShow = checkBox(this, "CBShow", QStringLiteral("表示"), QStringLiteral("ラベル表示/非表示"));
    CBMark = checkBox(this, "CBMark", QStringLiteral("マーク"), QStringLiteral("マーク表示"));
    CBText = checkBox(this, "CBText", QStringLiteral("ラベル"), QStringLiteral("ラベル表示"));

    // ---- order, search
    BtnTextSort = button(this, "BtnTextSort", QStringLiteral("コード順"), QStringLiteral("ラベル文字順に並べ替え"));
    BtnFileSort = button(this, "BtnFileSort", QStringLiteral("ﾌｧｲﾙ順"), QStringLiteral("ﾌｧｲﾙ番号順に並べ替える"));
    BtnAllShown = button(this, "BtnAllShown", QStringLiteral("非表示"), QStringLiteral("表示/非表示切り替え"));
    LblAll = named(new QLabel(QStringLiteral("全てのラベル"), this), "LblAll");
    // The filter lets a double-click on this plain label sort the table; see eventFilter.
    LblAll->installEventFilter(this);
    EdSearch = named(new QLineEdit(this), "EdSearch");
    BtnSearch = button(this, "BtnSearch", QStringLiteral("検　索"), QStringLiteral("左のラベルを検索する"));
    BtnInView = button(this, "BtnInView", QStringLiteral("表示ﾗﾍﾞﾙ"), QStringLiteral("表示されたﾗﾍﾞﾙのみ"));
    UDFile = named(new TUpDown(Qt::Vertical, this), "UDFile");
    UDFile->setRange(0, 100000);
    UDFile->setToolTip(QStringLiteral("指定のﾌｧｲﾙ番号へジャンプ"));
    LblFile = named(new QLabel(QStringLiteral("0"), this), "LblFile");
    LblStatus = named(new QLabel(this), "LblStatus");
    LblCount = named(new QLabel(QStringLiteral("0"), this), "LblCount");

    // ---- grids
    StringGrid1 = named(new QTableView(this), "StringGrid1");
    // The model reads the controller's whole table. Typed cells go to labels_.edit with their row
    // and column, and the controller's result goes back to the model.
    model_ = new LabelGridModel(
        labels_.table().rows(), kLabelColumns,
        {LabelColumn::Mark, LabelColumn::X, LabelColumn::Y, LabelColumn::Text, LabelColumn::Size},
        [this](int row, LabelColumn column, const std::string& typed) { return labels_.edit(row, column, typed); },
        this);
    model_->setHeadings({QStringLiteral("ﾏｰｸ"), QStringLiteral("経度座標"), QStringLiteral("緯度座標"),
                         QStringLiteral("ラベル"), QStringLiteral("ｻｲｽﾞ"), QStringLiteral("表示"), QStringLiteral("JR"),
                         QStringLiteral("主"), QStringLiteral("鉄"), QStringLiteral("番号")});
    StringGrid1->setModel(model_);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // As in the in-view list, double-click is kept out of the edit triggers because it toggles a
    // label's display.
    StringGrid1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::SelectedClicked);
    StringGrid1->setToolTip(QStringLiteral("ﾗﾍﾞﾙﾀﾞﾌﾞﾙｸﾘｯｸ→表示/非表示"));
    StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    // CustomContextMenu makes a right-click emit customContextMenuRequested, which is handled
    // below by selecting the row under the pointer and showing PopupMenu1.
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    StringGrid1->setMinimumSize(520, 360);
    // Ten widths for the ten headings; any column past the ten initialisers gets width 0.
    const int widths[kLabelColumns] = {30, 60, 60, 150, 36, 32, 28, 28, 28, 40};
    for (int i = 0; i < kLabelColumns; ++i)
        StringGrid1->setColumnWidth(i, widths[i]);
    StringGrid2 = named(new QTableWidget(0, 1, this), "StringGrid2");
    StringGrid2->setHorizontalHeaderLabels({QStringLiteral("読込済みﾗﾍﾞﾙﾌｧｲﾙ")});
    StringGrid2->horizontalHeader()->setStretchLastSection(true);
    // The file list is display only; refresh rewrites it from controls().files.
    StringGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid2->setMaximumHeight(90);

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    NMove = PopupMenu1->addAction(QStringLiteral("このラベルを移動します"));
    NDelete = PopupMenu1->addAction(QStringLiteral("このラベルを削除します　　　"));
    NColor = PopupMenu1->addAction(QStringLiteral("このラベルの文字色を変更します"));
    NSearchTown = PopupMenu1->addAction(QStringLiteral("このラベルを市区町村名として検索します"));
    NCentre = PopupMenu1->addAction(QStringLiteral("このラベルを中心に表示します"));
    NMove->setObjectName(QStringLiteral("NMove"));
    NDelete->setObjectName(QStringLiteral("NDelete"));
    NColor->setObjectName(QStringLiteral("NColor"));
    NSearchTown->setObjectName(QStringLiteral("NSearchTown"));
    NCentre->setObjectName(QStringLiteral("NCentre"));

    // ---- layout: the controls on the left, the grids on the right
    auto* left = new QGridLayout;
    // row counts grid lines as they fill. Each row++ on a line's last widget moves on to the next
    // line, and setRowStretch(row, 1) on the empty line below pushes the controls to the top.
    int row = 0;
    left->addWidget(RGPlace, row++, 0, 1, 4);
    left->addWidget(new QLabel(QStringLiteral("経度/X座標"), this), row, 0);
    left->addWidget(EdLon, row++, 1, 1, 3);
    left->addWidget(new QLabel(QStringLiteral("緯度/Y座標"), this), row, 0);
    left->addWidget(EdLat, row++, 1, 1, 3);
    left->addWidget(BtnPlace, row, 0);
    left->addWidget(BtnSave, row, 1);
    left->addWidget(BtnClear, row++, 2);
    left->addWidget(BtnRead, row, 0);
    left->addWidget(CBAppend, row, 1);
    left->addWidget(BtnReread, row++, 2);
    left->addWidget(new QLabel(QStringLiteral("文字色"), this), row, 0);
    left->addWidget(ImgColor, row, 1);
    left->addWidget(BtnColor, row, 2);
    left->addWidget(BtnAllColor, row++, 3);
    left->addWidget(new QLabel(QStringLiteral("文字サイズ"), this), row, 0);
    left->addWidget(EdSize, row, 1);
    left->addWidget(UDSize, row, 2);
    left->addWidget(BtnAllSize, row++, 3);
    left->addWidget(CBFixed, row, 0, 1, 2);
    left->addWidget(CBWhite, row++, 2, 1, 2);
    left->addWidget(RGFactor, row++, 0, 1, 4);
    left->addWidget(CBShow, row, 0);
    left->addWidget(CBMark, row, 1);
    left->addWidget(CBText, row++, 2);
    left->addWidget(LblAll, row, 0);
    left->addWidget(BtnTextSort, row, 1);
    left->addWidget(BtnFileSort, row, 2);
    left->addWidget(BtnAllShown, row++, 3);
    left->addWidget(new QLabel(QStringLiteral("検索名"), this), row, 0);
    left->addWidget(EdSearch, row, 1, 1, 2);
    left->addWidget(BtnSearch, row++, 3);
    left->addWidget(BtnInView, row, 0);
    left->addWidget(new QLabel(QStringLiteral("ﾌｧｲﾙ番号"), this), row, 1);
    left->addWidget(LblFile, row, 2);
    left->addWidget(UDFile, row++, 3);
    left->addWidget(new QLabel(QStringLiteral("ﾗﾍﾞﾙ数"), this), row, 0);
    left->addWidget(LblCount, row++, 1);
    left->addWidget(LblStatus, row++, 0, 1, 4);
    left->setRowStretch(row, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(StringGrid1, 1);
    right->addWidget(StringGrid2);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left);
    top->addLayout(right, 1);

    // ---- behaviour
    const std::pair<QRadioButton*, LabelPlacement> methods[] = {
        {RBMouse, LabelPlacement::Mouse}, {RBDegrees, LabelPlacement::Degrees}, {RBUnits, LabelPlacement::Units}};
    // Only the button turning on reports; the one turning off sends toggled(false), which is
    // ignored, so a change of method calls setPlacement once. refreshing_ stops these calls while
    // refresh re-checks the buttons.
    for (auto [radio, method] : methods)
        connect(radio, &QRadioButton::toggled, this, [this, method = method](bool on) {
            if (on && !refreshing_)
                labels_.setPlacement(method);
        });
    // textEdited fires only on user typing, not on setText, so refresh's writes to these fields
    // are not sent back to the controller.
    connect(EdLon, &QLineEdit::textEdited, this, [this](const QString& t) { labels_.setLonText(t.toStdString()); });
    connect(EdLat, &QLineEdit::textEdited, this, [this](const QString& t) { labels_.setLatText(t.toStdString()); });
    connect(BtnPlace, &QPushButton::clicked, this, [this] { labels_.place(); });
    connect(BtnSave, &QPushButton::clicked, this, &TLetter::saveFile);
    connect(BtnRead, &QPushButton::clicked, this, &TLetter::readFiles);
    connect(BtnReread, &QPushButton::clicked, this, [this] { labels_.rereadFiles(); });
    connect(BtnClear, &QPushButton::clicked, this, [this] {
        if (dialogs_.ask(Message{"全てのラベルを削除してもいいですか？", "全ラベル削除", MessageIcon::Question}))
            labels_.clear();
    });
    // The dialog opens on the controller's current colour; cancelling changes nothing.
    connect(BtnColor, &QPushButton::clicked, this, [this] {
        if (const std::optional<Color> chosen = chooseColor(labels_.controls().color))
            labels_.setColor(*chosen);
    });
    connect(BtnAllColor, &QPushButton::clicked, this, [this] {
        if (dialogs_.ask(Message{"すべてのラベルの文字色を現在設定されている文字色に変更しますか？　　　　",
                                 "ラベル文字色変更", MessageIcon::Question}))
            labels_.recolourAll();
    });
    // The spinner's position goes to the controller and is echoed in EdSize. refresh later sets
    // both again from newSize.
    connect(UDSize, &TUpDown::clicked, this, [this](bool) {
        labels_.setNewSize(UDSize->position());
        EdSize->setText(QString::number(UDSize->position()));
    });
    connect(BtnAllSize, &QPushButton::clicked, this, [this] {
        if (dialogs_.ask(Message{"すべてのラベルの文字サイズを現在設定されているサイズに変更しますか？　　　　",
                                 "ラベル文字色変更", MessageIcon::Question}))
            labels_.resizeAll();
    });
    // The look checkboxes and the factor radios all go through lookChanged, which rebuilds the
    // whole look from the widgets.
    for (QCheckBox* box : {CBFixed, CBMark, CBText})
        connect(box, &QCheckBox::toggled, this, [this] { lookChanged(); });
    // Only the factor turning on triggers lookChanged, so moving from one factor to another sends
    // a single look.
    for (QRadioButton* r : RBFactor)
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                lookChanged();
        });
    // A change of the white background, besides updating the look, also calls labels_.show().
    connect(CBWhite, &QCheckBox::toggled, this, [this] {
        if (refreshing_)
            return;
        lookChanged();
        labels_.show();
    });
    connect(CBShow, &QCheckBox::toggled, this, [this](bool on) {
        if (refreshing_)
            return;
        if (on)
            labels_.show();
        else
            labels_.hide();
    });
    connect(BtnTextSort, &QPushButton::clicked, this, [this] { labels_.sortByText(); });
    connect(BtnFileSort, &QPushButton::clicked, this, [this] { labels_.sortByFileNumber(); });
    // The button acts on the opposite of the current allShown and asks first; refresh names it
    // after the action it will take.
    connect(BtnAllShown, &QPushButton::clicked, this, [this] {
        const bool show = !labels_.controls().allShown;
        const Message question =
            show ? Message{"全てのラベル/駅名を表示しますがよろしいですか？    ", "ラベル/駅名表示の変更",
                           MessageIcon::Question}
                 : Message{"全てのラベル/駅名を非表示にしますがよろしいですか？    ", "ラベル/駅名表示の変更",
                           MessageIcon::Question};
        if (dialogs_.ask(question))
            labels_.setAllShown(show);
    });
    connect(BtnSearch, &QPushButton::clicked, this, &TLetter::searchLabels);
    // fillInView runs first, so the in-view list is filled before receivers of inViewRequested
    // show it.
    connect(BtnInView, &QPushButton::clicked, this, [this] {
        labels_.fillInView();
        emit inViewRequested();
    });
    // LblFile shows the number asked for even when no label has it. A negative result from
    // findFileNumber leaves the selection as it was.
    connect(UDFile, &TUpDown::clicked, this, [this](bool) {
        LblFile->setText(QString::number(UDFile->position()));
        const int at = labels_.table().findFileNumber(UDFile->position());
        if (at >= 0)
            selectRow(at);
    });
    // A single click copies the label's text into the search box, ready for BtnSearch.
    connect(StringGrid1, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (labels_.table().valid(index.row()))
            EdSearch->setText(QString::fromStdString(labels_.table().row(index.row()).text));
    });
    connect(StringGrid1, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { labels_.toggleShown(index.row()); });
    // The row under the pointer is selected first, so menu actions that read selectedRow act on
    // it. A click on empty space keeps the previous selection.
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const QModelIndex index = StringGrid1->indexAt(p);
        if (index.isValid())
            selectRow(index.row());
        PopupMenu1->exec(StringGrid1->viewport()->mapToGlobal(p));
    });
    // startMove and centreOn get selectedRow as it is, -1 when nothing is selected. The delete,
    // colour and town actions check valid first.
    connect(NMove, &QAction::triggered, this, [this] { labels_.startMove(selectedRow()); });
    connect(NDelete, &QAction::triggered, this, [this] {
        const int r = selectedRow();
        if (!labels_.table().valid(r))
            return;
        if (dialogs_.ask(Message{"ラベル '" + labels_.table().row(r).text + "' を削除しますか？", "ラベル削除",
                                 MessageIcon::Question}))
            labels_.remove(r);
    });
    connect(NColor, &QAction::triggered, this, [this] {
        const int r = selectedRow();
        if (labels_.table().valid(r) &&
            dialogs_.ask(Message{"このラベルの文字色を現在設定されている文字色に変更しますか？　　　　",
                                 "ラベル文字色変更", MessageIcon::Question}))
            labels_.recolour(r);
    });
    connect(NSearchTown, &QAction::triggered, this, [this] {
        const int r = selectedRow();
        if (labels_.table().valid(r))
            emit townSearchRequested(QString::fromStdString(labels_.table().row(r).text));
    });
    connect(NCentre, &QAction::triggered, this, [this] { labels_.centreOn(selectedRow()); });
    // The window shows the labels, whether they are on and whether a map is shown.
    connect(&labels_, &LabelController::changed, this, &TLetter::refresh);
    // Map switch and map changes also refresh, since BtnPlace depends on mapShown.
    for (auto signal : {&MapContext::switchesChanged, &MapContext::mapChanged})
        connect(&map_, signal, this, &TLetter::refresh);
    refresh();
}

bool TLetter::eventFilter(QObject* watched, QEvent* event)
{
    // Consumes only a double-click on LblAll; every other event goes on to QDialog.
    if (watched == LblAll && event->type() == QEvent::MouseButtonDblClick) {
        labels_.sortByText();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TLetter::open()
{
    // openWindow records the window as open in the controller. refresh hides the window again
    // whenever windowOpened is false.
    labels_.openWindow();
    show();
    raise();
}

int TLetter::selectedRow() const
{
    // Prefers a selected row, then the current cell's row, and returns -1 when there is neither.
    const QModelIndexList rows = StringGrid1->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        return rows.front().row();
    const QModelIndex current = StringGrid1->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TLetter::selectRow(int row)
{
    // Invalid rows, including -1, are ignored without changing the selection.
    if (!labels_.table().valid(row))
        return;
    StringGrid1->selectRow(row);
    StringGrid1->scrollTo(model_->index(row, 0));
}

void TLetter::lookChanged()
{
    if (refreshing_)
        return;
    // Starts from the stored look, so fields this window does not show are kept. If no factor
    // radio is checked, factor keeps its old value.
    LabelLook look = labels_.controls().look;
    look.fixedSize = CBFixed->isChecked();
    look.whiteBack = CBWhite->isChecked();
    look.marks = CBMark->isChecked();
    look.texts = CBText->isChecked();
    for (int i = 0; i < 6; ++i)
        if (RBFactor[i]->isChecked())
            look.factor = i;
    labels_.setLook(look);
}

void TLetter::readFiles()
{
    // An empty list, from a cancelled dialog, reads nothing. CBAppend decides whether the files
    // are added to the table or replace it.
    const QStringList chosen = chooseFilesToRead();
    if (chosen.isEmpty())
        return;
    std::vector<std::string> paths;
    for (const QString& p : chosen)
        paths.push_back(p.toStdString());
    labels_.readFiles(paths, CBAppend->isChecked());
}

void TLetter::saveFile()
{
    // Any pending placement is cancelled before the save dialog opens.
    labels_.cancelPlacement();
    const std::optional<QString> path = chooseFileToSave();
    if (!path)
        return;
    labels_.save(path->toStdString());
}

void TLetter::searchLabels()
{
    const std::string wanted = EdSearch->text().toStdString();
    // The highlight is cleared before the first hit and again after the search ends.
    labels_.highlight(-1);
    // Each hit is highlighted and selected, then the user is asked whether to go on. findText from
    // at+1 resumes after the current hit: with hits at rows 3 and 8, the loop visits 3, then 8,
    // and ends when findText returns a negative index.
    for (int at = labels_.table().findText(wanted); at >= 0; at = labels_.table().findText(wanted, at + 1)) {
        labels_.highlight(at);
        selectRow(at);
        if (!dialogs_.ask(Message{"一個みつかりました．次の検索をしますか", "ラベル検索", MessageIcon::Question}))
            break;
    }
    labels_.highlight(-1);
}

void TLetter::refresh()
{
    // refreshing_ stays true until every control is set, so their handlers do not write back to
    // the controller.
    refreshing_ = true;
    const LabelControls& c = labels_.controls();
    RBMouse->setChecked(c.placement == LabelPlacement::Mouse);
    RBDegrees->setChecked(c.placement == LabelPlacement::Degrees);
    RBUnits->setChecked(c.placement == LabelPlacement::Units);
    // Text is replaced only when it differs, so the cursor does not jump while the user is typing.
    if (EdLon->text().toStdString() != c.lonText)
        EdLon->setText(QString::fromStdString(c.lonText));
    if (EdLat->text().toStdString() != c.latText)
        EdLat->setText(QString::fromStdString(c.latText));
    // Placing needs both the controller's permission and a shown map; saving also needs at least
    // one label.
    BtnPlace->setEnabled(c.placeEnabled && map_.mapShown());
    BtnSave->setEnabled(c.saveEnabled && !labels_.table().empty());
    BtnClear->setEnabled(c.clearEnabled);
    BtnReread->setEnabled(!c.files.empty());
    ImgColor->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border: 1px solid gray; }")
                                .arg(qcolorOf(c.color).name()));
    UDSize->setPosition(c.newSize);
    EdSize->setText(QString::number(c.newSize));
    setQuietly(CBFixed, c.look.fixedSize);
    setQuietly(CBWhite, c.look.whiteBack);
    setQuietly(CBMark, c.look.marks);
    setQuietly(CBText, c.look.texts);
    setQuietly(CBShow, c.shown);
    // A controller that reports the window closed hides it here.
    if (!c.windowOpened && isVisible())
        hide();
    for (int i = 0; i < 6; ++i) {
        // The blocker keeps these setChecked calls from reaching lookChanged during refresh.
        const QSignalBlocker block(RBFactor[i]);
        RBFactor[i]->setChecked(c.look.factor == i);
    }
    BtnAllShown->setText(c.allShown ? QStringLiteral("非表示") : QStringLiteral("表　示"));
    LblStatus->setText(QString::fromUtf8(c.status.c_str()));
    LblCount->setText(QString::number(labels_.table().count()));
    // The selection is read before reset and restored afterwards when still valid, because
    // resetting the model clears the selection.
    const int selected = selectedRow();
    model_->reset();
    if (labels_.table().valid(selected))
        StringGrid1->selectRow(selected);
    StringGrid2->setRowCount(static_cast<int>(c.files.size()));
    for (int i = 0; i < static_cast<int>(c.files.size()); ++i)
        StringGrid2->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(c.files[static_cast<size_t>(i)])));
    // The flag is cleared before the editor opens, so the text the user types is handled normally.
    refreshing_ = false;
    // A placed label waits for its text: its label cell is opened for typing, once.
    if (labels_.table().valid(c.editRow) && c.editRow != editing_ && isVisible()) {
        // editRow's Text column is the cell opened for typing.
        const QModelIndex cell = model_->index(c.editRow, static_cast<int>(LabelColumn::Text));
        StringGrid1->setCurrentIndex(cell);
        StringGrid1->scrollTo(cell);
        // The window is activated and the grid focused, so keystrokes go into the cell at once.
        activateWindow();
        StringGrid1->setFocus();
        StringGrid1->edit(cell);
    }
    // editing_ is updated even when the editor was not opened, for example while the window is
    // hidden. So a row skipped then is not opened later by a refresh with the same editRow.
    editing_ = c.editRow;
}

} // namespace oboro
