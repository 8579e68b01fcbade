/*
 * Shows the name under the pointer with its reading, and the size, colour and display switches of
 * the readings. Each control sends its change straight to the ReadingsController. refresh reads
 * the panel and look back from the controller and the colours from the map's display settings, and
 * it runs on the changed signal of the controller and the displayChanged signal of the map. While
 * refresh puts values into the controls it blocks their signals, so that showing a value does not
 * send it back to the controller.
 */
#include "names/gui/tyomi.h"

#include "common/gui/controls.h"

#include "common/gui/updown.h"
#include "names/readingscontroller.h"
#include "view/mapcontext.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oboro {

namespace {

// The colour is set through the WindowText role of the label's palette, so it affects this label
// only.
void showIn(QLabel* l, const std::string& text, const QColor& colour)
{
    l->setText(QString::fromStdString(text));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
}

} // namespace

TYomi::TYomi(ReadingsController& readings, MapContext& map, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), readings_(readings), map_(map)
{
    setObjectName(QStringLiteral("TYomi"));
    setWindowTitle(QStringLiteral("　市区町村名読みがな"));
    // The default chooser opens a QColorDialog on the current colour. Cancel gives an invalid
    // QColor and so nullopt, which the Button1 handler treats as no change.
    chooseColor = [this](Color current) -> std::optional<Color> {
        const QColor c = QColorDialog::getColor(qcolorOf(current), this, QStringLiteral("読みがな文字色設定"));
        if (!c.isValid())
            return std::nullopt;
        // Packs the red byte low and the blue byte high: for example red 0x12, green 0x34 and blue
        // 0x56 give 0x563412.
        return static_cast<Color>(c.red() | (c.green() << 8) | (c.blue() << 16));
    };

    Label1 = named(new QLabel(this), "Label1");
    Label2 = named(new QLabel(this), "Label2");
    Label4 = named(new QLabel(this), "Label4");
    Label7 = named(new QLabel(QString::fromUtf8(kEditInListText), this), "Label7");
    // Label1 and Label2, the name and its reading, use the default font 4 points larger.
    QFont big = Label1->font();
    big.setPointSize(big.pointSize() + 4);
    Label1->setFont(big);
    Label2->setFont(big);

    UpDown1 = named(new TUpDown(Qt::Vertical, this), "UpDown1");
    // The reading size can only be stepped between 5 and 50.
    UpDown1->setRange(5, 50);
    UpDown1->setToolTip(QStringLiteral("読みがな文字サイズ"));
    Edit1 = named(new QLineEdit(this), "Edit1");
    // Edit1 is read-only and only shows the size, which changes through UpDown1.
    Edit1->setReadOnly(true);
    Edit1->setFixedWidth(36);
    CheckBox1 = named(new QCheckBox(QStringLiteral("固定"), this), "CheckBox1");
    CheckBox1->setToolTip(QStringLiteral("画像サイズに対して"));
    CBKana = named(new QCheckBox(QStringLiteral("かなのみ"), this), "CBKana");
    CBKana->setToolTip(QStringLiteral("漢字名を表示しない"));
    CBOnMap = named(new QCheckBox(QStringLiteral("地図上表示"), this), "CBOnMap");
    CBOnMap->setToolTip(QStringLiteral("地図上に読みがなを表示する"));
    Button1 = named(new QPushButton(QStringLiteral("..."), this), "Button1");
    Button1->setToolTip(QStringLiteral("読みがな文字色設定"));
    Button1->setFixedWidth(28);
    Shape1 = named(new QLabel(this), "Shape1");
    Shape1->setFixedSize(24, 18);
    Shape1->setAutoFillBackground(true);
    Button2 = named(new QPushButton(QStringLiteral("読みがな地図"), this), "Button2");
    Button3 = named(new QPushButton(QStringLiteral("市町村名リスト"), this), "Button3");
    Button3->setToolTip(QStringLiteral("表示されている地名の読みがなリスト"));

    auto* top = new QVBoxLayout(this);
    auto* names = new QGridLayout;
    names->addWidget(new QLabel(QStringLiteral("市区町村名"), this), 0, 0);
    names->addWidget(Label1, 0, 1);
    names->addWidget(Label4, 0, 2);
    names->addWidget(new QLabel(QStringLiteral("読みがな"), this), 1, 0);
    names->addWidget(Label2, 1, 1, 1, 2);
    names->addWidget(Label7, 2, 1, 1, 2);
    names->setColumnStretch(1, 1);
    top->addLayout(names);
    auto* look = new QHBoxLayout;
    look->addWidget(new QLabel(QStringLiteral("サイズ"), this));
    look->addWidget(Edit1);
    look->addWidget(UpDown1);
    look->addWidget(CheckBox1);
    look->addWidget(Shape1);
    look->addWidget(Button1);
    look->addStretch();
    top->addLayout(look);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(CBKana);
    boxes->addWidget(CBOnMap);
    boxes->addStretch();
    top->addLayout(boxes);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    top->addLayout(buttons);

    connect(UpDown1, &TUpDown::positionChanged, &readings_, &ReadingsController::setSize);
    connect(CheckBox1, &QCheckBox::toggled, &readings_, &ReadingsController::setFixedSize);
    connect(CBKana, &QCheckBox::toggled, &readings_, &ReadingsController::setKanaOnly);
    connect(CBOnMap, &QCheckBox::toggled, &readings_, &ReadingsController::setOnMap);
    connect(Button1, &QPushButton::clicked, this, [this] {
        // The dialog starts from the KanaFontColor of the map's display settings, and the
        // controller receives a colour only when one was chosen.
        if (const std::optional<Color> c = chooseColor(map_.display().KanaFontColor))
            readings_.setKanaColor(*c);
    });
    connect(Button2, &QPushButton::clicked, &readings_, &ReadingsController::toggleMap);
    connect(Button3, &QPushButton::clicked, this, [this] {
        // nameListRequested is emitted only when buildNameList returns true, so the main window
        // opens the list window only when there is a list to show.
        if (readings_.buildNameList())
            emit nameListRequested();
    });
    connect(&readings_, &ReadingsController::changed, this, &TYomi::refresh);
    // The colours come from the map's display settings and not from the controller, so a display
    // change also needs a refresh.
    connect(&map_, &MapContext::displayChanged, this, &TYomi::refresh);
    refresh();
}

void TYomi::refresh()
{
    const ReadingsPanel& p = readings_.panel();
    const QColor grey(0xC0, 0xC0, 0xC0);
    // Nothing shows the placeholder text in grey in both labels, clears the kind and hides the
    // hint; the two other states share the branch below.
    switch (p.state) {
    case ReadingsPanel::State::Nothing:
        showIn(Label1, kNothingHereText, grey);
        showIn(Label2, kNothingHereText, grey);
        Label4->clear();
        Label7->hide();
        break;
    case ReadingsPanel::State::Found:
    case ReadingsPanel::State::NoReading: {
        const bool found = p.state == ReadingsPanel::State::Found;
        showIn(Label1, p.name, qcolorOf(map_.display().TownFontColor));
        if (found)
            showIn(Label2, p.reading, qcolorOf(map_.display().KanaFontColor));
        else
            showIn(Label2, kNoReadingText, QColor(0x00, 0x00, 0xFF));
        Label4->setText(QString::fromStdString(p.kind));
        Label7->setVisible(!found);
        break;
    }
    }
    const ReadingsLook& look = readings_.look();
    {
        // The blocker keeps any positionChanged from setPosition away from setSize, so showing the
        // size does not write it back to the controller.
        const QSignalBlocker block(UpDown1);
        UpDown1->setPosition(look.size);
    }
    Edit1->setText(QString::number(look.size));
    setQuietly(CheckBox1, look.fixedSize);
    // かなのみ comes from kanaOnly() of the controller and not from the look, unlike the other two
    // boxes.
    setQuietly(CBKana, readings_.kanaOnly());
    setQuietly(CBOnMap, look.onMap);
    QPalette sw = Shape1->palette();
    // The swatch shows the same KanaFontColor that Button1 opens the colour dialog with.
    sw.setColor(QPalette::Window, qcolorOf(map_.display().KanaFontColor));
    Shape1->setPalette(sw);
    // The tooltip describes what Button2 will do next, according to whether the readings map is
    // shown now.
    Button2->setToolTip(readings_.mapShown() ? QStringLiteral("読みがなをつけない")
                                             : QStringLiteral("読みがなをつける"));
}

} // namespace oboro
