// The main window's controls show the session: each part below writes the controls of
// one kind of change and follows the signal that announces it. Controls hold no state of
// their own.
#include "app/gui/topen.h"

#include "app/gui/tkbtn.h"
#include "common/gui/controls.h"
#include "common/gui/cursors.h"
#include "common/gui/updown.h"
#include "measure/readout.h"
#include "settings/displaysettings.h"
#include "settings/gui/tken.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace oboro {

void TOpen::followSession()
{
    const auto follow = [this](const auto* sender, auto signal, std::initializer_list<ShowPart> parts) {
        connect(sender, signal, this, [this, list = std::vector<ShowPart>(parts)] { refresh(list); });
    };
    follow(&session, &MapContext::switchChanged, {&TOpen::showSwitches});
    follow(&session, &MapContext::switchesChanged, {&TOpen::showSwitches, &TOpen::showUsable});
    follow(&session, &MapContext::viewChanged, {&TOpen::showView, &TOpen::showUsable});
    follow(&session, &MapContext::mapChanged, {&TOpen::showUsable});
    follow(&session, &MapContext::toolsChanged, {&TOpen::showUsable, &TOpen::showMeasure, &TOpen::showMapTools});
    follow(&session, &MapContext::displayChanged, {&TOpen::showTownPaintColor});
    // Painting locks the view and the borders.
    follow(&session.paint(), &PaintController::changed, {&TOpen::showUsable});
    follow(&session.measure(), &MeasureController::changed,
           {&TOpen::showMeasure, &TOpen::showUsable, &TOpen::showMapTools});
    follow(&session.search(), &SearchController::changed, {&TOpen::showSearch});
    // The menu 記号 and the map cursor show the palette's choices.
    follow(&session.symbols(), &SymbolController::changed, {&TOpen::showSymbols, &TOpen::showMapTools});
}

void TOpen::refresh(const std::vector<ShowPart>& parts)
{
    // Nothing before the tool windows are there, nor inside a refresh (a control set
    // here may announce a change of its own).
    if (refreshing_ || !settei_ || !paint_)
        return;
    refreshing_ = true;
    for (ShowPart part : parts)
        (this->*part)();
    refreshing_ = false;
}

void TOpen::refreshControls()
{
    refresh({&TOpen::showSwitches, &TOpen::showView, &TOpen::showUsable, &TOpen::showMeasure, &TOpen::showMapTools,
             &TOpen::showSymbols, &TOpen::showSearch, &TOpen::showTownPaintColor});
}

void TOpen::showSwitches()
{
    const MainSwitches& switches = session.switches();
    for (auto [box, sw] : switchBoxes())
        setQuietly(box, session.isOn(sw));
    const std::pair<const char*, bool> checks[] = {
        {"MApproval", switches.approvalNotice},   {"ken_name", switches.prefNameCorner},
        {"MWait", switches.pleaseWait},           {"MGridUnder", switches.graticuleBelow},
        {"MHokkaido", switches.hokkaidoBorders}};
    for (auto [name, on] : checks) {
        const QSignalBlocker block(action(name));
        action(name)->setChecked(on);
    }
}

void TOpen::showView()
{
    const ViewState& view = session.view();
    const std::pair<const char*, bool> checks[] = {
        {"MWgs", view.wgs},
        {"MMag10", view.magStep >= 1.0f},     {"MMag05", view.magStep == 0.5f},
        {"MMag02", view.magStep == 0.2f},     {"MMag01", view.magStep < 0.15f},
        {"MMove20", view.moveFactor == 2.0f}, {"MMove10", view.moveFactor == 1.0f},
        {"MMove05", view.moveFactor == 0.5f}};
    for (auto [name, on] : checks) {
        const QSignalBlocker block(action(name));
        action(name)->setChecked(on);
    }
    for (int k = 1; k <= 5; ++k) {
        QAction* a = action(QStringLiteral("MReduce%1").arg(k).toLatin1().constData());
        const QSignalBlocker block(a);
        a->setChecked(view.reductionDivisor == k);
    }

    UpDown1->setPosition(view.magCount);
    UDHor->setPosition(view.horizontalMove);
    UDVer->setPosition(view.verticalMove);
    Label6->setText(QString::fromStdString(magnificationLabel(view.magCount, view.magStep)));
    LblDatum->setText(view.wgs ? QStringLiteral("WGS") : QStringLiteral("Tokyo"));
    LblDatum->setToolTip(view.wgs ? QStringLiteral("世界測地系") : QStringLiteral("旧日本測地系"));
    ken_->showDatum(view.wgs);

    // Image size choices follow the reduction.
    const auto texts = imageSizeChoices(view.reductionDivisor);
    QRadioButton* radios[] = {RBSize600, RBSize1200, RBSize1800};
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker block(radios[i]);
        QString text = QString::fromStdString(texts[static_cast<size_t>(i)]);
        radios[i]->setText(i == 0 ? text.rightJustified(4, QLatin1Char(' ')) : text);
        radios[i]->setChecked(view.sizeFactor == i + 1);
    }
}

void TOpen::showUsable()
{
    const MapSession& s = session;
    const bool locked = s.painting();
    const bool viewUsable = s.mapShown() && !locked;

    // Drawing switches: usable as the session says.
    for (auto [box, sw] : switchBoxes())
        setControlEnabled(box, s.switchUsable(sw));
    for (int k = 1; k <= 5; ++k)
        setControlEnabled(QStringLiteral("MReduce%1").arg(k).toLatin1().constData(), !locked);
    for (const char* name : {"MMag10", "MMag05", "MMag02", "MMag01"})
        setControlEnabled(name, !locked);

    // The view and the tools work on a shown map that is not being painted.
    for (QWidget* w : std::initializer_list<QWidget*>{Button6, UDHor, UDVer, LblHor, LblVer, LblMag, Label6, TkBtn2,
                                                      CBCopy, Button7, BtnMulti, Button14, Button13, BtnLetter,
                                                      BtnMark, BtnLine, CBNokori, CBChiri, LblChiri})
        setControlEnabled(w, viewUsable);
    setControlEnabled(BtnCenter, viewUsable && !s.toolArmed(MouseToolId::Centre));
    setControlEnabled(UpDown1, viewUsable && !s.view().rangeApplied);
    setControlEnabled(Button12, viewUsable && session.canGoBack());
    for (QWidget* w : std::initializer_list<QWidget*>{Button5, Button9, ComboBox1})
        setControlEnabled(w, !locked);
    setControlEnabled("N2", !locked); // does what 県 指 定 does
    setControlEnabled(BtnPaint, viewUsable);
    // Work files: opened at any time but while painting, saved once a map is shown.
    setControlEnabled(Button10, !locked);
    setControlEnabled("MLoadWork", !locked);
    setControlEnabled(Button1, viewUsable);
    setControlEnabled("MSaveWork", viewUsable);
    for (const char* name : {"N4", "N16", "N3", "MSaveImage", "MPrintSave", "MPrint", "MPdf", "MAutoLabel"})
        setControlEnabled(name, viewUsable);
    // The settings list and the prefecture name attributes, once a map is shown.
    setControlEnabled(CBInfo, viewUsable);
    setControlEnabled("MPrefSet", viewUsable);
    setControlEnabled("MKyori", viewUsable && !s.measure().measuring());
    // The name editors need the names on the map.
    for (const char* name : {"N9", "N17", "N10", "N11"})
        setControlEnabled(name, viewUsable && s.switches().townNames);
    setControlEnabled("MOldLabel", viewUsable && s.switches().preMergerBorders);
    for (QWidget* w : std::initializer_list<QWidget*>{RGImageSize, RGImageFormat, Button3, Button4})
        setControlEnabled(w, viewUsable);
    // The menu 記号 works once a map is shown, as the button 地図記号 does.
    for (const char* name : {"MKigou", "MPalette", "MCustomDel", "MCustomLoad", "MCustomSave"})
        setControlEnabled(name, viewUsable);
    TkBtn2->setColor(s.toolArmed(MouseToolId::Range) ? QColor(0xFF, 0xFF, 0x00) : palette().color(QPalette::Button));
    TkBtn2->setTextColor(viewUsable ? QColor(0x00, 0x00, 0x80) : QColor(0x80, 0x80, 0x80));

    // Measuring: path and area mode lock what would change the map under the
    // measurement; area mode keeps the borders, the graticule and its own button.
    const bool pathMode = s.toolArmed(MouseToolId::Path);
    const bool areaMode = s.toolArmed(MouseToolId::RegionArea);
    if (pathMode || areaMode) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 TkBtn2, Button5, Button6, Button7, Button9, Button12, Button13, Button14, BtnCenter, BtnLetter,
                 BtnPaint, BtnMark, BtnMulti, BtnLine, CBPrefBorder, CBTownBorder, CBNTownBorder, CBTownName, CBLabel,
                 CBScale, CBLonLat, CBLake, UDHor, UDVer, UpDown1, CBNokori, ComboBox1})
            setControlEnabled(w, false);
        setControlEnabled("N2", false); // as 県 指 定
        TkBtn2->setTextColor(QColor(0x80, 0x80, 0x80));
    }
    if (areaMode) {
        setControlEnabled(Button14, true);
        for (auto [box, sw] : {std::pair{CBPrefBorder, Switch::PrefBorders}, std::pair{CBTownBorder, Switch::TownBorders},
                               std::pair{CBLonLat, Switch::Graticule}})
            setControlEnabled(box, s.switchUsable(sw));
    }

    for (const QString& name : awaitingToolWindows())
        setControlEnabled(name.toLatin1().constData(), false);
}

void TOpen::showMeasure()
{
    const MeasureController& measure = session.measure();
    const bool areaMode = session.toolArmed(MouseToolId::RegionArea);
    Button14->setText(areaMode ? QStringLiteral("終り") : QStringLiteral("面積"));
    Button14->setToolTip(areaMode ? QStringLiteral("面積測定終了") : QStringLiteral("測定領域をクリック"));
    setQuietly(CBTimer, measure.pathAutomatic());
    setQuietly(CBNokori, measure.landArea());
    setQuietly(CBChiri, session.toolArmed(MouseToolId::WebMap));
    const ReadoutModeTexts mode = readoutModeTexts(measure.readoutInMapUnits());
    Button11->setText(QString::fromStdString(mode.caption));
    Button11->setToolTip(QString::fromStdString(mode.hint));
}

void TOpen::showMapTools()
{
    // The pointer over the map shows the armed tool; its marks are painted over the map.
    if (session.toolArmed(MouseToolId::Path))
        MapImage->setCursor(measuringCursor(kPathMarkOffset));
    else if (session.toolArmed(MouseToolId::CircleCentre))
        MapImage->setCursor(customCursor(301));
    else if (session.symbols().stampingArmed())
        MapImage->setCursor(stampCursor());
    else
        MapImage->unsetCursor();
    MapImage->update();
}

void TOpen::showSearch()
{
    const SearchController& search = session.search();
    // The search history in the drop-down; the typed text stays.
    QStringList history;
    for (const std::string& name : search.history().names())
        history << QString::fromStdString(name);
    QStringList shown;
    for (int i = 0; i < ComboBox1->count(); ++i)
        shown << ComboBox1->itemText(i);
    if (history != shown) {
        const QSignalBlocker block(ComboBox1);
        const QString typed = ComboBox1->currentText();
        ComboBox1->clear();
        ComboBox1->addItems(history);
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEditText(typed);
    }
    const HistoryOrder order = search.history().order();
    for (auto [name, on] : {std::pair{"MTimeOrder", order == HistoryOrder::Time},
                            std::pair{"MKanjiOrder", order == HistoryOrder::Text}}) {
        const QSignalBlocker block(action(name));
        action(name)->setChecked(on);
    }
    // The searched name's kind.
    Label24->setText(QString::fromStdString(search.nameKind()));
    Label24->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(qcolorOf(search.nameKindColor()).name()));
}

void TOpen::showTownPaintColor()
{
    // The search paint colour shows on its box.
    CBTownPaint->setStyleSheet(QStringLiteral("QCheckBox { spacing: 2px; font-weight: bold; background-color: %1; }")
                                   .arg(qcolorOf(session.display().TownPaintColor).name()));
}

} // namespace oboro
