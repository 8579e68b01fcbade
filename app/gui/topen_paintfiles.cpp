// The paint window's files, paint by name and data paint, through the session.
#include "app/gui/topen.h"

#include "paint/gui/tmappaint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace oboro {

void TOpen::wirePaintFiles()
{
    // The flags go to the session unchanged; the swatches are refreshed afterwards so the palette
    // shows the colours just read.
    connect(paint_, &TMapPaint::loadRequested, this, [this](const QString& path, bool colorsOnly, bool append) {
        session.loadPaintFile(path.toStdString(), colorsOnly, append);
        paint_->refreshSwatches();
    });
    connect(paint_, &TMapPaint::saveRequested, this,
            [this](const QString& path, bool colorsOnly) { session.savePaintFile(path.toStdString(), colorsOnly); });
    connect(paint_, &TMapPaint::dataRequested, this, [this](const QString& path, int classes, int method) {
        // method 1 chooses quantiles and any other value, 0 included, equal intervals; the
        // swatches are refreshed before the outcome is checked, so they also follow a run with no
        // outcome or no classes.
        const std::optional<DataPaintOutcome> out = session.dataPaint(
            path.toStdString(), classes, method == 1 ? ClassMethod::Quantiles : ClassMethod::EqualIntervals);
        paint_->refreshSwatches();
        if (!out || out->classes.empty())
            return;
        // The classes of a statistics file, slot by slot.
        std::string text = "塗り分けた階級（" + std::to_string(out->painted) + " か所）：";
        for (const ClassRow& r : out->classes)
            text += "\n  " + std::to_string(r.slot + 1) + "  " + r.text;
        // The note is added only when elsewhere is positive.
        if (out->elsewhere > 0)
            text += "\n\nこの地図にない市区町村 " + std::to_string(out->elsewhere) + " 件は塗っていません";
        dialogs().show(text, "データペイント");
    });
    connect(paint_, &TMapPaint::nameListToggled, this, [this](bool on) {
        // The list is rebuilt from the session each time the box is checked, so it follows the
        // current map; unchecking leaves it as it was.
        if (on)
            paint_->setNameList(session.buildPaintNameList());
    });
    connect(paint_, &TMapPaint::paintByNameRequested, this,
            [this](const QString& name) { session.paintByName(name.toStdString()); });
}

void TOpen::refreshPaintFileControls()
{
    // Saving needs painting to be over and at least one paint record; loading and data paint need
    // only a shown map.
    const bool painting = session.painting();
    paint_->BtnSave->setEnabled(!painting && paintRecords.count() > 0);
    paint_->BtnLoad->setEnabled(session.mapShown());
    paint_->BtnData->setEnabled(session.mapShown());
    // 市町村指定 works while painting; at other times it is off.
    if (!painting && paint_->CBNamePaint->isChecked()) {
        // The blocker keeps this forced uncheck from emitting the box's signals, so its handlers
        // do not run; the combo box and run button are disabled here by hand instead.
        const QSignalBlocker block(paint_->CBNamePaint);
        paint_->CBNamePaint->setChecked(false);
        paint_->CmbNames->setEnabled(false);
        paint_->BtnNameRun->setEnabled(false);
    }
    paint_->CBNamePaint->setEnabled(painting);
    // An empty paintFileName leaves LblFile showing its earlier text.
    if (!session.paintFileName.empty())
        paint_->LblFile->setText(QString::fromStdString(session.paintFileName));
}

} // namespace oboro
