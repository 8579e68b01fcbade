/*
 * Builds the paint window's controls and connects each one to the paint controller, which holds
 * the palette, options, records and file name; the window keeps almost no state of its own. The
 * controller's changed signal and the map's mapChanged signal both call refresh, which rewrites
 * icons, enabled states and check marks from the controller, so a handler only has to call the
 * controller. The "..." and "//" buttons, the pattern chooser and the file dialogs all end in
 * controller calls. slotBeingEdited_ and chooserIndex_ carry the slot and the pattern index from a
 * "//" click to the chooser's later patternChosen signal. New, resume, end and legend only emit
 * signals for the owner to act on.
 */
#include "paint/gui/tmappaint.h"

#include "paint/gui/tpbrush.h"
#include "paint/paintcontroller.h"
#include "paint/paintfile.h"
#include "view/mapcontext.h"

#include <QButtonGroup>
#include <QHideEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QSpinBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace oboro {

namespace {
// Auto-default is turned off so that a button taking focus does not become the dialog's default
// button, which Enter in a field would then press.
QPushButton* makeButton(QWidget* parent, const QString& caption, const char* name, const QString& hint = {})
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}
// An empty hint leaves the tooltip unset; the object name is the only other setting.
QCheckBox* makeCheck(QWidget* parent, const QString& caption, const char* name, const QString& hint = {})
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        c->setToolTip(hint);
    return c;
}
} // namespace

// Qt::Tool together with WindowStaysOnTopHint keeps this small window above the other windows
// rather than behind the main window.
TMapPaint::TMapPaint(PaintController& paint, MapContext& map, MessageBoxSink& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), paint_(paint), map_(map), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("TMapPaint"));
    setWindowTitle(QStringLiteral("　ペイント　（塗り分け）"));
    // One chooser, owned by this window, serves the "//" button of every slot; setSlot retargets
    // it before each showing.
    chooser_ = new TPBrush(this);
    // The default colour dialog: a cancelled dialog returns an invalid QColor, which becomes
    // nothing; an accepted colour goes back through fromPixel. Pixels and Color are converted both
    // ways with toPixel and fromPixel.
    chooseColor = [this](Color current) -> std::optional<Color> {
        const QColor c = QColorDialog::getColor(QColor::fromRgb(toPixel(current)), this);
        if (!c.isValid())
            return std::nullopt;
        return fromPixel(c.rgb());
    };

    auto* top = new QVBoxLayout(this);

    auto* sets = new QGroupBox(QStringLiteral("塗り色"), this);
    auto* setsLayout = new QGridLayout(sets);
    colorSetGroup = new QButtonGroup(this);
    // The button id is also the colour set index passed to applyColorSet, four to a row: set 5
    // sits at row 1, column 1.
    for (int i = 0; i < kColorSetCount; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(colorSetName(i)), sets);
        colorSetGroup->addButton(r, i);
        setsLayout->addWidget(r, i / 4, i % 4);
    }
    // Only idClicked applies a set, and setChecked does not emit it, so checking set 0 here leaves
    // the palette as it is.
    colorSetGroup->button(0)->setChecked(true);
    connect(colorSetGroup, &QButtonGroup::idClicked, &paint_, &PaintController::applyColorSet);
    top->addWidget(sets);

    auto* swatchGrid = new QGridLayout;
    // Each slot takes two grid rows: the swatch on top and "..." and "//" below it, with the slot
    // number spanning both. Slot s starts at row (s/4)*2 and column (s%4)*2, so slot 5 takes rows
    // 2–3, its number in column 2 and its swatch in column 3.
    for (int s = 0; s < kPaintSlots; ++s) {
        auto* sw = new QToolButton(this);
        sw->setObjectName(QStringLiteral("Swatch%1").arg(s + 1));
        sw->setFixedSize(34, 34);
        sw->setIconSize(QSize(26, 26));
        // The swatch is checkable only so that refresh can show the selected slot as pressed.
        sw->setCheckable(true);
        if (s == 0)
            sw->setToolTip(QStringLiteral("塗り色"));
        swatches_[s] = sw;
        auto* dots = new QToolButton(this);
        dots->setText(QStringLiteral("..."));
        dots->setObjectName(QStringLiteral("ColorButton%1").arg(s + 1));
        dots->setToolTip(QStringLiteral("色設定"));
        auto* pat = new QToolButton(this);
        pat->setText(QStringLiteral("//"));
        pat->setObjectName(QStringLiteral("PatternButton%1").arg(s + 1));
        pat->setToolTip(QStringLiteral("パターン選択"));
        const int row = (s / 4) * 2;
        const int col = (s % 4) * 2;
        swatchGrid->addWidget(new QLabel(QString::number(s + 1), this), row, col, 2, 1, Qt::AlignRight);
        swatchGrid->addWidget(sw, row, col + 1, Qt::AlignLeft);
        auto* small = new QHBoxLayout;
        small->addWidget(dots);
        small->addWidget(pat);
        swatchGrid->addLayout(small, row + 1, col + 1);
        // A click only asks the controller to select the slot; the checked state is set afterwards
        // by refresh from selectedSlot.
        connect(sw, &QToolButton::clicked, this, [this, s] { paint_.selectSlot(s); });
        // The dialog opens on the slot's current colour. If chooseColor is empty or the dialog is
        // cancelled, the slot is left alone; otherwise the colour goes to editSlot together with
        // the last chosen pattern index.
        connect(dots, &QToolButton::clicked, this, [this, s] {
            const std::optional<Color> c = chooseColor ? chooseColor(paint_.palette().colors[s]) : std::nullopt;
            if (c)
                editSlot(s, c);
        });
        // The slot is stored first because patternChosen carries only the index, not the slot. The
        // chooser shows the slot's colour and the last index chosen, and raise brings it to the
        // front if it is already open.
        connect(pat, &QToolButton::clicked, this, [this, s] {
            slotBeingEdited_ = s;
            chooser_->setSlot(s + 1, paint_.palette().colors[s], chooserIndex_);
            chooser_->show();
            chooser_->raise();
        });
    }
    top->addLayout(swatchGrid);
    // The index is stored before editSlot, which reads chooserIndex_. Passing nothing keeps the
    // slot's present colour.
    connect(chooser_, &TPBrush::patternChosen, this, [this](int index) {
        chooserIndex_ = index;
        editSlot(slotBeingEdited_, std::nullopt);
    });

    auto* row1 = new QHBoxLayout;
    BtnReset = makeButton(this, QStringLiteral("色リセット"), "BtnReset", QStringLiteral("塗り色・パターンを初期状態に戻す"));
    row1->addWidget(BtnReset);
    row1->addWidget(new QLabel(QStringLiteral("ペイント回数"), this));
    LblPaint = new QLabel(QStringLiteral("0"), this);
    LblPaint->setObjectName(QStringLiteral("LblPaint"));
    row1->addWidget(LblPaint);
    row1->addStretch();
    top->addLayout(row1);
    // Puts the colour set radio back to set 0 to match the reset palette; setChecked does not emit
    // idClicked, so no colour set is applied.
    connect(BtnReset, &QPushButton::clicked, this, [this] {
        paint_.resetPalette();
        colorSetGroup->button(0)->setChecked(true);
    });

    auto* row2 = new QHBoxLayout;
    CBShow = makeCheck(this, QStringLiteral("表示"), "CBShow", QStringLiteral("ペイントの表示/非表示"));
    CBShow->setChecked(true);
    CBWhite = makeCheck(this, QStringLiteral("背景白色"), "CBWhite");
    CBKuPaint = makeCheck(this, QStringLiteral("区ペイント"), "CBKuPaint", QStringLiteral("区境界で塗り分ける"));
    CBOldPaint = makeCheck(this, QStringLiteral("旧町村ペイント"), "CBOldPaint", QStringLiteral("旧町村境界で塗り分ける"));
    CBTownName = makeCheck(this, QStringLiteral("市町村名"), "CBTownName", QStringLiteral("市区町村名の表示"));
    for (QCheckBox* c : {CBShow, CBWhite, CBKuPaint, CBOldPaint, CBTownName})
        row2->addWidget(c);
    top->addLayout(row2);
    // Each box is paired with the PaintOptions member it switches, so one loop connects all five
    // to setOption.
    const std::pair<QCheckBox*, bool PaintOptions::*> options[] = {{CBShow, &PaintOptions::show},
                                                                   {CBWhite, &PaintOptions::whiteBackground},
                                                                   {CBKuPaint, &PaintOptions::wardPaint},
                                                                   {CBOldPaint, &PaintOptions::preMergerPaint},
                                                                   {CBTownName, &PaintOptions::namesOverPaint}};
    // option is copied into the capture because a C++17 lambda cannot capture a structured
    // binding. toggled also fires on programmatic changes, which is why refresh blocks these
    // boxes' signals.
    for (auto [box, option] : options)
        connect(box, &QCheckBox::toggled, this, [this, option = option](bool on) { paint_.setOption(option, on); });

    auto* row3 = new QHBoxLayout;
    BtnNew = makeButton(this, QStringLiteral("新規ペイント"), "BtnNew");
    BtnResume = makeButton(this, QStringLiteral("追加ペイント"), "BtnResume", QStringLiteral("ペインと作業を続ける"));
    BtnUndo = makeButton(this, QStringLiteral("前に戻す"), "BtnUndo", QStringLiteral("ペイント前に戻る"));
    BtnEnd = makeButton(this, QStringLiteral("ペイント終了"), "BtnEnd");
    BtnClose = makeButton(this, QStringLiteral("閉じる"), "BtnClose");
    for (QPushButton* b : {BtnNew, BtnResume, BtnUndo, BtnEnd, BtnClose})
        row3->addWidget(b);
    top->addLayout(row3);
    // Starting, resuming and ending painting also concern the owner, so these buttons only emit
    // signals; undo goes straight to the controller.
    connect(BtnNew, &QPushButton::clicked, this, &TMapPaint::startRequested);
    connect(BtnResume, &QPushButton::clicked, this, &TMapPaint::resumeRequested);
    connect(BtnUndo, &QPushButton::clicked, &paint_, &PaintController::undo);
    connect(BtnEnd, &QPushButton::clicked, this, &TMapPaint::endRequested);
    // 閉じる asks for confirmation before hiding; the title bar and Esc do not go through askClose.
    connect(BtnClose, &QPushButton::clicked, this, &TMapPaint::askClose);

    buildFileControls(top);

    // The legend: 凡例編集 opens the legend window, with the slots' samples copied first
    // while 凡例記号コピー is checked.
    auto* row5 = new QHBoxLayout;
    // The checkbox state is read when the button is clicked and sent with legendRequested.
    BtnLegend = makeButton(this, QStringLiteral("凡例編集"), "BtnLegend", QStringLiteral("地図凡例編集ウインドウを新規に開く"));
    CBLegendCopy = makeCheck(this, QStringLiteral("凡例記号コピー"), "CBLegendCopy",
                             QStringLiteral("設定されている色・パターンを凡例にコピーする"));
    CBLegendCopy->setChecked(true);
    row5->addWidget(BtnLegend);
    row5->addWidget(CBLegendCopy);
    row5->addStretch();
    top->addLayout(row5);
    connect(BtnLegend, &QPushButton::clicked, this, [this] { emit legendRequested(CBLegendCopy->isChecked()); });

    // refresh runs once at the end of construction, so the controls match the controller before
    // the first signal arrives.
    connect(&paint_, &PaintController::changed, this, &TMapPaint::refresh);
    connect(&map_, &MapContext::mapChanged, this, &TMapPaint::refresh);
    refresh();
    // SetFixedSize sizes the window to its layout's size hint and stops the user from resizing it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

namespace {
// "A (*.x)|*.x|B (*.*)|*.*" as the filter list of a file dialog.
QString dialogFilter(const QString& filter)
{
    // Parts at even indexes are the descriptions and the parts that follow them are patterns,
    // which Qt reads from the description itself. For example, "A (*.x)|*.x|B (*.*)|*.*" gives "A
    // (*.x);;B (*.*)". A last part with no partner is dropped, because the loop needs i + 1 inside
    // the list.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i];
    return out.join(QStringLiteral(";;"));
}
} // namespace

void TMapPaint::buildFileControls(QVBoxLayout* top)
{
    auto* grid = new QGridLayout;
    CBNamePaint = makeCheck(this, QStringLiteral("市町村指定"), "CBNamePaint", QStringLiteral("市区町村名による一括ペイント"));
    CmbNames = new QComboBox(this);
    CmbNames->setObjectName(QStringLiteral("CmbNames"));
    // The combo is editable, so a name that is not listed can still be typed for 実行; NoInsert
    // keeps typed text out of the list.
    CmbNames->setEditable(true);
    CmbNames->setInsertPolicy(QComboBox::NoInsert);
    CmbNames->setMaxVisibleItems(12);
    CmbNames->setMinimumContentsLength(12);
    CmbNames->setToolTip(QStringLiteral("一括ペイントする市町村名"));
    CmbNames->setEditText(QStringLiteral("市区町村名"));
    BtnNameRun = makeButton(this, QStringLiteral("実行"), "BtnNameRun");
    grid->addWidget(CBNamePaint, 0, 0);
    grid->addWidget(CmbNames, 0, 1, 1, 2);
    grid->addWidget(BtnNameRun, 0, 3);

    BtnLoad = makeButton(this, QStringLiteral("読　込"), "BtnLoad", QStringLiteral("ペイントファイルの読み込み"));
    BtnSave = makeButton(this, QStringLiteral("保　存"), "BtnSave", QStringLiteral("ペイント作業を保存"));
    CBColorsOnly = makeCheck(this, QStringLiteral("塗り色のみ"), "CBColorsOnly");
    CBAppend = makeCheck(this, QStringLiteral("追加読込"), "CBAppend");
    grid->addWidget(BtnLoad, 1, 0);
    grid->addWidget(BtnSave, 1, 1);
    grid->addWidget(CBColorsOnly, 1, 2);
    grid->addWidget(CBAppend, 1, 3);

    BtnData = makeButton(this, QStringLiteral("データ"), "BtnData", QStringLiteral("データファイルによるペイント"));
    SpinClasses = new QSpinBox(this);
    SpinClasses->setObjectName(QStringLiteral("SpinClasses"));
    // Starts at 5 classes; the spin box keeps the value between kMinClasses and kMaxClasses.
    SpinClasses->setRange(kMinClasses, kMaxClasses);
    SpinClasses->setValue(5);
    SpinClasses->setSuffix(QStringLiteral(" 階級"));
    SpinClasses->setToolTip(QStringLiteral("統計データを塗り分ける階級の数"));
    CmbClassMethod = new QComboBox(this);
    CmbClassMethod->setObjectName(QStringLiteral("CmbClassMethod"));
    CmbClassMethod->addItems({QStringLiteral("等間隔"), QStringLiteral("分位数")});
    CmbClassMethod->setToolTip(QStringLiteral("階級の分け方"));
    grid->addWidget(BtnData, 2, 0);
    grid->addWidget(SpinClasses, 2, 1);
    grid->addWidget(CmbClassMethod, 2, 2);

    top->addLayout(grid);
    LblFile = new QLabel(this);
    LblFile->setObjectName(QStringLiteral("LblFile"));
    top->addWidget(LblFile);

    // The default file dialog. An open dialog accepts only an existing file. A save dialog accepts
    // any name, adds "pnt" when no suffix is typed and starts on lastPaintFile_. Cancelling, or a
    // dialog with no selection, gives nothing; otherwise the first selected file is returned.
    askFileName = [this](bool saving, const QString& filter) -> std::optional<QString> {
        QFileDialog dialog(this, saving ? QStringLiteral("ペイントファイルの保存") : QString(), QString(),
                           dialogFilter(filter));
        dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (saving) {
            dialog.setDefaultSuffix(QStringLiteral("pnt"));
            if (!lastPaintFile_.isEmpty())
                dialog.selectFile(lastPaintFile_);
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().front();
    };

    // The name list and 実行 stay disabled until 市町村指定 is switched on and the list holds names.
    CmbNames->setEnabled(false);
    BtnNameRun->setEnabled(false);
    connect(BtnLoad, &QPushButton::clicked, this, &TMapPaint::load);
    connect(BtnSave, &QPushButton::clicked, this, &TMapPaint::save);
    connect(BtnData, &QPushButton::clicked, this, &TMapPaint::paintData);
    connect(CBNamePaint, &QCheckBox::toggled, this, &TMapPaint::nameListToggled);
    // The edit text is passed as UTF-8 through toStdString, whether it was picked from the list or
    // typed.
    connect(BtnNameRun, &QPushButton::clicked, this,
            [this] { paint_.paintByName(CmbNames->currentText().toStdString()); });
}

bool TMapPaint::legendCopiesSamples() const { return CBLegendCopy->isChecked(); }

void TMapPaint::nameListToggled(bool on)
{
    // Both controls are disabled first, so switching off, or a list with no names, leaves them
    // unusable.
    CmbNames->setEnabled(false);
    BtnNameRun->setEnabled(false);
    if (on) {
        // The names of the map in view; the list and 実行 can be used while it holds names.
        const std::vector<std::string>& names = paint_.buildNameList();
        CmbNames->clear();
        for (const std::string& n : names)
            CmbNames->addItem(QString::fromStdString(n));
        CmbNames->setEnabled(!names.empty());
        BtnNameRun->setEnabled(!names.empty());
    }
    CmbNames->setEditText(QStringLiteral("ボタンを押す"));
}

void TMapPaint::paintData()
{
    // The data file is chosen with an open dialog. Index 1 of the method combo means quantiles;
    // anything else means equal intervals.
    const std::optional<QString> path = askFileName(false, QString::fromUtf8(kDataPaintFilter));
    if (!path)
        return;
    const std::optional<DataPaintOutcome> out =
        paint_.dataPaint(path->toStdString(), SpinClasses->value(),
                         CmbClassMethod->currentIndex() == 1 ? ClassMethod::Quantiles : ClassMethod::EqualIntervals);
    if (!out)
        return; // refused: the file shown stays the last one that was read
    // Only the file name is shown, without its directory.
    LblFile->setText(QFileInfo(*path).fileName());
    // An outcome with no classes updates the file label but shows no summary.
    if (out->classes.empty())
        return;
    // The classes of a statistics file, slot by slot.
    std::string text = "塗り分けた階級（" + std::to_string(out->painted) + " か所）：";
    for (const ClassRow& r : out->classes)
        text += "\n  " + std::to_string(r.slot + 1) + "  " + r.text;
    if (out->elsewhere > 0)
        text += "\n\nこの地図にない市区町村 " + std::to_string(out->elsewhere) + " 件は塗っていません";
    dialogs_.show(text, "データペイント");
}

void TMapPaint::load()
{
    // With 塗り色のみ checked the user must confirm first; saying no ends the load before the file
    // dialog opens.
    if (CBColorsOnly->isChecked() &&
        !showMessage(this, "背景色と塗り色のみ読み込みますがよろしいですか　　", "ペイントファイル読込", MessageIcon::Question))
        return;
    const std::optional<QString> path = askFileName(false, QString::fromUtf8(kPaintFileFilter));
    if (!path)
        return;
    // A refused file changes nothing: the file shown and the save dialog's name stay.
    if (!paint_.loadFile(path->toStdString(), CBColorsOnly->isChecked(), CBAppend->isChecked()))
        return;
    // Only a load the controller accepts updates the label and lastPaintFile_, the name the save
    // dialog starts on.
    LblFile->setText(QFileInfo(*path).fileName());
    lastPaintFile_ = QFileInfo(*path).fileName();
}

void TMapPaint::save()
{
    // The same confirmation guards a colours-only save. The label changes only when saveFile
    // reports success.
    if (CBColorsOnly->isChecked() &&
        !showMessage(this, "背景色と塗り色のみ保存しますがよろしいですか　　", "ペイントファイル読込", MessageIcon::Question))
        return;
    const std::optional<QString> path = askFileName(true, QString::fromUtf8(kPaintFileFilter));
    if (!path)
        return;
    if (paint_.saveFile(path->toStdString(), CBColorsOnly->isChecked()))
        LblFile->setText(QFileInfo(*path).fileName());
}

void TMapPaint::editSlot(int slot, std::optional<Color> color)
{
    // Colour and pattern always go to setSlot together. A missing colour keeps the slot's current
    // one, and the pattern is always kChooserPatterns[chooserIndex_], the last pattern chosen in
    // the chooser.
    slotBeingEdited_ = slot;
    paint_.setSlot(slot, color.value_or(paint_.palette().colors[slot]), kChooserPatterns[chooserIndex_]);
}

void TMapPaint::refresh()
{
    // Reads the whole state from the controller on every call, so a control never keeps a value of
    // its own across a change.
    const bool painting = paint_.painting();
    const bool map = map_.mapShown();
    const int count = paint_.records().count();
    const PaintPalette& palette = paint_.palette();
    for (int s = 0; s < kPaintSlots; ++s) {
        swatches_[s]->setIcon(QPixmap::fromImage(swatchImage(palette.colors[s], palette.patterns[s])));
        // Swatches can be used only while painting.
        swatches_[s]->setEnabled(painting);
        swatches_[s]->setChecked(s == paint_.selectedSlot()); // the chosen swatch is shown flat (pressed)
    }
    BtnEnd->setEnabled(painting);
    // Undo needs painting in progress and at least one paint record.
    BtnUndo->setEnabled(painting && count > 0);
    // New and resume need a map shown and no painting running; closing the window and 表示 are
    // locked while painting.
    BtnResume->setEnabled(!painting && map);
    BtnNew->setEnabled(!painting && map);
    BtnClose->setEnabled(!painting);
    CBShow->setEnabled(!painting);
    LblPaint->setText(QString::number(count));
    const PaintOptions& o = paint_.options();
    const std::pair<QCheckBox*, bool> boxes[] = {{CBShow, o.show},
                                                 {CBWhite, o.whiteBackground},
                                                 {CBKuPaint, o.wardPaint},
                                                 {CBOldPaint, o.preMergerPaint},
                                                 {CBTownName, o.namesOverPaint}};
    // The signals are blocked so that setting a check from the controller does not fire toggled
    // and call setOption back with the same value.
    for (auto [box, on] : boxes) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
    BtnLegend->setEnabled(map);

    // Files and names.
    BtnSave->setEnabled(!painting && count > 0);
    BtnLoad->setEnabled(map);
    BtnData->setEnabled(map);
    // 市町村指定 works while painting; at other times it is off.
    if (!painting && CBNamePaint->isChecked()) {
        const QSignalBlocker block(CBNamePaint);
        CBNamePaint->setChecked(false);
        CmbNames->setEnabled(false);
        BtnNameRun->setEnabled(false);
    }
    CBNamePaint->setEnabled(painting);
    // A non-empty file name from the controller replaces the label; an empty one leaves the name
    // that load, save or data paint last wrote.
    if (!paint_.fileName().empty())
        LblFile->setText(QString::fromStdString(paint_.fileName()));
}

void TMapPaint::hideEvent(QHideEvent* e)
{
    // Only hides that come from within the program, such as hide() in askClose or a dialog close,
    // emit hiddenByUser; hides reported by the window system on its own, such as minimizing, do
    // not.
    QDialog::hideEvent(e);
    if (!e->spontaneous())
        emit hiddenByUser();
}

void TMapPaint::closeChooser() { chooser_->close(); }

void TMapPaint::askClose()
{
    // Answering no leaves the window open and everything as it was.
    if (!showMessage(this, "このウインドウを閉じると，ペイント作業を続けることはできなくなります　　　　\n閉じてもよろしいですか",
                     "ペイントウインドウの終了", MessageIcon::Question))
        return;
    hide();
}

} // namespace oboro
