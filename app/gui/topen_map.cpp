// The main window's map: selection, drawing, navigation, the map's mouse handlers and
// painting. The window-free pieces (loader, projection, DrawMap, navigation, paint) do
// the work; this file binds them to the controls.
#include "app/gui/shellwindows.h"

#include "common/gui/controls.h"
#include "app/gui/tkbtn.h"
#include "app/gui/topen.h"
#include "app/gui/tprintsave.h"
#include "app/exitsequence.h"
#include "app/startup.h"
#include "common/gui/updown.h"
#include "mapdata/namelists.h"
#include "view/imageexport.h"
#include "common/gui/cursors.h"
#include "common/dms.h"
#include "measure/gui/tkyori.h"
#include "lines/gui/tlineadd.h"
#include "measure/readout.h"
#include "common/log.h"
#include "common/paths.h"
#include "mapdata/loader.h"
#include "labels/gui/tinlabel.h"
#include "labels/gui/tletter.h"
#include "symbols/gui/tpagesdlg.h"
#include "paint/gui/tmappaint.h"
#include "search/gui/searchflow.h"
#include "search/gui/tdatacheck.h"
#include "settings/displaysettings.h"
#include "settings/gui/tken.h"
#include "settings/gui/tsettei.h"
#include "view/layers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QClipboard>
#include <QColorDialog>
#include <QMenu>
#include <QFileDialog>
#include <QProgressDialog>
#include <QGroupBox>
#include <QLabel>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPdfWriter>
#include <QPageSize>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QPainter>
#include <QUrl>
#include <QWheelEvent>

#include <cstdio>

namespace oboro {

namespace {

// A drawing that took less than this the last time shows no please-wait notice.
constexpr qint64 kQuickDrawingMs = 150;

// Formats a distance with a printf format into a 64-byte buffer, which snprintf truncates rather
// than overruns; the value is widened to double because printf reads floating values as double.
// With "%7.2f km", 0.0 gives "   0.00 km" and 12.5 gives "  12.50 km".
QString kmText(const char* format, float km)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, static_cast<double>(km));
    return QString::fromLatin1(buf);
}

// Replaces the label's whole style sheet with a single colour rule, so any other style set on the
// label is lost; color is a CSS colour name such as the "#rrggbb" text of QColor::name().
void setTextColor(QLabel* label, const char* color)
{
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(QLatin1String(color)));
}

} // namespace

// Saves through the desktop's dialog: the filter of the format, its extension added by
// the dialog itself, so an existing file is asked about before it is replaced.
QString qtFileFilter(const QString& pairs)
{
    // "PNGファイル (*.png)|*.png" → "PNGファイル (*.png)": the descriptions of each pair.
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList out;
    // The split gives descriptions at even indices and patterns at odd ones. "PNGファイル
    // (*.png)|*.png|JPEGファイル (*.jpg)|*.jpg" becomes "PNGファイル (*.png);;JPEGファイル (*.jpg)". With an
    // odd number of parts, the last one is still taken as a description.
    for (int i = 0; i < parts.size(); i += 2)
        out << parts[i];
    return out.join(QStringLiteral(";;"));
}

namespace {

// The extension the save dialogs append when the typed name has none. Every value other than Jpeg
// and Bmp falls to "png".
QString suffixOf(ImageFormat f)
{
    switch (f) {
    case ImageFormat::Jpeg: return QStringLiteral("jpg");
    case ImageFormat::Bmp: return QStringLiteral("bmp");
    default: return QStringLiteral("png");
    }
}

} // namespace

// Builds the map's tool windows and binds every control to the session. The order matters:
// refresh() does nothing while settei_ or paint_ is null, so no control is written until both
// exist. The closing refreshControls() is the first refresh that takes effect.
void TOpen::buildMapTools()
{
    ken_ = new TKen(this);
    ken_->setDataDate(session.store().dataDate);
    paint_ = new TMapPaint(session.paint(), session, dialogs(), this);
    // Single-shot, one second. A refused range restarts it, and when it times out the session's
    // rangeTimerFired runs. Each path that starts a new range or selection stops it first, so an
    // old timeout cannot land on the new figures.
    rangeTimer_ = new QTimer(this);
    rangeTimer_->setSingleShot(true);
    rangeTimer_->setInterval(1000);
    connect(rangeTimer_, &QTimer::timeout, &session, &MapSession::rangeTimerFired);
    // start() on a running single-shot timer begins the second again, so the count runs from the
    // latest refusal.
    connect(&session, &MapSession::rangeRefusedSignal, this, [this] {
        Label15->setText(QString::fromUtf8(kRangeRefusedText));
        rangeTimer_->start();
    });

    // Measuring: the path's sampling timer, the tools' buttons and the figures.
    mouseTools_ = std::make_unique<MouseTools>(session, static_cast<ToolHost&>(*this));
    // Not single-shot: while measuring a path it ticks every kSamplingIntervalMs. pathChanged
    // starts and stops it as each tick's PathEvent says.
    pathTimer_ = new QTimer(this);
    pathTimer_->setInterval(kSamplingIntervalMs);
    MeasureController& measure = session.measure();
    connect(pathTimer_, &QTimer::timeout, this, [this] { pathChanged(session.measure().pathTick()); });
    connect(&measure, &MeasureController::panelUpdated, this, &TOpen::applyPanel);
    connect(BtnMulti, &QPushButton::clicked, &measure, &MeasureController::startPath);
    connect(Button14, &QPushButton::clicked, &measure, &MeasureController::regionAreaButton);
    // The refreshing_ test keeps a box that showMeasure writes during refresh() from sending that
    // value back into the measure controller. The same test guards the other toggled and chosen
    // handlers below.
    connect(CBTimer, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_)
            session.measure().setPathAutomatic(on);
    });
    connect(CBNokori, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_)
            session.measure().setLandArea(on);
    });
    connect(CBChiri, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_)
            session.measure().armWebMap(on);
    });
    // Kept as a replaceable function. openWebMap treats a null hook, or a false return, as a
    // failure to open the browser.
    openAddress = [](const std::string& address) {
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
    };

    // Distance circles: the window works on the map's circle sets.
    kyori_ = new TKyori(session.circles(), [this](const Message& m) { return dialogs().ask(m); }, this);
    connect(Button13, &QPushButton::clicked, kyori_, &TKyori::openFromMainWindow);
    buildSymbolTools();
    connect(action("MKyori"), &QAction::triggered, kyori_, &TKyori::openForPicking);
    // Disabled until a map is shown. After that, showUsable enables it only while a map is shown,
    // nothing is being painted and no measurement is running.
    action("MKyori")->setEnabled(false); // until a map is shown

    // Map lines: the window works on the session's edited line and displayed files.
    lineAdd_ = new TLineAdd(session.lines(), session, dialogs(), this);
    connect(BtnLine, &QPushButton::clicked, lineAdd_, &TLineAdd::open);
    connect(action("N16"), &QAction::triggered, lineAdd_, &TLineAdd::open);
    buildLabelTools();
    buildRailTools();

    // The filter lets eventFilter take the image's mouse, key and wheel events and pass them to
    // the map handlers. They never reach the widget.
    MapImage->installEventFilter(this);
    // Without tracking, Qt sends move events only while a button is held. The pointer readout and
    // the tools' marks must follow a free pointer too.
    MapImage->setMouseTracking(true);
    // The wheel is also caught over the scroll area's empty margins around the image.
    ScrollBox1->viewport()->installEventFilter(this);

    // The please-wait window while many areas are drawn, where drawings take long. It is
    // painted once as it opens; the event loop never runs inside a drawing, so input that
    // comes meanwhile is handled after it, each change drawn in turn.
    connect(&session, &MapContext::aboutToDraw, this, [this] { drawingClock_.start(); });
    // Times only drawings whose start was clocked. The elapsed time then decides whether the next
    // drawing shows the notice.
    connect(&session, &MapContext::drawn, this, [this] {
        if (drawingClock_.isValid())
            lastDrawingMs_ = drawingClock_.elapsed();
    });
    session.setPleaseWait(
        [this](const std::string& text) {
            // A negative time counts as not yet measured, so the notice shows. If the last drawing
            // took 90 ms, no notice shows (90 < 150); if it took 400 ms, it shows.
            if (lastDrawingMs_ >= 0 && lastDrawingMs_ < kQuickDrawingMs)
                return;
            process_->setText(QString::fromStdString(text));
            process_->show();
            process_->raise();
            // repaint() paints at once. update() would wait for an event loop that does not run
            // until the drawing ends.
            process_->repaint();
        },
        [this] { process_->hide(); });

    // Prefecture selection.
    connect(this, &TOpen::prefectureWindowRequested, this, [this] {
        // The flag is cleared each time the window opens, so an earlier confirmation does not
        // count for this one.
        ken_->setSelectionConfirmed(false);
        ken_->show();
        ken_->raise();
    });
    connect(ken_, &TKen::confirmed, this, &TOpen::confirmSelection);
    // A choice of all areas switches the town borders off.
    connect(ken_, &TKen::allAreasChosen, this, [this] { session.setSwitch(Switch::TownBorders, false); });

    // Navigation.
    connect(UpDown1, &TUpDown::clicked, this, [this](bool) { session.setMagnification(UpDown1->position()); });
    // Up on the horizontal spinner moves right and down moves left. On the vertical one, up moves
    // up.
    connect(UDHor, &TUpDown::clicked, this,
            [this](bool up) { session.move(up ? MoveDirection::Right : MoveDirection::Left); });
    connect(UDVer, &TUpDown::clicked, this, [this](bool up) { session.move(up ? MoveDirection::Up : MoveDirection::Down); });
    connect(BtnCenter, &QPushButton::clicked, &session, &MapSession::armCentre);
    connect(Button6, &QPushButton::clicked, this, &TOpen::standardRange);
    connect(Button12, &QPushButton::clicked, this, &TOpen::goBack);
    // Arming the range stops a pending refusal timeout and resets the length to "   0.00 km", so
    // the new range starts from zero.
    connect(TkBtn2, &TTkBtn::clicked, this, [this] {
        rangeTimer_->stop();
        Label15->setText(kmText("%7.2f km", 0.0f));
        Label17->setText(QStringLiteral("辺長"));
        session.armRange();
    });
    // The menu steps. showView checks MMag01 with step < 0.15, so the 0.1 here shows as checked.
    const std::pair<const char*, float> steps[] = {{"MMag10", 1.0f}, {"MMag05", 0.5f}, {"MMag02", 0.2f}, {"MMag01", 0.1f}};
    for (auto [name, step] : steps)
        connect(action(name), &QAction::triggered, this, [this, step = step] { setMagnificationStep(step); });
    const std::pair<const char*, float> moves[] = {{"MMove20", 2.0f}, {"MMove10", 1.0f}, {"MMove05", 0.5f}};
    for (auto [name, factor] : moves)
        connect(action(name), &QAction::triggered, this, [this, factor = factor] { session.setMoveFactor(factor); });
    for (int k = 1; k <= 5; ++k)
        connect(action(QStringLiteral("MReduce%1").arg(k).toLatin1().constData()), &QAction::triggered, this,
                [this, k] { setReduction(k); });
    // Size factors 1 to 3 match showView, which checks radio i when sizeFactor == i + 1. toggled
    // fires for the radio being unchecked too, hence the test of on.
    const std::pair<QRadioButton*, int> sizes[] = {{RBSize600, 1}, {RBSize1200, 2}, {RBSize1800, 3}};
    for (auto [radio, factor] : sizes)
        connect(radio, &QRadioButton::toggled, this, [this, factor = factor](bool on) {
            if (on && !refreshing_)
                setSizeFactor(factor);
        });
    // toggled rather than triggered, so any change of the check, also a programmatic one outside
    // refresh, reaches the session.
    connect(action("MWgs"), &QAction::toggled, this, [this](bool on) {
        if (!refreshing_)
            session.setWgs(on);
    });

    // Painting.
    connect(BtnPaint, &QPushButton::clicked, this, &TOpen::startPaint);
    // The menu item, the button and the paint window's own request all go through startPaint, so
    // its checks and window handling apply to each of them.
    connect(action("N4"), &QAction::triggered, this, &TOpen::startPaint);
    connect(paint_, &TMapPaint::startRequested, this, &TOpen::startPaint);
    connect(paint_, &TMapPaint::resumeRequested, this, &TOpen::resumePaint);
    connect(paint_, &TMapPaint::endRequested, this, &TOpen::endPaint);
    // Closing the paint window in any way ends the painting, so the view is never left locked.
    connect(paint_, &TMapPaint::hiddenByUser, this, [this] {
        // Ends the painting only if one is running, so hiding an idle paint window does nothing.
        if (session.painting())
            endPaint();
    });

    // Display settings.
    settei_ = new TSettei(session, this);
    // Must follow the creation of settei_, which it wires.
    connectSettingsRailways();
    connect(Button7, &QPushButton::clicked, this, &TOpen::showSettingsWindow);
    connect(action("N3"), &QAction::triggered, this, &TOpen::showSettingsWindow);
    // Applying settings hides the unmeasurable notice that applyPanel shows in Label35.
    connect(settei_, &TSettei::applied, Label35, &QLabel::hide);
    // Circles are offered only with a map shown, matching the MKyori menu item.
    connect(settei_, &TSettei::distanceCirclesRequested, this, [this] {
        if (session.mapShown())
            kyori_->openForPicking();
    });
    // The window sends an index, not a step. It picks from kMagnificationSteps, as
    // moveFactorChosen picks from kMoveFactors.
    connect(settei_, &TSettei::magnificationStepChosen, this, [this](int index) {
        if (!refreshing_)
            setMagnificationStep(kMagnificationSteps[static_cast<size_t>(index)]);
    });
    connect(settei_, &TSettei::moveFactorChosen, this, [this](int index) {
        if (!refreshing_)
            session.setMoveFactor(kMoveFactors[static_cast<size_t>(index)]);
    });
    // The window's index is 0-based and the session's size factor is 1-based: index 0 becomes
    // factor 1, the RBSize600 choice.
    connect(settei_, &TSettei::imageSizeChosen, this, [this](int index) {
        if (!refreshing_)
            setSizeFactor(index + 1);
    });
    connect(settei_, &TSettei::reductionChosen, this, [this](int divisor) {
        if (!refreshing_)
            setReduction(divisor);
    });

    // Municipality search: the search box and its history follow the map's search.
    dataCheck_ = new TDataCheck(this);
    connect(Button9, &QPushButton::clicked, this, &TOpen::runSearch);
    // A name picked from the drop-down is searched at once.
    connect(ComboBox1, &QComboBox::activated, this, [this] { runSearch(); });

    // The search history: the box's right-click menu and the main menu edit the
    // search's list; showSearch shows it in the drop-down.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert); // the list is the session's history alone
    // One menu shared by the combo box and its line edit. The editable box's text field takes
    // right-clicks on the text, so both need the menu.
    auto* historyMenu = new QMenu(this);
    historyMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* deleteOne = historyMenu->addAction(QStringLiteral("この市区町村名を削除する"));
    deleteOne->setObjectName(QStringLiteral("N7"));
    QAction* deleteAll = historyMenu->addAction(QStringLiteral("すべての市区町村名を削除する"));
    deleteAll->setObjectName(QStringLiteral("N8"));
    for (QWidget* box : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(ComboBox1->lineEdit())}) {
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box, &QWidget::customContextMenuRequested, this,
                [this, box, historyMenu](const QPoint& p) { historyMenu->exec(box->mapToGlobal(p)); });
    }
    // findText is exact and case-sensitive. Typed text that is no entry gives -1, and nothing is
    // deleted. The index is valid for removeHistoryEntry because showSearch fills the box from the
    // history in order, and NoInsert keeps typed names out of the list.
    connect(deleteOne, &QAction::triggered, this, [this] {
        // The selected entry is the one the box shows.
        const int i = ComboBox1->findText(ComboBox1->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i < 0 || !dialogs().ask(deleteHistoryEntryQuestion(ComboBox1->itemText(i).toStdString())))
            return;
        session.search().removeHistoryEntry(i);
    });
    // The popup item asks first. MClearHistory, connected below, clears without a question.
    connect(deleteAll, &QAction::triggered, this, [this] {
        if (dialogs().ask(deleteAllHistoryQuestion()))
            session.search().clearHistory();
    });
    connect(action("MClearHistory"), &QAction::triggered, &session.search(), &SearchController::clearHistory);
    const std::pair<const char*, HistoryOrder> orders[] = {{"MTimeOrder", HistoryOrder::Time},
                                                           {"MKanjiOrder", HistoryOrder::Text}};
    for (auto [name, order] : orders)
        connect(action(name), &QAction::triggered, this,
                [this, order = order] { session.search().setHistoryOrder(order); });
    // The dialog returns an invalid colour on Cancel, which leaves the paint colour as it was.
    connect(action("N6"), &QAction::triggered, this, [this] {
        const QColor c = QColorDialog::getColor(qcolorOf(session.display().TownPaintColor), this, QStringLiteral("市町村検索ペイント色"));
        if (!c.isValid())
            return;
        // Packs the colour as red in the low byte, green in the next and blue in the third:
        // QColor(0x12, 0x34, 0x56) becomes 0x563412. qcolorOf reads this value back the other way.
        session.setDisplayColor(&DisplayState::TownPaintColor,
                                static_cast<Color>(c.red() | (c.green() << 8) | (c.blue() << 16)));
        redraw();
    });

    // Image export.
    connect(Button4, &QPushButton::clicked, this, [this] { saveImage(RBJpeg->isChecked() ? 1 : RBBmp->isChecked() ? 2 : 0); });
    connect(Button3, &QPushButton::clicked, this, &TOpen::copyImage);
    // Format numbers 0, 1 and 2 are PNG, JPEG and BMP, the order of RBPng, RBJpeg and RBBmp that
    // Button4 uses.
    connect(action("MSavePng"), &QAction::triggered, this, [this] { saveImage(0); });
    connect(action("MSaveJpeg"), &QAction::triggered, this, [this] { saveImage(1); });
    connect(action("MSaveBmp"), &QAction::triggered, this, [this] { saveImage(2); });
    connect(action("MPrintSave"), &QAction::triggered, this, &TOpen::printSave);
    connect(action("MPrint"), &QAction::triggered, this, &TOpen::printMap);
    // Refuses with no map or while painting, as the other exports do. A null choosePdfFile makes
    // the item do nothing.
    connect(action("MPdf"), &QAction::triggered, this, [this] {
        if (!session.mapShown() || session.painting() || !choosePdfFile)
            return;
        if (const std::optional<QString> path = choosePdfFile())
            savePdf(*path);
    });
    // The save dialog adds ".pdf" to a name typed without it. Cancel, or no selected file, gives
    // nullopt.
    choosePdfFile = [this]() -> std::optional<QString> {
        QFileDialog dialog(this, QStringLiteral("PDFファイルに保存"), QString(), QStringLiteral("PDFファイル (*.pdf)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().front();
    };

    // The designated-city and duplicate-name lists, read once. Without map data one
    // message says where the program looked, instead of one for each missing list.
    if (dataDate)
        session.readNameLists();
    else
        dialogs().show(missingMapDataMessage(programFolder()));
    // Loaded whether or not map data was found.
    session.search().loadHistory(programPath(kHistoryFileName));
    buildReadingsWindows();
    buildPrefWindows();
    buildNameEditWindows();
    // The first refresh that writes the controls, since settei_ and paint_ now exist.
    refreshControls();
}

// Reads the config file into config, then pushes its colours, the prefecture-name look and the
// history order into the session. currentConfig() gathers the same fields back for saving.
void TOpen::applyConfig()
{
    ReadConfig(programPath("\\mapdata\\config.ini"), config, &dialogs());
    {
        // The blocker lives only inside this block, so setting the check runs no handler. It is
        // released before the session is changed.
        const QSignalBlocker block(action("MSaveSettings"));
        action("MSaveSettings")->setChecked(config.SaveSettingsAtExit);
    }
    // Edits a copy and sets the whole display state in one setDisplay call.
    DisplayState d = session.display();
    d.allInCoastColor = config.SameColor;
    d.TownPaintColor = config.TownPaintColor;
    d.TownFontColor = config.TownFontColor;
    d.IslandsColor = config.IslandsColor;
    d.MountainColor = config.MountainColor;
    d.KanaFontColor = config.KanaFontColor;
    d.CoastColor = config.CoastColor;
    d.PrefColor = config.PrefColor;
    d.TownColor = config.TownColor;
    d.NTownColor = config.NTownColor;
    // The background goes through setBackColor rather than the field. currentConfig saves
    // SavedBackColor while whiteBackground is on, so the configured colour survives a white
    // background.
    d.setBackColor(config.BackColor);
    d.WakuColor = config.WakuColor;
    d.KuColor = config.KuColor;
    d.DoColor = config.DoColor;
    d.FunColor = config.FunColor;
    session.setDisplay(d);
    session.mountains().setSelectColor(config.SelectColor);
    PrefLabelLook look = session.prefNames().look();
    look.nameColor = config.DefPrefColor;
    look.seatColor = config.DefPrefSeatColor;
    look.nameSize = config.DefPrefSize;
    look.seatSize = config.DefPrefSeatSize;
    session.prefNames().setLook(look);
    // A stored 0 means text order; any other number means time order. currentConfig writes Time as
    // 1 and everything else as 0.
    session.search().restoreHistoryOrder(config.TimeOrder == 0 ? HistoryOrder::Text : HistoryOrder::Time);
}

// Starts from config, so any field not set here keeps the value last read from the file.
ConfigValues TOpen::currentConfig() const
{
    const DisplayState& display = session.display();
    ConfigValues c = config;
    c.SaveSettingsAtExit = action("MSaveSettings")->isChecked();
    c.SameColor = display.allInCoastColor;
    c.TownPaintColor = display.TownPaintColor;
    c.TownFontColor = display.TownFontColor;
    c.IslandsColor = display.IslandsColor;
    c.MountainColor = display.MountainColor;
    c.KanaFontColor = display.KanaFontColor;
    c.CoastColor = display.CoastColor;
    c.PrefColor = display.PrefColor;
    c.TownColor = display.TownColor;
    c.NTownColor = display.NTownColor;
    c.BackColor = display.whiteBackground ? display.SavedBackColor : display.BackColor;
    c.WakuColor = display.WakuColor;
    c.KuColor = display.KuColor;
    c.DoColor = display.DoColor;
    c.FunColor = display.FunColor;
    c.SelectColor = session.mountains().selectColor();
    c.DefPrefColor = session.prefNames().look().nameColor;
    c.DefPrefSeatColor = session.prefNames().look().seatColor;
    c.DefPrefSize = session.prefNames().look().nameSize;
    c.DefPrefSeatSize = session.prefNames().look().seatSize;
    c.TimeOrder = session.search().history().order() == HistoryOrder::Time ? 1 : 0;
    return c;
}

// Builds the callbacks that SaveMapImage and CopyMapImage use to reach this window. Each one
// captures the window pointer, so the hooks are valid only while the window exists.
ExportHooks TOpen::exportHooks()
{
    TOpen* w = this;
    ExportHooks h;
    h.setFormat = [w](ImageFormat f) {
        // Indexed by the format's integer value in the order Png, Jpeg, Bmp, the same order
        // saveImage casts from.
        QRadioButton* radios[] = {w->RBPng, w->RBJpeg, w->RBBmp};
        radios[static_cast<int>(f)]->setChecked(true);
    };
    h.askFileName = [w](ImageFormat f, const QString& filter) -> std::optional<QString> {
        QFileDialog dialog(w, QStringLiteral("地図画像の保存"), QString(), qtFileFilter(filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffixOf(f));
        // With the option off, the dialog asks before it replaces an existing file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().front();
    };
    h.showWait = [w](const QString& text) {
        w->processWindow()->setText(text);
        w->processWindow()->show();
        // Lets the wait window paint before the long work starts.
        QApplication::processEvents();
    };
    h.hideWait = [w] { w->processWindow()->hide(); };
    h.currentPicture = [w] { return w->session.picture().image(); };
    // A fresh picture of the session at the chosen side, paint replayed on it.
    h.drawPicture = [w](int side, const std::function<void(int, int)>& progress) {
        // The drawing is one step, so progress goes from 0 of 1 straight to 1 of 1.
        if (progress)
            progress(0, 1);
        QImage picture = w->session.drawPicture(side);
        if (progress)
            progress(1, 1);
        return picture;
    };
    h.showMapImage = [w](bool visible) { w->MapImage->setVisible(visible); };
    h.uncheckCentre = [w] { w->session.setSwitch(Switch::CentreMark, false); };
    return h;
}

// format is 0, 1 or 2 (PNG, JPEG, BMP). sizeFactor - 1 gives the 0-based size index: factor 1
// becomes 0. Returns true only when the export ends as Saved, not on Cancel or failure.
bool TOpen::saveImage(int format)
{
    if (!session.mapShown() || session.painting())
        return false;
    const ExportSettings settings{session.view().sizeFactor - 1, session.view().reductionDivisor};
    return SaveMapImage(static_cast<ImageFormat>(format), settings, exportHooks(), dialogs()).outcome ==
           SaveOutcome::Saved;
}

void TOpen::copyImage()
{
    if (!session.mapShown() || session.painting())
        return;
    const ExportSettings settings{session.view().sizeFactor - 1, session.view().reductionDivisor};
    // clipboardUsed is handed to the copy along with the hooks.
    CopyMapImage(settings, exportHooks(), clipboardUsed);
}

void TOpen::printSave()
{
    if (!session.mapShown() || session.painting())
        return;
    // The format chosen on the main window is the dialog's starting choice. The file filter then
    // follows the format chosen in the dialog.
    TPrintSave choose(RBJpeg->isChecked() ? ImageFormat::Jpeg : RBBmp->isChecked() ? ImageFormat::Bmp : ImageFormat::Png,
                      this);
    if (choose.exec() != QDialog::Accepted)
        return;
    MapExport what = choose.choice();
    QFileDialog dialog(this, QStringLiteral("印刷用に保存"), QString(), qtFileFilter(imageSaveFilter(what.format)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffixOf(what.format));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    what.path = dialog.selectedFiles().front();
    exportForPrint(what);
}

void TOpen::printMap()
{
    if (!session.mapShown() || session.painting())
        return;
    // High resolution, then kPrintDpi in its place. A4 with 10 mm margins, the same page savePdf
    // uses.
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(kPrintDpi);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    printer.setDocName(QStringLiteral("白地図 Oboro"));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("印刷"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString why;
    // printMap fills why when it fails, and that text is shown to the user.
    if (!session.printMap(printer, why))
        dialogs().show(why.toStdString(), "印刷エラー", MessageIcon::Exclamation);
}

// For "map.pdf" the drawing goes to "map.pdf.part". Returns true only when the final file is in
// place.
bool TOpen::savePdf(const QString& path)
{
    // Written beside the file and renamed at the end: a failure leaves no half file and
    // an older file of that name as it was.
    const QString temporary = path + QStringLiteral(".part");
    QString why;
    bool written = false;
    {
        QPdfWriter pdf(temporary);
        pdf.setResolution(kPrintDpi);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        pdf.setTitle(QStringLiteral("白地図 Oboro"));
        pdf.setCreator(QStringLiteral("Oboro ") + QString::fromUtf8(OBORO_VERSION));
        written = session.printMap(pdf, why);
    }
    if (written) {
        // QFile::rename fails when the target exists, so the old file is removed first. If the
        // rename then fails, why gets a message of its own.
        QFile::remove(path);
        written = QFile::rename(temporary, path);
        if (!written)
            why = QStringLiteral("PDFファイルを書き込めません: ") + path;
    }
    // On any failure, the drawing's or the rename's, the partial file is removed and the reason is
    // shown.
    if (!written) {
        QFile::remove(temporary);
        dialogs().show(why.toStdString(), "PDF保存エラー", MessageIcon::Exclamation);
    }
    return written;
}

// Shows a window-modal progress window at once (minimum duration 0). The callback sets the range,
// value and text of each step and lets events run so a click on 中止 is seen. A false return asks
// exportPicture to stop.
ExportOutcome TOpen::exportForPrint(const MapExport& what)
{
    QProgressDialog progress(this);
    progress.setObjectName(QStringLiteral("PrintProgress"));
    progress.setWindowTitle(QStringLiteral("印刷用に保存"));
    progress.setCancelButtonText(QStringLiteral("中止"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    const ExportOutcome outcome = session.exportPicture(what, [&progress](int step, int steps, const QString& text) {
        progress.setMaximum(steps);
        progress.setValue(step);
        progress.setLabelText(text);
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
    // reset() hides the window before the outcome is returned.
    progress.reset();
    return outcome;
}

void TOpen::showSettingsWindow()
{
    // Refused while painting, matching closeWindowsForPainting, which hides this window for the
    // painting.
    if (session.painting())
        return;
    settei_->show();
    settei_->raise();
}

void TOpen::runSearch()
{
    if (session.painting())
        return;
    QString edName = ComboBox1->currentText();
    const std::optional<SearchChoice> choice = chooseSearchPlace(this, session.search(), *dataCheck_, &edName);
    if (!choice)
        return; // the message has been shown; map, selection and drawing stay as they were
    // The range timer stops before the labels are reset, so a late timeout does not overwrite the
    // search's figures.
    rangeTimer_->stop();
    // The figures start from 0; a measured search paint fills them while it draws.
    resetMeasurementLabels();
    Label17->setText(QStringLiteral("周長"));
    // On failure the paint window and Label19 are left as they were.
    if (!session.showSearchResult(choice->result, choice->chosen, ComboBox1->currentText().toStdString()))
        return;
    paint_->hide();
    Label19->clear();
}

// ----------------------------------------------------------------------------- drawing

void TOpen::redraw()
{
    session.redraw();
}

// ----------------------------------------------------------------------------- selection

void TOpen::confirmSelection(const std::vector<int>& areas, bool oldBorders, bool pleaseWait)
{
    if (session.painting())
        return;
    // The events run so the notice paints before the loading, which blocks the event loop.
    if (pleaseWait) {
        process_->setText(QStringLiteral("地図を描く準備をしています"));
        process_->show();
        QApplication::processEvents();
    }
    rangeTimer_->stop();
    const bool loaded = session.selectAreas(areas, oldBorders);
    // Hidden whether or not the loading succeeded.
    process_->hide();
    if (!loaded)
        return; // the message has been shown; the previous map and its state stay
    // The prefecture window's rail choice turns the session's rail lines on after a successful
    // load.
    if (ken_->railShown()) // 鉄道路線図 of the prefecture window
        session.rail().setLinesShown(true);
    Label19->clear();
    Label35->hide();
}

void TOpen::standardRange()
{
    // The range timer stops first, as it does in runSearch and confirmSelection.
    rangeTimer_->stop();
    session.standardRange();
}

void TOpen::goBack() { session.goBack(); }

void TOpen::setMagnificationStep(float step) { session.setMagnificationStep(step); }

void TOpen::setReduction(int divisor) { session.setReduction(divisor); }

void TOpen::setSizeFactor(int factor) { session.setSizeFactor(factor); }

// ----------------------------------------------------------------------------- mouse

void TOpen::placeToolWindowsBeside()
{
    // Each of these windows must already be built. The filter lets eventFilter place a window
    // beside the main window each time it is shown.
    for (QWidget* tool : std::initializer_list<QWidget*>{ken_, settei_, letter_, inLabel_, pages_, kyori_, dataCheck_})
        tool->installEventFilter(this);
}

bool TOpen::eventFilter(QObject* watched, QEvent* event)
{
    // Places only top-level windows whose parent is this window. Returning false lets the Show
    // event go on as usual.
    if (event->type() == QEvent::Show && watched != MapImage && watched->isWidgetType()) {
        if (auto* tool = static_cast<QWidget*>(watched); tool->isWindow() && tool->parentWidget() == this)
            placeBeside(tool, this);
        return false;
    }
    if (watched == MapImage) {
        switch (event->type()) {
        // Mouse events on the map are consumed here, so the widget itself never handles them.
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            mapPress(e->position().toPoint().x(), e->position().toPoint().y(), e->button());
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            mapMove(e->position().toPoint().x(), e->position().toPoint().y());
            return true;
        }
        // Only the left button's release reaches the tools; other releases are swallowed.
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton)
                mapRelease(e->position().toPoint().x(), e->position().toPoint().y());
            return true;
        }
        // Only unmodified arrows are handled, and they are consumed even when the move is refused.
        // Every other key falls through to the base filter.
        case QEvent::KeyPress: {
            // The arrow keys move the map that has the focus.
            const auto* e = static_cast<QKeyEvent*>(event);
            const std::pair<int, MoveDirection> arrows[] = {{Qt::Key_Left, MoveDirection::Left},
                                                            {Qt::Key_Right, MoveDirection::Right},
                                                            {Qt::Key_Up, MoveDirection::Up},
                                                            {Qt::Key_Down, MoveDirection::Down}};
            for (const auto& [k, d] : arrows)
                if (e->key() == k && e->modifiers() == Qt::NoModifier) {
                    if (session.mapShown() && !session.viewLocked() && !session.measure().measuring())
                        session.move(d);
                    return true;
                }
            break;
        }
        // Qt sends the double-click in place of the second press. Without the mapPress call after
        // arming, that press would be lost.
        case QEvent::MouseButtonDblClick: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QPoint p = e->position().toPoint();
            // The double-click arms the centre setting; its button-down then sets the centre.
            mapDoubleClick(p.x(), p.y());
            mapPress(p.x(), p.y(), e->button());
            return true;
        }
        default:
            break;
        }
    }
    // Over the image or its viewport. With no map shown, false lets the scroll area scroll as
    // usual.
    if ((watched == MapImage || watched == ScrollBox1->viewport()) && event->type() == QEvent::Wheel) {
        auto* e = static_cast<QWheelEvent*>(event);
        if (!session.mapShown())
            return false;
        mapWheel(e->angleDelta().y(), e->modifiers());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Each field of the update is optional. A missing one leaves its label as it was, so a partial
// update from the measure controller changes only what it names.
void TOpen::applyPanel(const PanelUpdate& u)
{
    if (u.latitudeLine)
        Label13->setText(QString::fromStdString(*u.latitudeLine));
    if (u.longitudeLine)
        Label14->setText(QString::fromStdString(*u.longitudeLine));
    if (u.title)
        Label17->setText(QString::fromStdString(*u.title));
    if (u.length)
        Label15->setText(QString::fromStdString(*u.length));
    if (u.area)
        Label31->setText(QString::fromStdString(*u.area));
    if (u.superscriptShown)
        Label33->setVisible(*u.superscriptShown);
    if (u.figureColor)
        for (QLabel* l : {Label15, Label31, Label33})
            setTextColor(l, qcolorOf(*u.figureColor).name().toLatin1().constData());
    // An empty text hides the notice; any other text shows it.
    if (u.unmeasurable) {
        Label35->setText(QString::fromStdString(*u.unmeasurable));
        Label35->setVisible(!u.unmeasurable->empty());
    }
}

// Start is applied before stop. An event that both starts and finishes leaves the timer stopped.
void TOpen::pathChanged(const PathEvent& e)
{
    if (e.startTimer)
        pathTimer_->start();
    if (e.stopTimer || e.finished)
        pathTimer_->stop();
    MapImage->update();
}

// The wait text is painted at once because webMapClick and the browser call block the event loop.
void TOpen::openWebMap(QPoint pixel)
{
    keisoku_->setText(QString::fromUtf8(kWebMapWaitText));
    keisoku_->show();
    keisoku_->repaint();
    const std::string address = session.measure().webMapClick(pixel);
    const bool opened = openAddress && openAddress(address);
    keisoku_->hide();
    if (!opened)
        dialogs().show(kBrowserFailedText, kBrowserFailedTitle, MessageIcon::Exclamation);
}

// QApplication keeps override cursors on a stack, so each busy(true) needs its own busy(false).
void TOpen::busy(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// A missing line clears its label rather than leaving the previous readout.
void TOpen::pointerReadout(QPoint pixel)
{
    // While a symbol is armed the point is where the stamp would land.
    const PanelUpdate u = readoutAt(session.view(), session.symbols().readoutPoint(pixel), session.measure().readoutInMapUnits());
    Label13->setText(QString::fromStdString(u.latitudeLine.value_or(std::string())));
    Label14->setText(QString::fromStdString(u.longitudeLine.value_or(std::string())));
}

void TOpen::rangeLength(float km) { Label15->setText(kmText("%7.2f km", km)); }

// Copies only while CBCopy is checked. clipboardUsed records that the program has put something on
// the clipboard.
void TOpen::rangeReleased(QPoint corner, int side)
{
    if (!CBCopy->isChecked())
        return;
    // The cached picture carries no square or text: exactly the map is copied.
    putImageOnClipboard(rangeSquare(session.picture().image(), corner.x(), corner.y(), side));
    clipboardUsed = true;
}

void TOpen::rangeApplied() { Label17->setText(QStringLiteral("距離")); }

// The right button opens the settings window, which itself refuses while painting. Other buttons
// do nothing.
void TOpen::mapPress(int x, int y, Qt::MouseButton button)
{
    if (!session.mapShown())
        return;
    if (button == Qt::RightButton)
        showSettingsWindow();
    else if (button == Qt::LeftButton)
        mouseTools_->press(QPoint(x, y));
}

void TOpen::mapMove(int x, int y)
{
    mouseTools_->move(QPoint(x, y));
    MapImage->update();
}

void TOpen::mapRelease(int x, int y)
{
    mouseTools_->release(QPoint(x, y));
    MapImage->update();
}

void TOpen::mapDoubleClick(int x, int y) { mouseTools_->doubleClick(QPoint(x, y)); }

// Returns true when the exit may go on. With no line window there is nothing to settle, so it
// returns true. If the user declines settleUnsaved's question, it returns false and the program
// keeps running. Otherwise any unsaved edited line is dropped.
bool TOpen::settleMapLineForExit()
{
    if (!lineAdd_ || !lineAdd_->settleUnsaved(exitLineQuestion()))
        return !lineAdd_;
    if (session.lines().editor().unsaved())
        session.lines().close(); // discarded
    return true;
}

void TOpen::closeEvent(QCloseEvent* e)
{
    // The close box is the usual way out: it runs the exit sequence of 終　了, whose
    // questions can keep the program running. The sequence's own close goes through.
    if (exiting_ || exitProgram()) {
        QMainWindow::closeEvent(e);
        return;
    }
    // Ignoring the event keeps the window open after the exit sequence's questions were declined.
    e->ignore();
}

// Shift+wheel moves up or down, Ctrl+wheel left or right, and a plain wheel zooms. Shift wins when
// both keys are held. Turning the wheel toward the user gives a negative delta, and zoomBy(1). A
// zero vertical delta, as from a horizontal wheel, is ignored.
void TOpen::mapWheel(int delta, Qt::KeyboardModifiers modifiers)
{
    if (!session.mapShown() || delta == 0 || session.painting() || session.measure().measuring())
        return;
    const bool down = delta < 0;
    if (modifiers & Qt::ShiftModifier)
        session.move(down ? MoveDirection::Down : MoveDirection::Up);
    else if (modifiers & Qt::ControlModifier)
        session.move(down ? MoveDirection::Right : MoveDirection::Left);
    else
        session.zoomBy(down ? 1 : -1);
}

// ----------------------------------------------------------------------------- painting

void TOpen::startPaint()
{
    // The windows' visibility is read before start(), so endPaint can reopen what was open. If
    // start() refuses, nothing is closed.
    const bool settingsOpen = settei_->isVisible();
    const bool labelsOpen = letter_->isVisible();
    if (!session.paint().start([this](const Message& m) { return dialogs().ask(m); }))
        return;
    closeWindowsForPainting(settingsOpen, labelsOpen);
    if (!paint_->isVisible()) {
        // Beside the main window where the screen has room, so it does not hide the map.
        placeBeside(paint_, this);
    }
    paint_->show();
    paint_->raise();
}

void TOpen::resumePaint()
{
    const bool settingsOpen = settei_->isVisible();
    const bool labelsOpen = letter_->isVisible();
    // resume() may leave the session not painting. Then the windows stay as they are.
    session.paint().resume();
    if (!session.painting())
        return;
    closeWindowsForPainting(settingsOpen, labelsOpen);
}

void TOpen::closeWindowsForPainting(bool settingsOpen, bool labelsOpen)
{
    // The settings window would rescale the map under the paint, and the label window
    // would place labels into it: both close while painting.
    settingsWereOpen_ = settingsOpen;
    labelsWereOpen_ = labelsOpen;
    settei_->hide();
    letter_->hide();
}

// The painting ends before the windows reopen. showSettingsWindow returns while session.painting()
// is true, so the other order would leave it closed. Each flag is cleared as it is used, so a
// second endPaint reopens nothing.
void TOpen::endPaint()
{
    session.paint().end();
    if (settingsWereOpen_) {
        settingsWereOpen_ = false;
        showSettingsWindow();
    }
    if (labelsWereOpen_) {
        labelsWereOpen_ = false;
        letter_->open();
    }
}

} // namespace oboro
