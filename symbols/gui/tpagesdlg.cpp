/*
 * Builds the symbol palette window, a floating tool window with a tab per symbol sheet (map
 * symbols with the numbered marks and size box, other symbols, custom symbols) and an operations
 * tab, and forwards every user action to the SymbolController. The controller holds all state:
 * each button, box or file question calls one controller operation, and the controller's changed
 * signal runs refresh, which rewrites every label, enable state and check box from the palette and
 * stamp list. While refresh runs, the refreshing_ flag keeps the boxes it sets from calling back
 * into the controller. File and colour questions go through the replaceable chooseFile and
 * chooseColor members, which the constructor sets to the Qt dialogs.
 */
#include "symbols/gui/tpagesdlg.h"

#include "common/gui/controls.h"

#include "symbols/customsymbols.h"
#include "symbols/stamplayer.h"
#include "symbols/stamps.h"
#include "symbols/symbolcontroller.h"
#include "symbols/symbolpalette.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace oboro {

namespace {

// "地図記号ファイル(*.mrk)|*.mrk|すべて(*.*)|*.*" → the descriptions, as Qt wants them.
QString qtFilter(const QString& pairs)
{
    // The pairs alternate between a description and its pattern, so only the even indexes are
    // kept. For example "A(*.mrk)|*.mrk|B(*.*)|*.*" splits into 4 parts, and indexes 0 and 2 give
    // "A(*.mrk);;B(*.*)". Qt takes the patterns from the parentheses of each description.
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i < parts.size(); i += 2)
        out << parts[i];
    return out.join(QStringLiteral(";;"));
}

// Filters are kept in the bar-separated pair form and converted by qtFilter only when a dialog is
// built.
const char* const kMrkFilter = "地図記号ファイル(*.mrk)|*.mrk|すべて(*.*)|*.*";
const char* const kMksFilter = "記号位置ﾌｧｲﾙ(*.mks)|*.mks|すべて(*.*)|*.*";

} // namespace

TPagesDlg::TPagesDlg(SymbolController& symbols, MessageBoxSink& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), symbols_(symbols), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("TPagesDlg"));
    setWindowTitle(QStringLiteral("　記号パレット"));
    // The file question answers an empty string when the dialog is cancelled or nothing is
    // selected, and every caller treats empty as "do nothing".
    chooseFile = [this](const FileQuestion& q) -> QString {
        QFileDialog dialog(this, q.caption, q.folder, qtFilter(q.filter));
        dialog.setAcceptMode(q.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // A save question accepts a new name, while an open question accepts only an existing
        // file.
        dialog.setFileMode(q.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!q.defaultSuffix.isEmpty())
            dialog.setDefaultSuffix(q.defaultSuffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().front();
    };
    // QColorDialog returns an invalid colour on cancel, which becomes nullopt, so pickColor leaves
    // the palette colour as it was.
    chooseColor = [this](Color current) -> std::optional<Color> {
        const QColor c = QColorDialog::getColor(qcolorOf(current), this);
        if (!c.isValid())
            return std::nullopt;
        // Packs red into the low byte, green into the next and blue into the third. For example
        // red 255, green 128, blue 0 gives 255 | 32768 = 33023.
        return static_cast<Color>(c.red() | (c.green() << 8) | (c.blue() << 16));
    };

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    // 地図記号: the map symbols, the numbered marks and the size.
    QWidget* mapSheet = buildSymbolSheet(kFirstMapSymbol, kLastMapSymbol, 0);
    auto* marks = new QHBoxLayout;
    for (int k = 1; k <= kNumberedMarkCount; ++k) {
        auto* col = new QVBoxLayout;
        // The numbered marks are stored in buttons_ under keys 501 to 500+kNumberedMarkCount. That
        // way choose and reloadPictures treat them like the sheet buttons, and reloadPictures
        // looks up their icons by symbolFileName(500+k).
        QToolButton* b = buttons_[500 + k] = new QToolButton(mapSheet);
        b->setObjectName(QStringLiteral("mark%1").arg(k));
        b->setToolTip(QStringLiteral("mark%1").arg(k));
        b->setIconSize(QSize(16, 16));
        connect(b, &QToolButton::clicked, this, [this, k] { choose(500 + k); });
        auto* number = new QLabel(QString::number(k), mapSheet);
        number->setAlignment(Qt::AlignHCenter);
        col->addWidget(b);
        col->addWidget(number);
        marks->addLayout(col);
    }
    CBStandard = checkBox(mapSheet, "CBStandard", QStringLiteral("標準"), QStringLiteral("地図記号のサイズ (標準 16 / 小 14)"));
    LblSize = named(new QLabel(mapSheet), "LblSize");
    marks->addStretch();
    marks->addWidget(CBStandard);
    marks->addWidget(LblSize);
    // buildSymbolSheet gives every page a QVBoxLayout, so this cast holds. Index 1 places the
    // marks row after the symbol grid and before the stamp state row.
    static_cast<QVBoxLayout*>(mapSheet->layout())->insertLayout(1, marks);
    PageControl1->addTab(mapSheet, QStringLiteral("地図記号"));
    PageControl1->addTab(buildSymbolSheet(kFirstOtherSymbol, kLastOtherSymbol, 1), QStringLiteral("その他"));
    QWidget* customSheet = buildSymbolSheet(kFirstCustomSymbol, kLastCustomSymbol, 2);
    EdCustomFolder = named(new QLineEdit(customSheet), "EdCustomFolder");
    EdCustomFolder->setReadOnly(true);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("カスタム記号の保存フォルダ名"), customSheet));
    folderRow->addWidget(EdCustomFolder, 1);
    // Like the marks row, the folder row goes between the grid and the state row of the custom
    // sheet.
    static_cast<QVBoxLayout*>(customSheet->layout())->insertLayout(1, folderRow);
    PageControl1->addTab(customSheet, QStringLiteral("カスタム"));

    // 記号操作.
    auto* ops = new QWidget;
    auto* opsGrid = new QGridLayout(ops);
    BtnCustomDel = button(ops, "BtnCustomDel", QStringLiteral("削　除"), QStringLiteral("設定されているカスタム記号を削除"));
    BtnCustomLoad = button(ops, "BtnCustomLoad", QStringLiteral("呼　出"), QStringLiteral("カスタム記号を呼び出す"));
    BtnCustomSave = button(ops, "BtnCustomSave", QStringLiteral("保　存"), QStringLiteral("設定されているカスタム記号を保存"));
    BtnFileLoad = button(ops, "BtnFileLoad", QStringLiteral("ファイル読込"), QStringLiteral("地図記号ファイルを開く"));
    BtnFileSave = button(ops, "BtnFileSave", QStringLiteral("ファイル保存"), QStringLiteral("地図記号をファイルに保存"));
    LblFileName = named(new QLabel(ops), "LblFileName");
    opsGrid->addWidget(new QLabel(QStringLiteral("カスタム記号"), ops), 0, 0);
    opsGrid->addWidget(BtnCustomDel, 0, 1);
    opsGrid->addWidget(BtnCustomLoad, 0, 2);
    opsGrid->addWidget(BtnCustomSave, 0, 3);
    opsGrid->addWidget(new QLabel(QStringLiteral("地図記号ファイル"), ops), 1, 0);
    opsGrid->addWidget(BtnFileLoad, 1, 1);
    opsGrid->addWidget(BtnFileSave, 1, 2);
    opsGrid->addWidget(LblFileName, 2, 0, 1, 4);
    opsGrid->setRowStretch(3, 1);
    PageControl1->addTab(ops, QStringLiteral("記号操作"));

    // The foot of the window.
    ImgPreview = named(new QLabel(this), "ImgPreview");
    ImgPreview->setFixedSize(20, 20);
    ImgPreview->setAlignment(Qt::AlignCenter);
    BtnUndo = button(this, "BtnUndo", QStringLiteral("戻 す"), QStringLiteral("一つ前に戻す"));
    BtnClose = button(this, "BtnClose", QStringLiteral("閉じる"));
    BtnShow = button(this, "BtnShow", QStringLiteral("非表示"), QStringLiteral("記号を表示しない"));
    BtnClear = button(this, "BtnClear", QStringLiteral("クリア"), QStringLiteral("記号編集を破棄する"));
    BtnDisable = button(this, "BtnDisable", QStringLiteral("無 効"), QStringLiteral("記号スタンプ機能を無効にする"));
    ShapeColor = button(this, "ShapeColor", QString(), QStringLiteral("色設定"));
    ShapeColor->setFixedSize(28, 18);
    ShapeColor->setFlat(true);
    BtnColor = button(this, "BtnColor", QStringLiteral("..."), QStringLiteral("色設定（白色不可）"));
    BtnColor->setFixedWidth(28);
    LblCount = named(new QLabel(QStringLiteral("0"), this), "LblCount");
    CBTransparent = checkBox(this, "CBTransparent", QStringLiteral("透明"), QStringLiteral("記号背景を透明にする"));
    BtnMksSave = button(this, "BtnMksSave", QStringLiteral("保存"), QStringLiteral("地図記号位置ﾃﾞｰﾀを保存"));
    BtnMksLoad = button(this, "BtnMksLoad", QStringLiteral("読込"), QStringLiteral("地図記号位置ﾌｧｲﾙを開く"));
    CBAppend = checkBox(this, "CBAppend", QStringLiteral("追加読込"), QStringLiteral("地図記号位置ﾃﾞｰﾀを追加する"));
    CBPosition = checkBox(this, "CBPosition", QStringLiteral("指定"), QStringLiteral("経緯度で位置を指定"));
    EdLon = named(new QLineEdit(QStringLiteral("ddd.mmss"), this), "EdLon");
    EdLat = named(new QLineEdit(QStringLiteral("dd.mmss"), this), "EdLat");
    EdLon->setToolTip(QStringLiteral("ddd.mmssで指定"));
    EdLat->setToolTip(QStringLiteral("ddd.mmssで指定"));
    BtnPlace = button(this, "BtnPlace", QStringLiteral("実行"), QStringLiteral("指定された経緯度に記号表示"));
    CBGsi = checkBox(this, "CBGsi", QStringLiteral("GSI 補正"), QStringLiteral("ウォッちず読み取り補正"));

    auto* foot = new QGridLayout;
    foot->addWidget(new QLabel(QStringLiteral("記号"), this), 0, 0);
    foot->addWidget(ImgPreview, 0, 1);
    foot->addWidget(BtnUndo, 0, 2);
    foot->addWidget(BtnShow, 0, 3);
    foot->addWidget(BtnClear, 0, 4);
    foot->addWidget(BtnDisable, 0, 5);
    foot->addWidget(BtnClose, 0, 6);
    foot->addWidget(new QLabel(QStringLiteral("色"), this), 1, 0);
    foot->addWidget(ShapeColor, 1, 1);
    foot->addWidget(BtnColor, 1, 2);
    foot->addWidget(LblCount, 1, 3);
    foot->addWidget(CBTransparent, 1, 4);
    foot->addWidget(BtnMksSave, 1, 5);
    foot->addWidget(BtnMksLoad, 1, 6);
    foot->addWidget(CBAppend, 1, 7);
    foot->addWidget(CBPosition, 2, 0, 1, 2);
    foot->addWidget(new QLabel(QStringLiteral("経度"), this), 2, 2);
    foot->addWidget(EdLon, 2, 3, 1, 2);
    foot->addWidget(new QLabel(QStringLiteral("緯度"), this), 2, 5);
    foot->addWidget(EdLat, 2, 6);
    foot->addWidget(BtnPlace, 2, 7);
    foot->addWidget(CBGsi, 3, 6, 1, 2);
    auto* all = new QVBoxLayout(this);
    all->addWidget(PageControl1);
    all->addLayout(foot);

    connect(BtnUndo, &QPushButton::clicked, &symbols_, &SymbolController::undo);
    // The controller receives ask so it can put its question to the user before anything is
    // cleared.
    connect(BtnClear, &QPushButton::clicked, this, [this] { symbols_.clear([this](const Message& m) { return ask(m); }); });
    connect(BtnShow, &QPushButton::clicked, &symbols_, &SymbolController::toggleShown);
    connect(BtnDisable, &QPushButton::clicked, &symbols_, &SymbolController::toggleDisabled);
    // 閉じる and the window's own close: clicks no longer stamp.
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, &symbols_, &SymbolController::closePalette);
    connect(BtnColor, &QPushButton::clicked, this, &TPagesDlg::pickColor);
    connect(ShapeColor, &QPushButton::clicked, this, &TPagesDlg::pickColor);
    // refresh sets this box from the palette. The guard keeps that value from being written back
    // to the controller, which would emit changed and run refresh again.
    connect(CBTransparent, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_)
            symbols_.setTransparent(on);
    });
    connect(CBStandard, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_)
            symbols_.setSize(on ? kStandardStamp : kSmallStamp);
    });
    // The position box changes nothing in the controller; refresh enables or disables the
    // longitude and latitude fields and 実行 from it.
    connect(CBPosition, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(BtnPlace, &QPushButton::clicked, this, [this] {
        // The field texts go to the controller as they stand, including the hint texts the fields
        // start with. Parsing them and using the GSI box are up to the controller.
        symbols_.stampAtLonLat(EdLon->text().toStdString(), EdLat->text().toStdString(), CBGsi->isChecked());
    });
    connect(BtnMksSave, &QPushButton::clicked, this, &TPagesDlg::saveMks);
    connect(BtnMksLoad, &QPushButton::clicked, this, &TPagesDlg::readMks);
    connect(BtnFileLoad, &QPushButton::clicked, this, &TPagesDlg::readMrk);
    connect(BtnFileSave, &QPushButton::clicked, this, &TPagesDlg::saveMrk);
    connect(BtnCustomDel, &QPushButton::clicked, this, &TPagesDlg::deleteCustom);
    connect(BtnCustomLoad, &QPushButton::clicked, this, &TPagesDlg::copyCustomIn);
    connect(BtnCustomSave, &QPushButton::clicked, this, &TPagesDlg::copyCustomOut);
    // Every change in the controller rewrites all controls, including changes made from the main
    // window.
    connect(&symbols_, &SymbolController::changed, this, &TPagesDlg::refresh);

    // reloadPictures sets the icons from the controller's pictures and then refreshes the
    // controls.
    reloadPictures();
    refresh();
}

// Lays out the buttons 11 to a row. For example, with n - first = 23 the button goes to row 2,
// column 1.
QWidget* TPagesDlg::buildSymbolSheet(int first, int last, int sheet)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int n = first; n <= last; ++n) {
        auto* b = new QToolButton(page);
        b->setObjectName(QStringLiteral("Symbol%1").arg(n));
        b->setIconSize(QSize(16, 16));
        // Map symbols get their name from kMapSymbolNames, indexed from kFirstMapSymbol; all other
        // symbols show their number.
        b->setToolTip(isMapSymbol(n) ? QString::fromUtf8(kMapSymbolNames[n - kFirstMapSymbol]) : QString::number(n));
        connect(b, &QToolButton::clicked, this, [this, n] { choose(n); });
        grid->addWidget(b, (n - first) / 11, (n - first) % 11);
        buttons_[n] = b;
    }
    column->addLayout(grid);
    auto* state = new QHBoxLayout;
    LblStamp[sheet] = new QLabel(QStringLiteral("スタンプ"), page);
    LblStampState[sheet] = new QLabel(page);
    LblStampState[sheet]->setObjectName(QStringLiteral("LblStampState%1").arg(sheet));
    state->addStretch();
    state->addWidget(LblStamp[sheet]);
    state->addWidget(LblStampState[sheet]);
    column->addLayout(state);
    column->addStretch();
    return page;
}

QString TPagesDlg::markFolder() const { return symbols_.markFolder(); }

void TPagesDlg::reloadPictures()
{
    symbols_.reloadPictures();
    // Each button, marks included, gets the standard-size picture for its number. When that
    // picture is missing it falls back to the blank symbol file, and when that is missing too it
    // gets no icon.
    for (auto [n, b] : buttons_) {
        const std::string file = symbolFileName(n, kStandardStamp);
        QImage pic = symbols_.picture(file, kStandardStamp);
        if (pic.isNull())
            pic = symbols_.picture(kBlankSymbolFile, kStandardStamp);
        b->setIcon(pic.isNull() ? QIcon() : QIcon(QPixmap::fromImage(pic)));
    }
    refresh();
}

void TPagesDlg::refresh()
{
    refreshing_ = true;
    const SymbolPalette& p = symbols_.palette();
    const int count = static_cast<int>(symbols_.stamps().size());
    LblCount->setText(QString::number(count));
    // The preview: the current symbol in the current colour.
    QImage pic = p.chosen ? symbols_.picture(symbolFileName(p.symbol, kStandardStamp), kStandardStamp)
                          : QImage();
    ImgPreview->setPixmap(pic.isNull() ? QPixmap() : QPixmap::fromImage(recolouredSymbol(pic, p.color)));
    ShapeColor->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid gray; }")
                                  .arg(qcolorOf(p.color).name()));
    setQuietly(CBTransparent, p.transparent);
    setQuietly(CBStandard, p.size == kStandardStamp);
    // Any size that is neither small nor large is labelled 標準.
    LblSize->setText(p.size == kSmallStamp ? QStringLiteral("小") : p.size == kLargeStamp ? QStringLiteral("大")
                                                                                           : QStringLiteral("標準"));
    const bool shown = symbols_.shown();
    BtnShow->setText(shown ? QStringLiteral("非表示") : QStringLiteral("表示"));
    BtnShow->setToolTip(shown ? QStringLiteral("記号を表示しない") : QStringLiteral("記号を表示する"));
    BtnDisable->setText(p.disabled ? QStringLiteral("有効") : QStringLiteral("無 効"));
    BtnDisable->setToolTip(p.disabled ? QStringLiteral("スタンプ機能を有効にする")
                                      : QStringLiteral("記号スタンプ機能を無効にする"));
    // The state labels of all three sheets show the same enabled or disabled state.
    for (QLabel* l : LblStampState) {
        l->setText(p.disabled ? QStringLiteral("無効") : QStringLiteral("有効"));
        l->setStyleSheet(p.disabled ? QStringLiteral("QLabel { color: red; }") : QStringLiteral("QLabel { color: blue; }"));
    }
    // Undo, clear, position save, show/hide and file save all depend on there being at least one
    // stamp.
    for (QPushButton* b : {BtnUndo, BtnClear, BtnMksSave, BtnShow})
        b->setEnabled(count > 0);
    BtnFileSave->setEnabled(count > 0);
    const bool typed = CBPosition->isChecked();
    EdLon->setEnabled(typed);
    EdLat->setEnabled(typed);
    BtnPlace->setEnabled(typed);
    LblFileName->setText(QString::fromStdString(p.lastFileName));
    refreshing_ = false;
}

void TPagesDlg::openFromMainWindow()
{
    show();
    raise();
    // The window is shown and raised before the controller is told, so any question that
    // openPalette asks appears over the palette.
    symbols_.openPalette([this](const Message& m) { return ask(m); });
}

void TPagesDlg::choose(int symbol)
{
    symbols_.choose(symbol);
}

// The press position and PageControl1's geometry are both in this window's coordinates, so the
// test is whether the press fell inside the tab area.
void TPagesDlg::mousePressEvent(QMouseEvent* e)
{
    // A press on the 地図記号 sheet outside its pictures arms the current symbol again.
    if (PageControl1->currentIndex() == 0 && symbols_.palette().chosen &&
        PageControl1->geometry().contains(e->position().toPoint()))
        symbols_.choose(symbols_.palette().symbol);
    QDialog::mousePressEvent(e);
}

void TPagesDlg::pickColor()
{
    // The colour dialog starts at the palette's current colour.
    const std::optional<Color> c = chooseColor(symbols_.palette().color);
    if (c)
        symbols_.setColor(*c);
}

void TPagesDlg::readMrk()
{
    // The fields are, in order: save flag, caption, starting folder, bar-separated filter and
    // default suffix.
    const QString name = chooseFile({false, QStringLiteral("地図記号ファイルを開く"), markFolder(), QString::fromUtf8(kMrkFilter), {}});
    if (name.isEmpty())
        return;
    // The name is remembered only when the read succeeds, and saveMrk then starts its dialog from
    // it.
    if (symbols_.read(name.toStdString(), StampFileKind::Mrk, false))
        mrkName_ = name;
}

void TPagesDlg::saveMrk()
{
    // The save dialog starts at the last .mrk name read or written, and at the mark folder before
    // there is one.
    const QString name = chooseFile({true, QStringLiteral("地図記号ファイルを保存"), mrkName_.isEmpty() ? markFolder() : mrkName_,
                                     QString::fromUtf8(kMrkFilter), QStringLiteral("mrk")});
    if (name.isEmpty())
        return;
    if (symbols_.write(name.toStdString(), StampFileKind::Mrk))
        mrkName_ = name;
}

void TPagesDlg::readMks()
{
    const QString name = chooseFile({false, QStringLiteral("地図記号位置ﾌｧｲﾙを開く"), QString(), QString::fromUtf8(kMksFilter), {}});
    // The append box is passed to the controller for the read.
    if (!name.isEmpty())
        symbols_.read(name.toStdString(), StampFileKind::Mks, CBAppend->isChecked());
}

void TPagesDlg::saveMks()
{
    // An empty stamp list is reported before any file is asked for.
    if (symbols_.stamps().empty()) {
        dialogs_.show(kNoStampsToSaveText, kStampSaveErrorTitle, MessageIcon::Exclamation);
        return;
    }
    QString name = chooseFile({true, QStringLiteral("地図記号位置ﾃﾞｰﾀを保存"), QString(), QString::fromUtf8(kMksFilter),
                               QStringLiteral("mks")});
    if (name.isEmpty())
        return;
    // The dialog's default suffix does not apply to a name from a replaced chooseFile, so a bare
    // name gets .mks added. For example "trip" becomes "trip.mks", while "trip.txt" is kept as it
    // is.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".mks");
    symbols_.write(name.toStdString(), StampFileKind::Mks);
}

QString TPagesDlg::customFolder() const { return EdCustomFolder->text(); }

void TPagesDlg::setCustomFolder(const QString& folder)
{
    EdCustomFolder->setText(folder);
}

void TPagesDlg::deleteCustom()
{
    // When the controller declines or fails, nothing is reloaded and the folder stays as it was.
    if (!symbols_.deleteCustom([this](const Message& m) { return ask(m); }))
        return;
    reloadPictures();
    // sender() is BtnCustomDel only for a button click. Only then does the window switch to the
    // custom sheet and clear and announce the custom folder; a direct call only reloads the
    // pictures.
    if (sender() == BtnCustomDel) {
        PageControl1->setCurrentIndex(2);
        setCustomFolder(QString());
        emit customFolderChanged(QString());
    }
}

void TPagesDlg::copyCustomIn()
{
    const QString name = chooseFile({false, QStringLiteral("カスタム記号を呼び出す"), customFolder(),
                                     QStringLiteral("画像ファイル(*.bmp)|*.bmp"), {}});
    if (name.isEmpty())
        return;
    // Only the folder of the chosen file is used, not the file itself.
    const QString folder = QFileInfo(name).absolutePath();
    // A folder that is the mark folder itself is not recorded as the custom folder.
    if (!sameFolder(folder, markFolder())) {
        setCustomFolder(folder);
        emit customFolderChanged(folder);
    }
    // If the copy fails, the pictures and the current sheet are left alone.
    if (!symbols_.copyCustomIn(folder, [this](const Message& m) { return ask(m); }))
        return;
    reloadPictures();
    PageControl1->setCurrentIndex(2);
}

void TPagesDlg::copyCustomOut()
{
    const QString name = chooseFile({true, QStringLiteral("カスタム記号を保存する"), customFolder(),
                                     QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)|*.bmp"), QStringLiteral("bmp")});
    if (name.isEmpty())
        return;
    // Any file name in the wanted folder names the folder.
    const QString folder = QFileInfo(name).absolutePath();
    // As in copyCustomIn, the mark folder is never recorded as the custom folder. The folder is
    // recorded and announced before the copy, whatever the copy's result.
    if (!sameFolder(folder, markFolder())) {
        setCustomFolder(folder);
        emit customFolderChanged(folder);
    }
    symbols_.copyCustomOut(folder, [this](const Message& m) { return ask(m); });
}

} // namespace oboro
