// The main window's railway controls: 鉄道路線図, 駅名, 主要駅 and 詳細, the menu item
// 鉄道路線情報, and the two railway windows (the line attributes window, also opened by
// the map line window's 属性変更, and the rail information window).
#include "app/gui/topen.h"
#include "common/gui/controls.h"
#include "lines/gui/tlineadd.h"
#include "rail/gui/tlineset.h"
#include "rail/gui/trail.h"
#include "settings/gui/tsettei.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>

namespace oboro {

void TOpen::buildRailTools()
{
    RailController& rail = session.rail();
    lineSet_ = new TLineSet(rail, dialogs(), this);
    rail_ = new TRail(rail, this);
    connect(CBRailLine, &QCheckBox::clicked, this, [this](bool on) { session.rail().setLinesShown(on); });
    connect(CBEki, &QCheckBox::clicked, this, [this](bool on) { session.rail().setStationsShown(on); });
    connect(CBMain, &QCheckBox::clicked, this, [this](bool on) { session.rail().setMainOnly(on); });
    connect(CBRailSet, &QCheckBox::clicked, this, [this](bool on) {
        showLineSet(on);
        // With 駅名 the label window opens beside it, as ラ ベ ル opens it; otherwise, and
        // when 詳細 is unchecked, the label window closes.
        if (on && session.rail().stationsShown())
            BtnLetter->click();
        else
            session.labels().closeWindow();
    });
    connect(lineSet_, &TLineSet::closedByUser, this, [this] { showLineSet(false); });
    connect(lineAdd_, &TLineAdd::attributesRequested, this, [this] { showLineSet(true); });
    connect(&rail, &RailController::changed, this, &TOpen::showRail);
    connect(&rail, &RailController::changed, rail_, &TRail::refresh);
    connect(&session, &MapContext::drawn, rail_, &TRail::refresh);
    // 鉄道路線情報 shows the window after each load while it is checked.
    connect(action("MRail"), &QAction::toggled, this, [this](bool on) {
        if (on && session.rail().loaded()) {
            placeBeside(rail_, this);
            rail_->show();
        } else if (!on) {
            rail_->hide();
        }
    });
    connect(&session, &MapContext::mapChanged, this, [this] {
        if (action("MRail")->isChecked() && session.rail().loaded() && !rail_->isVisible()) {
            placeBeside(rail_, this);
            rail_->show();
        }
    });
    showRail();
}

void TOpen::showLineSet(bool on)
{
    if (on) {
        lineSet_->refresh();
        if (!lineSet_->isVisible())
            placeBeside(lineSet_, this);
        lineSet_->show();
        lineSet_->raise();
    } else {
        lineSet_->hide();
    }
    setQuietly(CBRailSet, on);
    if (settei_)
        settei_->showRailways(session.rail().linesUsable(), session.rail().linesShown(), session.rail().stationsShown(),
                              session.rail().mainOnly(), on);
}

void TOpen::showRail()
{
    const RailController& rail = session.rail();
    setQuietly(CBRailLine, rail.linesShown());
    setQuietly(CBEki, rail.stationsShown());
    setQuietly(CBMain, rail.mainOnly());
    setControlEnabled(CBRailLine, rail.linesUsable());
    setControlEnabled(CBEki, rail.linesShown());
    setControlEnabled(CBRailSet, rail.linesShown());
    setControlEnabled(CBMain, rail.stationsShown());
    if (settei_)
        settei_->showRailways(rail.linesUsable(), rail.linesShown(), rail.stationsShown(), rail.mainOnly(),
                              lineSet_->isVisible());
}

void TOpen::connectSettingsRailways()
{
    connect(settei_, &TSettei::railLinesClicked, this, [this](bool on) { session.rail().setLinesShown(on); });
    connect(settei_, &TSettei::stationsClicked, this, [this](bool on) { session.rail().setStationsShown(on); });
    connect(settei_, &TSettei::mainStationsClicked, this, [this](bool on) { session.rail().setMainOnly(on); });
    connect(settei_, &TSettei::lineSetClicked, this, [this](bool on) {
        // 地図線設定 also makes the map line window's クリア usable.
        if (on)
            session.lines().offerClear();
        showLineSet(on);
        showRail();
    });
    showRail();
}

} // namespace oboro
