/*
 * Builds the 距離円 tool window and keeps it in step with a CircleController. Each user action calls
 * the matching controller method, and the controller's changed signal calls refresh(), which
 * copies the model back into every control. While refresh() runs, the refreshing_ flag stops the
 * toggle and edit handlers from sending those programmatic changes back. The typed longitude,
 * latitude and radius texts go to the controller through readTypedTexts() as they are edited and
 * again before each action that may use them.
 */
#include "measure/gui/tkyori.h"

#include <functional>

#include "common/gui/controls.h"

#include "common/gui/updown.h"
#include "measure/circlecontroller.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

namespace oboro {

TKyori::TKyori(CircleController& circles, std::function<bool(const Message&)> ask, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), circles_(circles), ask_(std::move(ask))
{
    setObjectName(QStringLiteral("TKyori"));
    setWindowTitle(QStringLiteral("　距離円（同心円）"));
    // Default colour picker; tests may replace or clear it. The chosen QColor is packed with red
    // in the low byte, then green, then blue, so red 255, green 128, blue 0 gives 0x0080FF. A
    // cancelled dialog gives an invalid colour and so nullopt.
    chooseColor = [this](Color current) -> std::optional<Color> {
        const QColor c = QColorDialog::getColor(qcolorOf(current), this);
        if (!c.isValid())
            return std::nullopt;
        return static_cast<Color>(c.red() | (c.green() << 8) | (c.blue() << 16));
    };

    Button1 = button(this, "Button1", QStringLiteral("中心指定"), QStringLiteral("距離円の中心を指定する"));
    Button2 = button(this, "Button2", QStringLiteral(" 閉じる"));
    Button4 = button(this, "Button4", QStringLiteral("円削除"), QStringLiteral("距離円を削除する"));
    Button3 = button(this, "Button3", QStringLiteral("..."));
    Button3->setFixedWidth(28);

    RadioGroup1 = named(new QGroupBox(QStringLiteral("半径/間隔"), this), "RadioGroup1");
    auto* radios = new QGridLayout(RadioGroup1);
    const char* captions[6] = {" 10km", " 20km", " 50km", "100km", "200km", "指定"};
    // Six radios fill two rows of three: index i goes to row i / 3 and column i % 3. So 指定 (i = 5)
    // sits at row 1, column 2, and Edit3 goes directly below it at row 2, column 2.
    for (int i = 0; i < 6; ++i) {
        radius[i] = new QRadioButton(QString::fromUtf8(captions[i]), RadioGroup1);
        radius[i]->setObjectName(QStringLiteral("RadioGroup1_%1").arg(i));
        radios->addWidget(radius[i], i / 3, i % 3);
    }
    Edit3 = named(new QLineEdit(RadioGroup1), "Edit3");
    Edit3->setFixedWidth(56);
    radios->addWidget(Edit3, 2, 2);

    CheckBox1 = checkBox(this, "CheckBox1", QStringLiteral("同心円"), QStringLiteral("同心円を描く"));
    CheckBox2 = checkBox(this, "CheckBox2", QStringLiteral("中心表示"));
    CheckBox3 = checkBox(this, "CheckBox3", QStringLiteral("距離表示"));
    CheckBox4 = checkBox(this, "CheckBox4", QStringLiteral("距離円表示"), QStringLiteral("距離円表示/非表示選択"));
    CheckBox5 = checkBox(this, "CheckBox5", QStringLiteral("固定"), QStringLiteral("画像サイズに対して"));
    CheckBox6 = checkBox(this, "CheckBox6", QStringLiteral("追加円"), QStringLiteral("距離円を追加する"));

    UpDown1 = named(new TUpDown(Qt::Vertical, this), "UpDown1");
    // The up-down ranges bound what the controller can receive as line width (1 to 5) and font
    // size (6 to 50).
    UpDown1->setRange(1, 5);
    UpDown2 = named(new TUpDown(Qt::Vertical, this), "UpDown2");
    UpDown2->setRange(6, 50);
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    // Width and font size are only shown here; they change through the up-downs next to them.
    for (QLineEdit* e : {Edit1, Edit2}) {
        e->setReadOnly(true);
        e->setFixedWidth(36);
    }
    Image1 = label(this, "Image1", QString());
    Image1->setFixedSize(28, 20);

    CBCenter = checkBox(this, "CBCenter", QStringLiteral("指定"), QStringLiteral("中心を経緯度で指定"));
    EdLon = named(new QLineEdit(this), "EdLon");
    EdLat = named(new QLineEdit(this), "EdLat");
    for (QLineEdit* e : {EdLon, EdLat})
        e->setToolTip(QStringLiteral("ddd.mmssを設定"));
    CBGSICorCircle = checkBox(this, "CBGSICorCircle", QString(), QStringLiteral("ウォッちず読み取り補正"));

    Label12 = label(this, "Label12", QStringLiteral("0"));
    Label6 = label(this, "Label6", QString());
    Label1 = label(this, "Label1", QStringLiteral("中心 x"));
    Label2 = label(this, "Label2", QStringLiteral("中心 y"));
    Label7 = label(this, "Label7", QStringLiteral("経度"));
    Label8 = label(this, "Label8", QStringLiteral("緯度"));

    auto* top = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button4);
    buttons->addWidget(Button2);
    top->addLayout(buttons);
    top->addWidget(RadioGroup1);
    auto* boxes = new QGridLayout;
    boxes->addWidget(CheckBox1, 0, 0);
    boxes->addWidget(CheckBox2, 0, 1);
    boxes->addWidget(CheckBox3, 0, 2);
    boxes->addWidget(CheckBox4, 1, 0);
    boxes->addWidget(CheckBox5, 1, 1);
    boxes->addWidget(CheckBox6, 1, 2);
    top->addLayout(boxes);
    auto* look = new QHBoxLayout;
    look->addWidget(new QLabel(QStringLiteral("線太さ"), this));
    look->addWidget(Edit1);
    look->addWidget(UpDown1);
    look->addWidget(new QLabel(QStringLiteral("文字ｻｲｽﾞ"), this));
    look->addWidget(Edit2);
    look->addWidget(UpDown2);
    look->addWidget(Image1);
    look->addWidget(Button3);
    top->addLayout(look);
    auto* centre = new QGridLayout;
    centre->addWidget(CBCenter, 0, 0);
    centre->addWidget(new QLabel(QStringLiteral("経度"), this), 0, 1);
    centre->addWidget(EdLon, 0, 2);
    centre->addWidget(new QLabel(QStringLiteral("緯度"), this), 0, 3);
    centre->addWidget(EdLat, 0, 4);
    centre->addWidget(CBGSICorCircle, 1, 0);
    centre->addWidget(new QLabel(QStringLiteral("GSI 補正"), this), 1, 1, 1, 2);
    centre->addWidget(Label1, 2, 0, 1, 3);
    centre->addWidget(Label2, 2, 3, 1, 2);
    centre->addWidget(Label7, 3, 0, 1, 3);
    centre->addWidget(Label8, 3, 3, 1, 2);
    top->addLayout(centre);
    auto* status = new QHBoxLayout;
    status->addWidget(Label6, 1);
    status->addWidget(new QLabel(QStringLiteral("円の数"), this));
    status->addWidget(Label12);
    top->addLayout(status);

    // Every control hands its change to the controller; the window follows what it shows.
    connect(Button1, &QPushButton::clicked, this, [this] {
        // The typed texts are passed on first so the new centre starts from the latest longitude,
        // latitude and radius.
        readTypedTexts();
        circles_.startCentre();
    });
    connect(Button2, &QPushButton::clicked, this, [this] {
        // The controller is told first; the window is then hidden rather than destroyed, so it can
        // be shown again with its state.
        circles_.close();
        hide();
    });
    // The controller receives ask_ so it can put the delete question to the user before removing
    // the sets.
    connect(Button4, &QPushButton::clicked, this, [this] { circles_.deleteAll(ask_); });
    connect(Button3, &QPushButton::clicked, this, [this] {
        // chooseColor may have been cleared; clicking then does nothing.
        if (!chooseColor)
            return;
        if (const std::optional<Color> c = chooseColor(circles_.model().currentColor))
            circles_.setColor(*c);
    });
    for (int i = 0; i < 6; ++i)
        connect(radius[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Only the radio turned on reacts; the one turned off also emits toggled(false).
            // During refresh the choice comes from the model and must not be sent back.
            if (on && !refreshing_) {
                readTypedTexts();
                circles_.setRadiusChoice(i);
            }
        });
    connect(Edit3, &QLineEdit::editingFinished, this, [this] {
        if (refreshing_)
            return;
        readTypedTexts();
        // A finished edit of the radius text applies it at once only when 指定 is the current
        // choice; otherwise the text is just kept for later.
        if (circles_.model().controls.radiusChoice == kTypedRadiusChoice)
            circles_.setRadiusChoice(kTypedRadiusChoice);
    });
    // A box changes the circles as it is clicked (not while the window shows the state).
    const auto liveEdit = [this](QCheckBox* box, std::function<void(bool)> change) {
        // The handler is moved into the connection so it outlives liveEdit.
        connect(box, &QCheckBox::toggled, this, [this, change = std::move(change)](bool on) {
            if (!refreshing_)
                change(on);
        });
    };
    liveEdit(CheckBox1, [this](bool on) { circles_.setConcentric(on); });
    liveEdit(CheckBox2, [this](bool on) { circles_.setCentreMark(on); });
    liveEdit(CheckBox3, [this](bool on) { circles_.setLabels(on); });
    liveEdit(CheckBox4, [this](bool on) { circles_.setShown(on); });
    liveEdit(CheckBox5, [this](bool on) { circles_.setFixedSize(on); });
    liveEdit(CheckBox6, [this](bool on) { circles_.setAddMode(on); });
    liveEdit(CBCenter, [this](bool on) { circles_.setTypedCentre(on); });
    connect(CBGSICorCircle, &QCheckBox::toggled, &circles_, &CircleController::setGsiCorrection);
    // The up-down's bool argument is ignored; the controller gets the position the control holds
    // after the click.
    connect(UpDown1, &TUpDown::clicked, this, [this](bool) { circles_.setWidth(UpDown1->position()); });
    connect(UpDown2, &TUpDown::clicked, this, [this](bool) { circles_.setFontSize(UpDown2->position()); });
    // Typed texts reach the controller as they are typed, so a refresh never takes them back.
    for (QLineEdit* e : {EdLon, EdLat, Edit3})
        connect(e, &QLineEdit::textEdited, this, [this] { readTypedTexts(); });
    // Any controller change, including ones made from other windows, repaints every control here.
    connect(&circles_, &CircleController::changed, this, &TKyori::refresh);

    // Fills the controls from the model once at construction, before any change signal has
    // arrived.
    refresh();
}

void TKyori::readTypedTexts()
{
    circles_.setTypedTexts(EdLon->text().toStdString(), EdLat->text().toStdString(), Edit3->text().toStdString());
}

void TKyori::refresh()
{
    // Set for the whole refresh so no handler sends the values written below back to the
    // controller.
    refreshing_ = true;
    const DistanceCircleModel& model = circles_.model();
    const CircleControls& c = model.controls;
    for (int i = 0; i < 6; ++i) {
        // The radios are also blocked one by one, so no toggled signal fires while the checked
        // radio is set.
        const QSignalBlocker block(radius[i]);
        radius[i]->setChecked(c.radiusChoice == i);
    }
    Edit3->setText(QString::fromStdString(c.typedRadius));
    setQuietly(CheckBox1, c.concentric);
    setQuietly(CheckBox2, c.centreMark);
    setQuietly(CheckBox3, c.labels);
    setQuietly(CheckBox4, c.shown);
    setQuietly(CheckBox5, c.fixedSize);
    setQuietly(CheckBox6, c.addMode);
    setQuietly(CBCenter, c.typedCentre);
    setQuietly(CBGSICorCircle, c.gsiCorrection);
    UpDown1->setPosition(c.width);
    UpDown2->setPosition(c.fontSize);
    Edit1->setText(QString::number(c.width));
    Edit2->setText(QString::number(c.fontSize));
    EdLon->setText(QString::fromStdString(c.lonText));
    EdLat->setText(QString::fromStdString(c.latText));
    // The swatch is a pixmap the size of Image1 (28×20), filled with the model's current colour.
    QPixmap swatch(Image1->size());
    swatch.fill(qcolorOf(model.currentColor));
    Image1->setPixmap(swatch);

    // The look of a set can be changed once a centre is set; 距離円表示 and 追加円 as
    // soon as there are sets.
    const bool settings = model.settingsEnabled();
    const bool sets = model.count() > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup1, CheckBox1, CheckBox2, CheckBox3, UpDown1, UpDown2,
                                                      Button3, Edit1, Edit2})
        w->setEnabled(settings);
    CheckBox4->setEnabled(settings || sets);
    CheckBox6->setEnabled(settings || sets);

    Label12->setText(QString::fromStdString(model.countText()));
    Label6->setText(QString::fromStdString(model.status));
    Label1->setText(QStringLiteral("中心 x ") + QString::fromStdString(model.centreXText));
    Label2->setText(QStringLiteral("中心 y ") + QString::fromStdString(model.centreYText));
    // An empty label from the model falls back to the plain 経度 or 緯度 caption.
    Label7->setText(model.lonLabel.empty() ? QStringLiteral("経度") : QString::fromStdString(model.lonLabel));
    Label8->setText(model.latLabel.empty() ? QStringLiteral("緯度") : QString::fromStdString(model.latLabel));
    // Cleared only after every control is written, so user edits are forwarded again from here on.
    refreshing_ = false;
}

void TKyori::openFromMainWindow()
{
    // Typed texts go first, so the controller's new centre sees what is in the fields.
    readTypedTexts();
    circles_.openFromMainWindow();
    show();
    raise();
}

void TKyori::openForPicking()
{
    circles_.openForPicking(); // the map's circle centre tool is armed
    show();
    raise();
}

} // namespace oboro
