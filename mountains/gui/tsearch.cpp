/*
 * Builds the mountain and island search dialog and keeps it in step with a MountainController. The
 * search button and Enter send the edit text and the exact-match box to the controller, and the
 * controller's changed signal refills the table, result label and colour swatch. A row click asks
 * the controller for the hit's area and passes it on through areaRequested. Colours are chosen
 * through a replaceable chooser that returns nothing when cancelled, and closing clears the
 * highlight and only hides the window.
 */
#include "mountains/gui/tsearch.h"

#include "common/gui/controls.h"
#include "mountains/mountaincontroller.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPixmap>
#include <QTableWidget>
#include <QVBoxLayout>

namespace oboro {

namespace {

std::optional<Color> runColorDialog(Color initial, QWidget* parent)
{
    const QColor chosen = QColorDialog::getColor(qcolorOf(initial), parent);
    // A cancelled dialog yields nothing. Otherwise red goes into the low byte, green into the next
    // and blue into the third.
    if (!chosen.isValid())
        return std::nullopt;
    return static_cast<Color>(chosen.red()) | (static_cast<Color>(chosen.green()) << 8) |
           (static_cast<Color>(chosen.blue()) << 16);
}

QString q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

TSearch::TSearch(MountainController& mountains, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), mountains_(mountains), chooseColor_(runColorDialog)
{
    setObjectName(QStringLiteral("TSearch"));
    setWindowTitle(QStringLiteral("山名・島名検索"));
    // The prompt is the edit's initial text, so it is what a search sends until the user changes
    // it.
    Edit1 = named(new QLineEdit(QStringLiteral("山名（名前/読み）・島名"), this), "Edit1");
    Edit1->setToolTip(QStringLiteral("山名（読み）/島名"));
    CBSame = checkBox(this, "CBSame", QStringLiteral("完全一致"));
    Button1 = button(this, "Button1", QStringLiteral("検索"));
    // This is the default button, and returnPressed also clicks it, so Enter in the edit runs the
    // search.
    Button1->setDefault(true);
    Button2 = button(this, "Button2", QStringLiteral("閉じる"));
    Button3 = button(this, "Button3", QStringLiteral("..."), QStringLiteral("文字色設定"));
    Image1 = label(this, "Image1", {});
    Image1->setToolTip(QStringLiteral("文字色設定"));
    Label3 = label(this, "Label3", {});
    Label4 = label(this, "Label4", QStringLiteral("県名をクリックすれば地図を表示します"));
    // The four columns match the four cells show_ writes per hit.
    StringGrid1 = named(new QTableWidget(0, 4, this), "StringGrid1");
    StringGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("都道府県名"), QStringLiteral("山名・島名"), QStringLiteral("高さ"), QStringLiteral("読みがな")});
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setMinimumSize(460, 260);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);

    auto* top = new QVBoxLayout(this);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(Edit1, 1);
    row1->addWidget(CBSame);
    row1->addWidget(Button1);
    top->addLayout(row1);
    top->addWidget(StringGrid1, 1);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(Label3);
    row2->addStretch();
    row2->addWidget(Image1);
    row2->addWidget(Button3);
    row2->addWidget(Button2);
    top->addLayout(row2);
    top->addWidget(Label4);

    connect(Button1, &QPushButton::clicked, this,
            [this] { mountains_.search(Edit1->text().toStdString(), CBSame->isChecked()); });
    connect(Edit1, &QLineEdit::returnPressed, Button1, &QPushButton::click);
    connect(Button2, &QPushButton::clicked, this, [this] {
        // The window is only hidden after the highlight is cleared, so the same window and its
        // results return when it is shown again.
        mountains_.clearHighlight(true);
        hide();
    });
    connect(Button3, &QPushButton::clicked, this, [this] {
        // The current select colour is the dialog's starting colour, and a cancelled dialog leaves
        // it unchanged.
        if (const auto c = chooseColor_(mountains_.selectColor(), this))
            mountains_.setSelectColor(*c);
    });
    connect(StringGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { rowClicked(row); });
    // Every controller change refills the whole window; the call below fills it once at
    // construction.
    connect(&mountains_, &MountainController::changed, this, &TSearch::show_);
    show_();
}

void TSearch::show_()
{
    const auto& hits = mountains_.hits();
    // The grid's signals are blocked while it is rebuilt, so refilling emits none.
    const QSignalBlocker block(StringGrid1);
    // setRowCount trims or grows the table to the hit count, and every cell is replaced by a new
    // item that the table takes over.
    StringGrid1->setRowCount(static_cast<int>(hits.size()));
    for (int r = 0; r < static_cast<int>(hits.size()); ++r) {
        const MountainHit& h = hits[static_cast<size_t>(r)];
        const std::string cells[4] = {h.areaName, h.name, h.height, h.reading};
        for (int c = 0; c < 4; ++c)
            StringGrid1->setItem(r, c, new QTableWidgetItem(q(cells[c])));
    }
    Label3->setText(q(mountains_.resultText()));
    QPixmap swatch(24, 16);
    swatch.fill(qcolorOf(mountains_.selectColor()));
    Image1->setPixmap(swatch);
}

void TSearch::rowClicked(int row)
{
    // Negative rows are ignored. The controller maps the row to an area, which is emitted for the
    // prefecture window.
    if (row < 0)
        return;
    emit areaRequested(mountains_.chooseHit(static_cast<size_t>(row)));
}

} // namespace oboro
