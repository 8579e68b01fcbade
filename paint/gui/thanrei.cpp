/*
 * Tool window that shows and edits the map legend held by a LegendController and follows the
 * painting state of a PaintController. refresh copies the controller's settings into the controls
 * while refreshing_ is set, so the signals those setters raise do not write back. An edit calls
 * apply, which builds settings from the controls with settingsFromControls, hands them to
 * legend_.set and refreshes. Both controllers' changed signals call refresh. Colour and file
 * choices go through the chooseColor, chooseOpenFile and chooseSaveFile members; the constructor
 * sets them to Qt dialogs, and an empty member or an empty answer leaves the legend untouched.
 */
#include "paint/gui/thanrei.h"

#include "paint/legendcontroller.h"
#include "paint/paintcontroller.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace oboro {

namespace {

// Pixel size of a sample image, also used as the icon size of the sample buttons.
constexpr int kSampleW = 44;
constexpr int kSampleH = 18;

// Returns the widget it was given, so a control is named and hinted where it is created; an empty
// hint sets no tooltip.
template <class W> W* named(W* w, const char* name, const QString& hint = {})
{
    w->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        w->setToolTip(hint);
    return w;
}

// Without keyboard tracking a typed number signals only when entry finishes, so apply runs once
// per edit instead of on every keystroke.
QSpinBox* spin(QWidget* parent, const char* name, LegendRange range, int step, const QString& hint = {})
{
    auto* s = named(new QSpinBox(parent), name, hint);
    s->setRange(range.min, range.max);
    s->setSingleStep(step);
    s->setKeyboardTracking(false);
    return s;
}

// A sample as the window shows it: a white box, then the sample colour and pattern
// outlined in black (white only for rows not in use).
QPixmap sampleImage(const LegendRow* row)
{
    // The outlined box from (2,2) to (w-2,h-2) leaves a white margin; the row's pattern code
    // becomes a brush style through brushStyleFromCode.
    Canvas c(kSampleW, kSampleH, kWhite);
    if (row) {
        c.setPen(kBlack, 1);
        c.setBrush(row->color, brushStyleFromCode(row->pattern));
        c.rectangle(2, 2, kSampleW - 2, kSampleH - 2);
    }
    return QPixmap::fromImage(c.image());
}

QPixmap swatch(Color color)
{
    // A fixed 24 by 16 block of the colour for the three colour labels.
    QPixmap p(24, 16);
    p.fill(QColor::fromRgb(toPixel(color)));
    return p;
}

} // namespace

THanrei::THanrei(LegendController& legend, PaintController& paint, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), legend_(legend), paint_(paint)
{
    setObjectName(QStringLiteral("THanrei"));
    setWindowTitle(QStringLiteral("　地図凡例編集"));
    // A cancelled colour dialog gives an invalid colour, passed on as no colour.
    chooseColor = [this](Color current) -> std::optional<Color> {
        const QColor c = QColorDialog::getColor(QColor::fromRgb(toPixel(current)), this);
        if (!c.isValid())
            return std::nullopt;
        return fromPixel(c.rgb());
    };
    const QString openFilter = QStringLiteral("凡例ファイル (*.exp);;すべて (*.*)");
    chooseOpenFile = [this, openFilter] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("凡例ファイルの読込"), QString(), openFilter);
    };
    // The save dialog adds .exp when the name has no suffix and gives an empty string when
    // cancelled.
    chooseSaveFile = [this, openFilter](const QString& suggested) {
        QFileDialog d(this, QStringLiteral("凡例ファイルの保存"), suggested, openFilter);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(QStringLiteral("exp"));
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().front() : QString();
    };

    auto* top = new QVBoxLayout(this);
    auto* numbers = new QGridLayout;
    UDCount = spin(this, "UDCount", kLegendRowCountRange, 1);
    EdWidth = spin(this, "EdWidth", kLegendSampleWidthRange, 1, QStringLiteral("色記号枠の幅"));
    EdHeight = spin(this, "EdHeight", kLegendSampleHeightRange, 1, QStringLiteral("色記号枠の高さ"));
    EdGap = spin(this, "EdGap", kLegendGapRange, 1, QStringLiteral("色記号の間隔"));
    EdX = spin(this, "EdX", kLegendPositionRange, 10, QStringLiteral("凡例表示横位置"));
    EdY = spin(this, "EdY", kLegendPositionRange, 10, QStringLiteral("凡例表示縦位置"));
    UDFont = spin(this, "UDFont", kLegendFontSizeRange, 1);
    const std::pair<const char*, QSpinBox*> numberRows[] = {{"凡例数", UDCount}, {"色記号 ｗ", EdWidth},
                                                            {"色記号 ｈ", EdHeight}, {"間隔 ｄ", EdGap},
                                                            {"位置 ｘ", EdX}, {"位置 ｙ", EdY},
                                                            {"文字サイズ", UDFont}};
    int i = 0;
    // Four number pairs per grid row, caption then box: the sixth entry (i = 5) goes to row 1,
    // columns 2 and 3.
    for (auto [caption, box] : numberRows) {
        numbers->addWidget(new QLabel(QString::fromUtf8(caption), this), i / 4, (i % 4) * 2);
        numbers->addWidget(box, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    top->addLayout(numbers);

    auto* colours = new QHBoxLayout;
    // The member pointer says which of the three colours the button's pickColor changes.
    const auto colourControl = [&](const char* caption, const char* img, const char* btn, QLabel*& label,
                                   QToolButton*& button, Color LegendSettings::*which) {
        colours->addWidget(new QLabel(QString::fromUtf8(caption), this));
        label = named(new QLabel(this), img);
        colours->addWidget(label);
        button = named(new QToolButton(this), btn);
        button->setText(QStringLiteral("..."));
        colours->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, which] { pickColor(which); });
    };
    colourControl("文字色", "ImgTextColor", "BtnTextColor", ImgTextColor, BtnTextColor, &LegendSettings::textColor);
    colourControl("枠内色", "ImgFillColor", "BtnFillColor", ImgFillColor, BtnFillColor, &LegendSettings::fillColor);
    colourControl("枠色", "ImgFrameColor", "BtnFrameColor", ImgFrameColor, BtnFrameColor, &LegendSettings::frameColor);
    colours->addStretch();
    top->addLayout(colours);

    auto* switches = new QHBoxLayout;
    CBTitle = named(new QCheckBox(QStringLiteral("タイトル"), this), "CBTitle", QStringLiteral("凡例タイトルを表示する"));
    CBFrame = named(new QCheckBox(QStringLiteral("囲み枠"), this), "CBFrame", QStringLiteral("凡例囲み枠を描く"));
    CBBold = named(new QCheckBox(QStringLiteral("太枠"), this), "CBBold", QStringLiteral("凡例枠を太い線で描く"));
    CBMap = named(new QCheckBox(QStringLiteral("地図"), this), "CBMap", QStringLiteral("凡例編集時に地図を描く"));
    for (QCheckBox* c : {CBTitle, CBFrame, CBBold, CBMap})
        switches->addWidget(c);
    switches->addStretch();
    top->addLayout(switches);

    EdTitle = named(new QLineEdit(this), "EdTitle");
    top->addWidget(EdTitle);
    auto* rows = new QGridLayout;
    for (int r = 0; r < kLegendRows; ++r) {
        LblRow[r] = new QLabel(QString::number(r + 1), this);
        Sample[r] = named(new QToolButton(this), QStringLiteral("Sample%1").arg(r + 1).toLatin1().constData(),
                          QStringLiteral("色はペイントで設定"));
        Sample[r]->setIconSize(QSize(kSampleW, kSampleH));
        Sample[r]->setAutoRaise(true);
        EdText[r] = named(new QLineEdit(this), QStringLiteral("EdText%1").arg(r + 1).toLatin1().constData());
        rows->addWidget(LblRow[r], r, 0);
        rows->addWidget(Sample[r], r, 1);
        rows->addWidget(EdText[r], r, 2);
        connect(Sample[r], &QToolButton::clicked, this, [this, r] {
            // Only while painting with a slot chosen: the row takes the slot's sample.
            if (!refreshing_)
                legend_.takeSample(r);
        });
        // editingFinished also comes when the field loses focus; a hidden window applies nothing.
        connect(EdText[r], &QLineEdit::editingFinished, this, [this] {
            if (isVisible())
                apply();
        });
    }
    top->addLayout(rows);
    connect(EdTitle, &QLineEdit::editingFinished, this, [this] {
        if (isVisible())
            apply();
    });

    LblFile = named(new QLabel(this), "LblFile");
    top->addWidget(LblFile);
    top->addWidget(new QLabel(QStringLiteral("凡例をドラッグして位置を変更できます"), this));

    auto* buttons = new QHBoxLayout;
    BtnRead = named(new QPushButton(QStringLiteral("読　込"), this), "BtnRead", QStringLiteral("凡例ファイルの読込"));
    BtnSave = named(new QPushButton(QStringLiteral("保　存"), this), "BtnSave", QStringLiteral("凡例ファイルの保存"));
    BtnShow = named(new QPushButton(QStringLiteral("表示"), this), "BtnShow", QStringLiteral("凡例にチェックが入っているとき"));
    BtnPatternCopy = named(new QPushButton(QStringLiteral("パターンコピー"), this), "BtnPatternCopy",
                           QStringLiteral("ペイントパターンへコピー"));
    BtnClose = named(new QPushButton(QStringLiteral("閉じる"), this), "BtnClose");
    // Without auto default, Enter in a text field does not press one of these buttons.
    for (QPushButton* b : {BtnRead, BtnSave, BtnShow, BtnPatternCopy, BtnClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);

    // Every number, switch and colour change is a 表示.
    for (QSpinBox* box : {UDCount, EdWidth, EdHeight, EdGap, EdX, EdY, UDFont})
        connect(box, &QSpinBox::valueChanged, this, [this] {
            // Every number box, and the three switches below, apply at once, but not while refresh
            // is setting them.
            if (!refreshing_)
                apply();
        });
    for (QCheckBox* c : {CBTitle, CBFrame, CBBold})
        connect(c, &QCheckBox::toggled, this, [this] {
            if (!refreshing_)
                apply();
        });
    // The map switch bypasses apply and goes straight to the controller.
    connect(CBMap, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_)
            legend_.setMapShown(on);
    });
    connect(BtnShow, &QPushButton::clicked, this, &THanrei::apply);
    connect(BtnRead, &QPushButton::clicked, this, &THanrei::readFile);
    connect(BtnSave, &QPushButton::clicked, this, &THanrei::saveFile);
    // Hands the current legend settings to painting; the typed but unapplied texts are not
    // included.
    connect(BtnPatternCopy, &QPushButton::clicked, this, [this] { paint_.takeLegendSamples(legend_.settings()); });
    // Closing only hides the window; it keeps following both controllers.
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::hide);

    // The window follows the legend and painting (表示 waits while it runs).
    connect(&legend_, &LegendController::changed, this, &THanrei::refresh);
    connect(&paint_, &PaintController::changed, this, &THanrei::refresh);
    // Fills the controls once before the window's size is fixed to its layout.
    refresh();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void THanrei::refresh()
{
    // Held for the whole copy, so no control signal during it calls apply, setMapShown or
    // takeSample.
    refreshing_ = true;
    const LegendSettings& s = legend_.settings();
    const std::pair<QSpinBox*, int> numbers[] = {{UDCount, s.rowCount}, {EdWidth, s.sampleWidth},
                                                 {EdHeight, s.sampleHeight}, {EdGap, s.gap},
                                                 {EdX, s.x}, {EdY, s.y}, {UDFont, s.fontSize}};
    for (auto [box, v] : numbers)
        box->setValue(v);
    ImgTextColor->setPixmap(swatch(s.textColor));
    ImgFillColor->setPixmap(swatch(s.fillColor));
    ImgFrameColor->setPixmap(swatch(s.frameColor));
    CBTitle->setChecked(s.titleShown);
    CBFrame->setChecked(s.frameShown);
    CBBold->setChecked(s.boldFrame);
    // Bold can only be chosen while the frame is shown, and the title field only while the title
    // is.
    CBBold->setEnabled(s.frameShown);
    CBMap->setChecked(legend_.mapShown());
    EdTitle->setText(QString::fromStdString(s.title));
    EdTitle->setEnabled(s.titleShown);
    for (int r = 0; r < kLegendRows; ++r)
        EdText[r]->setText(QString::fromStdString(s.rows[r].text));
    showRowCount(s.rowCount);
    LblFile->setText(legend_.file().empty() ? QString()
                                            : QFileInfo(QString::fromStdString(legend_.file())).fileName());
    // Painting takes over the map: 表示 waits until it ends.
    BtnShow->setEnabled(!paint_.painting());
    refreshing_ = false;
}

// Rows from n on are disabled and show only the white box.
void THanrei::showRowCount(int n)
{
    for (int r = 0; r < kLegendRows; ++r) {
        const bool used = r < n;
        Sample[r]->setEnabled(used);
        EdText[r]->setEnabled(used);
        LblRow[r]->setEnabled(used);
        Sample[r]->setIcon(sampleImage(used ? &legend_.settings().rows[r] : nullptr));
    }
}

// Starts from the controller's settings so that what no control edits, such as the colours and
// each row's sample, is kept.
LegendSettings THanrei::settingsFromControls() const
{
    LegendSettings s = legend_.settings();
    s.rowCount = UDCount->value();
    s.sampleWidth = EdWidth->value();
    s.sampleHeight = EdHeight->value();
    s.gap = EdGap->value();
    s.x = EdX->value();
    s.y = EdY->value();
    s.fontSize = UDFont->value();
    s.titleShown = CBTitle->isChecked();
    s.frameShown = CBFrame->isChecked();
    s.boldFrame = CBBold->isChecked();
    s.title = EdTitle->text().toStdString();
    for (int r = 0; r < kLegendRows; ++r)
        s.rows[r].text = EdText[r]->text().toStdString();
    return s;
}

// The controller gets the settings first, then the controls are set again from what it holds.
void THanrei::apply()
{
    legend_.set(settingsFromControls());
    refresh();
}

// The current colour comes from the controller; texts and numbers not yet applied go in with the
// new colour.
void THanrei::pickColor(Color LegendSettings::*which)
{
    const std::optional<Color> c = chooseColor ? chooseColor(legend_.settings().*which) : std::nullopt;
    if (!c)
        return;
    LegendSettings s = settingsFromControls();
    s.*which = *c;
    legend_.set(s);
    refresh();
}

// The controls' current settings are handed over with the path, so texts being typed count before
// the file replaces them.
void THanrei::readFile()
{
    const QString path = chooseOpenFile ? chooseOpenFile() : QString();
    if (path.isEmpty())
        return;
    // Texts being typed count as the legend's before the file replaces them.
    legend_.read(path.toStdString(), settingsFromControls());
    refresh();
}

void THanrei::saveFile()
{
    // The dialog suggests the current file's name without its folder, or nothing when there is
    // none.
    const QString suggested =
        legend_.file().empty() ? QString() : QFileInfo(QString::fromStdString(legend_.file())).fileName();
    const QString path = chooseSaveFile ? chooseSaveFile(suggested) : QString();
    if (path.isEmpty())
        return;
    legend_.write(path.toStdString(), settingsFromControls());
    refresh();
}

} // namespace oboro
