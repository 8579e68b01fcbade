/*
 * Shows a read-only table of view values. The constructor lays out twenty-four heading and value
 * label pairs in two columns, then listens to the map context's drawn signal. Each drawing that
 * drew and whose view was not refused passes its ViewReport to showReport. showReport finds each
 * value label by object name and writes a formatted number, so the names in kLeft and kRight must
 * match the names it sets. Any close, by button or window frame, ends in the closed signal.
 */
#include "settings/gui/tsclist.h"

#include "common/gui/controls.h"
#include "view/mapcontext.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oboro {

namespace {

// Heading and value label of each pair, in the window's two columns.
struct Pair {
    // Visible text of the row's heading.
    const char* heading;
    // Object name for the value label; showReport looks the label up by this name.
    const char* label;
};
// Row i holds kLeft[i] in columns 0–1 and kRight[i] in columns 2–3. The loop counts rows by kLeft
// alone, so both tables need the same number of entries (twelve each).
const Pair kLeft[] = {{"画像サイズ", "Label11"},   {"拡大位置", "Label35"},     {"拡大係数", "Label13"},
                      {"基準サイズ", "Label46"},   {"中心座標Ｘ", "Label15"},   {"中心座標Ｙ", "Label16"},
                      {"左下隅座標Ｘ", "Label17"}, {"左下隅座標Ｙ", "Label18"}, {"右上隅座標Ｘ", "Label19"},
                      {"右上隅座標Ｙ", "Label20"}, {"座標差Ｘ", "Label43"},     {"座標差Ｙ", "Label44"}};
const Pair kRight[] = {{"地図倍率", "Label48"}, {"係数Ｘ", "Label32"},   {"係数Ｙ", "Label33"},
                       {"係数比", "Label34"},   {"水平位置", "Label38"}, {"上下位置", "Label39"},
                       {"上辺長", "Label31"},   {"中央長", "Label36"},   {"下辺長", "Label12"},
                       {"辺高Ｙ", "Label37"},   {"中心経度", "Label40"}, {"中心緯度", "Label14"}};

// Fixed-point text with a set number of decimals, e.g. fixed(0.5f, 2) gives "0.50".
QString fixed(float v, int decimals) { return QString::number(static_cast<double>(v), 'f', decimals); }

} // namespace

TSCList::TSCList(const MapContext& map, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), map_(map)
{
    setObjectName(QStringLiteral("TSCList"));
    setWindowTitle(QStringLiteral("　地図基本設定値"));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    // Both sides share the row index: side 0 puts heading and value in columns 0 and 1, side 1 in
    // columns 2 and 3.
    for (size_t i = 0; i < std::size(kLeft); ++i, ++row) {
        for (int side = 0; side < 2; ++side) {
            const Pair& p = side == 0 ? kLeft[i] : kRight[i];
            grid->addWidget(new QLabel(QString::fromUtf8(p.heading), this), row, side * 2);
            // The name passed here is the one showReport's findChild looks for; the text stays
            // empty until the first report.
            auto* value = label(this, p.label, QString());
            value->setMinimumWidth(90);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(value, row, side * 2 + 1);
        }
    }
    top->addLayout(grid);
    Button1 = button(this, "Button1", QStringLiteral("閉じる"));
    top->addWidget(Button1, 0, Qt::AlignRight);
    // close sends a close event, so closeEvent emits closed for this button as well as for the
    // frame.
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);
    // Every drawing computes the view again.
    connect(&map_, &MapContext::drawn, this, [this](const DrawResult& r) {
        // A drawing that did not draw, or whose view was refused, leaves the last values on show.
        if (r.drawn && !r.view.refused)
            showReport(r.view.report);
    });
}

void TSCList::closeEvent(QCloseEvent* e)
{
    QDialog::closeEvent(e);
    // Emitted after the base handling, for every way the window is closed.
    emit closed();
}

void TSCList::showReport(const ViewReport& r)
{
    auto set = [this](const char* name, const QString& text) {
        // A name with no matching label is skipped without error.
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name)))
            l->setText(text);
    };
    set("Label11", QString::number(r.imageSide));
    set("Label35", QString::number(r.magCount));
    set("Label13", fixed(r.magStep, 1));
    set("Label46", QString::number(r.standardSide));
    set("Label15", QString::number(r.centerX));
    set("Label16", QString::number(r.centerY));
    set("Label17", QString::number(r.minX));
    set("Label18", QString::number(r.minY));
    set("Label19", QString::number(r.maxX));
    set("Label20", QString::number(r.maxY));
    set("Label43", QString::number(r.diffX));
    set("Label44", QString::number(r.diffY));
    set("Label48", fixed(r.magnification, 2));
    set("Label32", fixed(r.scaleX, 6));
    set("Label33", fixed(r.scaleY, 6));
    set("Label34", fixed(r.scaleRatio, 4));
    set("Label38", QString::number(r.horizontalMove));
    set("Label39", QString::number(r.verticalMove));
    set("Label31", fixed(r.topKm, 1) + QStringLiteral(" km"));
    set("Label36", fixed(r.middleKm, 1) + QStringLiteral(" km"));
    set("Label12", fixed(r.bottomKm, 1) + QStringLiteral(" km"));
    set("Label37", fixed(r.heightKm, 1) + QStringLiteral(" km"));
    set("Label40", QStringLiteral("%1°%2′").arg(r.centerLonDeg).arg(r.centerLonMin));
    set("Label14", QStringLiteral("%1°%2′").arg(r.centerLatDeg).arg(r.centerLatMin));
}

} // namespace oboro
