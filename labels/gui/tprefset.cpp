/*
 * Builds the window for the look of prefecture names and seats. It has two identical rows of
 * controls, one for names and one for seats: a show check box, a colour swatch and button, a size
 * up-down with its number, and a suffix check box. Below them sit the command buttons and a status
 * line. A look control copies the controller's look, changes one field and stores the whole look
 * back. The show boxes change the map's display flags instead. refresh copies the controller and
 * map state back into every control; it runs after each controller change, each display change and
 * each show.
 */
#include "labels/gui/tprefset.h"

#include "common/gui/controls.h"
#include "common/gui/updown.h"
#include "labels/prefnames.h"
#include "view/mapcontext.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oboro {

namespace {

// Makes a small fixed-size label that serves as the colour sample. Auto-fill is needed, or the
// Window colour that paintSwatch puts in the palette would not be painted.
QLabel* swatch(QWidget* parent, const char* name)
{
    auto* l = named(new QLabel(parent), name);
    l->setFixedSize(24, 18);
    l->setAutoFillBackground(true);
    return l;
}

// Shows colour c as the swatch's background by setting the Window role of its palette.
void paintSwatch(QLabel* l, Color c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::Window, qcolorOf(c));
    l->setPalette(p);
}

} // namespace

TPrefSet::TPrefSet(PrefNameController& prefNames, MapContext& map, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), prefNames_(prefNames), map_(map)
{
    setObjectName(QStringLiteral("TPrefSet"));
    setWindowTitle(QStringLiteral("　都道府県名文字特性一括設定"));
    // Default picker. A cancelled dialog gives an invalid QColor and so nullopt. Otherwise the
    // channels are packed with red lowest: red 255, green 128, blue 0 becomes 0x0080FF.
    chooseColor = [this](Color current) -> std::optional<Color> {
        const QColor c = QColorDialog::getColor(qcolorOf(current), this);
        if (!c.isValid())
            return std::nullopt;
        return static_cast<Color>(c.red() | (c.green() << 8) | (c.blue() << 16));
    };

    CheckBox3 = checkBox(this, "CheckBox3", QStringLiteral("都道府県名"));
    Image1 = swatch(this, "Image1");
    Button1 = button(this, "Button1", QStringLiteral("..."));
    UpDown1 = named(new TUpDown(Qt::Vertical, this), "UpDown1");
    // Both size up-downs are limited to 6..50.
    UpDown1->setRange(6, 50);
    Edit1 = named(new QLabel(this), "Edit1");
    CheckBox1 = checkBox(this, "CheckBox1", QStringLiteral("県"), QStringLiteral("府・県を付ける"));
    CheckBox4 = checkBox(this, "CheckBox4", QStringLiteral("都道府県庁"));
    Image2 = swatch(this, "Image2");
    Button2 = button(this, "Button2", QStringLiteral("..."));
    UpDown2 = named(new TUpDown(Qt::Vertical, this), "UpDown2");
    UpDown2->setRange(6, 50);
    Edit2 = named(new QLabel(this), "Edit2");
    CheckBox2 = checkBox(this, "CheckBox2", QStringLiteral("市"), QStringLiteral("市・町を付ける"));
    Button4 = button(this, "Button4", QStringLiteral("決　定"), QStringLiteral("設定値で地図を描く"));
    Button5 = button(this, "Button5", QStringLiteral("県名移動"), QStringLiteral("県名の表示位置を移動"));
    Button6 = button(this, "Button6", QStringLiteral("保　存"), QStringLiteral("県名位置データを保存する"));
    Button7 = button(this, "Button7", QStringLiteral("キャンセル"), QStringLiteral("県名表示位置移動を中止する"));
    Button3 = button(this, "Button3", QStringLiteral("閉じる"));
    Label6 = named(new QLabel(this), "Label6");

    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    // Both rows use the same columns: show box, swatch, colour button, size number, up-down,
    // suffix box. Row 0 is the names, row 1 the seats.
    for (auto [box, image, colour, updown, edit, suffix] :
         {std::tuple{CheckBox3, Image1, Button1, UpDown1, Edit1, CheckBox1},
          std::tuple{CheckBox4, Image2, Button2, UpDown2, Edit2, CheckBox2}}) {
        grid->addWidget(box, row, 0);
        grid->addWidget(image, row, 1);
        grid->addWidget(colour, row, 2);
        grid->addWidget(edit, row, 3);
        grid->addWidget(updown, row, 4);
        grid->addWidget(suffix, row, 5);
        ++row;
    }
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button4, Button5, Button6, Button7, Button3})
        buttons->addWidget(b);
    top->addLayout(buttons);
    top->addWidget(Label6);

    // Read-modify-write of the look. The lambda edits one field of a copy, and setLook receives
    // the whole look, so the other fields keep their values.
    auto change = [this](auto&& edit) {
        PrefLabelLook look = prefNames_.look();
        edit(look);
        prefNames_.setLook(look);
    };
    // The show boxes change the map's display state, not the look, and redraw at once.
    connect(CheckBox3, &QCheckBox::toggled, this, [this](bool on) {
        map_.setDisplayFlag(&DisplayState::prefNameLabels, on);
        map_.redraw();
    });
    connect(CheckBox4, &QCheckBox::toggled, this, [this](bool on) {
        map_.setDisplayFlag(&DisplayState::prefSeatLabels, on);
        map_.redraw();
    });
    // A cancelled colour dialog leaves the look unchanged.
    connect(Button1, &QPushButton::clicked, this, [this, change] {
        if (const std::optional<Color> c = chooseColor(prefNames_.look().nameColor))
            change([&](PrefLabelLook& l) { l.nameColor = *c; });
    });
    connect(Button2, &QPushButton::clicked, this, [this, change] {
        if (const std::optional<Color> c = chooseColor(prefNames_.look().seatColor))
            change([&](PrefLabelLook& l) { l.seatColor = *c; });
    });
    connect(UpDown1, &TUpDown::positionChanged, this, [change](int v) { change([&](PrefLabelLook& l) { l.nameSize = v; }); });
    connect(UpDown2, &TUpDown::positionChanged, this, [change](int v) { change([&](PrefLabelLook& l) { l.seatSize = v; }); });
    connect(CheckBox1, &QCheckBox::toggled, this, [change](bool on) { change([&](PrefLabelLook& l) { l.prefSuffix = on; }); });
    connect(CheckBox2, &QCheckBox::toggled, this, [change](bool on) { change([&](PrefLabelLook& l) { l.seatSuffix = on; }); });
    // Passes the look the controller already holds to apply.
    connect(Button4, &QPushButton::clicked, this, [this] { prefNames_.apply(prefNames_.look()); });
    // Move, cancel and save go straight to the controller; refresh decides when these buttons are
    // enabled.
    connect(Button5, &QPushButton::clicked, &prefNames_, &PrefNameController::startMove);
    connect(Button7, &QPushButton::clicked, &prefNames_, &PrefNameController::cancelMove);
    connect(Button6, &QPushButton::clicked, &prefNames_, &PrefNameController::save);
    connect(Button3, &QPushButton::clicked, this, &QDialog::hide);
    // Repaints the controls whenever the controller or the map display changes, keeping them in
    // step with that state.
    connect(&prefNames_, &PrefNameController::changed, this, &TPrefSet::refresh);
    connect(&map_, &MapContext::displayChanged, this, &TPrefSet::refresh);
    refresh();
}

// Refreshes on each show, so a window shown again after hide reflects the current values.
void TPrefSet::showEvent(QShowEvent* e)
{
    refresh();
    QDialog::showEvent(e);
}

void TPrefSet::refresh()
{
    const PrefLabelLook& look = prefNames_.look();
    setQuietly(CheckBox3, map_.display().prefNameLabels);
    setQuietly(CheckBox4, map_.display().prefSeatLabels);
    setQuietly(CheckBox1, look.prefSuffix);
    setQuietly(CheckBox2, look.seatSuffix);
    {
        // The up-downs' signals are blocked while their positions are set, so positionChanged does
        // not call change and write the same size back into the look. The blockers release at the
        // end of this block.
        const QSignalBlocker b1(UpDown1), b2(UpDown2);
        UpDown1->setPosition(look.nameSize);
        UpDown2->setPosition(look.seatSize);
    }
    Edit1->setText(QString::number(look.nameSize));
    Edit2->setText(QString::number(look.seatSize));
    paintSwatch(Image1, look.nameColor);
    paintSwatch(Image2, look.seatColor);
    // Moving a name is offered only while prefecture names are shown. Cancel is enabled only while
    // the controller is in a move mode, and Save only when canSave is true.
    Button5->setEnabled(CheckBox3->isChecked());
    Button6->setEnabled(prefNames_.canSave());
    Button7->setEnabled(prefNames_.mode() != PrefNameController::Mode::None);
    Label6->setText(QString::fromStdString(prefNames_.status()));
}

} // namespace oboro
