#include "settings/gui/tsettei.h"
#include "common/gui/controls.h"

#include "common/gui/messagebox.h"
#include "settings/displaysettings.h"
#include "view/mapcontext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace oboro {

namespace {

// Pixel size of each colour swatch label; paintSwatch fills a pixmap of exactly this size.
constexpr int kSwatchWidth = 28;
constexpr int kSwatchHeight = 16;

// Color keeps red in the low byte, green in the next and blue in the third. For example, 0x0000FF
// is pure red.
QColor toQColor(Color c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
Color fromQColor(const QColor& q)
{
    // Packs the same way and drops alpha, e.g. QColor(255, 128, 0) gives 0x0080FF.
    return static_cast<Color>(q.red()) | (static_cast<Color>(q.green()) << 8) | (static_cast<Color>(q.blue()) << 16);
}

std::optional<Color> runColorDialog(Color initial, QWidget* parent)
{
    // QColorDialog returns an invalid colour on cancel; it becomes nullopt, so the caller leaves
    // the colour unchanged.
    const QColor chosen = QColorDialog::getColor(toQColor(initial), parent);
    if (!chosen.isValid())
        return std::nullopt;
    return fromQColor(chosen);
}

// Text passed to showWait_ while openUrl_ is running.
const char* kWebMapWait = "国土地理院の地図閲覧サービストップページに接続しています．．．";

// The boxes of main switches that 決　定 applies, in the order it applies them.
constexpr Switch kAppliedSwitches[] = {Switch::PrefBorders,     Switch::TownBorders,    Switch::PreMergerBorders,
                                       Switch::PreMergerNames,  Switch::TownNames,      Switch::Graticule,
                                       Switch::TenMinuteLines,  Switch::DegreeNumbers,  Switch::ScaleBar};

} // namespace

// pending_ and shown_ both start equal to the map's switches. chooseColor_ and openUrl_ are stored
// callables, set here to the colour dialog and the desktop URL handler, which can be replaced.
TSettei::TSettei(MapContext& map, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), map_(map), pending_(map.switches()),
      shown_(map.switches()), chooseColor_(runColorDialog),
      openUrl_([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("TSettei"));
    setWindowTitle(QStringLiteral("　地図表示設定"));
    // Controls must exist before connectBehaviour wires them and before the show* calls fill them.
    buildControls();
    connectBehaviour();
    // The controls of tools that are not part of this build: shown, but disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{CBRail, CBStation, CBMainEki, CBRailExp})
        w->setEnabled(false);
    // Filled after the connections, under showing_, so loading the map's values does not send them
    // back to the map.
    showDisplay();
    showSwitches();
    showView();
    // The railway boxes act at once; until a selection lists railways they stay disabled.
    connect(CBRail, &QCheckBox::clicked, this, &TSettei::railLinesClicked);
    connect(CBStation, &QCheckBox::clicked, this, &TSettei::stationsClicked);
    connect(CBMainEki, &QCheckBox::clicked, this, &TSettei::mainStationsClicked);
    connect(CBRailExp, &QCheckBox::clicked, this, &TSettei::lineSetClicked);
    // The window follows its layout's size hint, growing or shrinking as labels or visible
    // controls change, and cannot be resized by hand.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(&map_, &MapContext::displayChanged, this, &TSettei::showDisplay);
    connect(&map_, &MapContext::switchesChanged, this, &TSettei::showSwitches);
    // A new map also refreshes the switch boxes.
    connect(&map_, &MapContext::mapChanged, this, &TSettei::showSwitches);
    connect(&map_, &MapContext::viewChanged, this, &TSettei::showView);
    connect(&map_, &MapContext::toolsChanged, this, [this] {
        // Without the blocker, setChecked would fire CBWatch's toggled handler and arm or disarm
        // the tool a second time.
        const QSignalBlocker block(CBWatch);
        CBWatch->setChecked(map_.toolArmed(MouseToolId::WebMap));
    });
}

void TSettei::buildControls()
{
    // Local makers; each sets the given object name and, when a hint is given, a tooltip.
    auto box = [this](const QString& caption, const char* name, bool checked, const QString& hint = {}) {
        auto* b = new QCheckBox(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setChecked(checked);
        if (!hint.isEmpty())
            b->setToolTip(hint);
        return b;
    };
    auto button = [this](const QString& caption, const char* name, const QString& hint = {}) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // With autoDefault off, Enter goes only to Button8, which is made the default below, and
        // not to whichever button has focus.
        b->setAutoDefault(false);
        if (!hint.isEmpty())
            b->setToolTip(hint);
        return b;
    };
    // The colour buttons are "..." buttons at a fixed 28 pixels, the swatch width.
    auto dots = [&](const char* name) {
        auto* b = button(QStringLiteral("..."), name);
        b->setFixedWidth(28);
        return b;
    };
    // Swatch for colour index 1–12, also stored in Image[index] for paintSwatch. The index is the
    // one paired with each colour button in connectBehaviour.
    auto swatch = [this](int index) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Image%1").arg(index));
        l->setFixedSize(kSwatchWidth, kSwatchHeight);
        l->setFrameShape(QFrame::Box);
        Image[index] = l;
        return l;
    };
    auto spin = [this](const char* name, int lo, int hi, int value) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(lo, hi);
        s->setValue(value);
        return s;
    };
    auto label = [this](const QString& text) { return new QLabel(text, this); };

    // ---- the rows of the look: display box, colour, swatch, width, dotted, extras
    Button2 = dots("Button2");
    Button3 = dots("Button3");
    Button4 = dots("Button4");
    Button5 = dots("Button5");
    Button7 = dots("Button7");
    Button9 = dots("Button9");
    Button10 = dots("Button10");
    Button11 = dots("Button11");
    Button12 = dots("Button12");
    Button16 = dots("Button16");
    Button17 = dots("Button17");
    Button18 = dots("Button18");

    // Line widths range 1–3, and updateEnables reads a value below 2 as width 1. The font size
    // ranges 4–50. Each spin starts from the map's display state.
    UpDown1 = spin("UpDown1", 1, 3, map_.display().CoastWidth);
    UpDown2 = spin("UpDown2", 1, 3, map_.display().PrefWidth);
    UpDown3 = spin("UpDown3", 1, 3, map_.display().TownWidth);
    UpDown4 = spin("UpDown4", 4, 50, map_.display().TownFontSize);
    UpDown5 = spin("UpDown5", 1, 3, map_.display().WakuWidth);

    // Boxes given a fixed true or false here are set again from the switches or display state by
    // the show* calls in the constructor.
    CheckBox2 = box(QStringLiteral("都府県名"), "CheckBox2", true, QStringLiteral("左下隅の都府県名"));
    CheckBox3 = box(QStringLiteral("都府県界"), "CheckBox3", true);
    CheckBox4 = box(QStringLiteral("市町村界"), "CheckBox4", true);
    CheckBox11 = box(QStringLiteral("旧市町村界"), "CheckBox11", false);
    CheckBox12 = box(QStringLiteral("旧市町村名"), "CheckBox12", false);
    CheckBox5 = box(QStringLiteral("市町村名"), "CheckBox5", false);
    CheckBox6 = box(QStringLiteral("経緯線(１度)"), "CheckBox6", false);
    CheckBox7 = box(QStringLiteral("経緯線(10分)"), "CheckBox7", false);
    CheckBox8 = box(QStringLiteral("経緯度"), "CheckBox8", false);
    CheckBox9 = box(QStringLiteral("1度おき"), "CheckBox9", false);
    CheckBox10 = box(QStringLiteral("尺度"), "CheckBox10", false);
    CheckBox13 = box(QStringLiteral("白"), "CheckBox13", map_.display().whiteBackground, QStringLiteral("背景色白"));
    CheckBox14 = box(QStringLiteral("湖水境界"), "CheckBox14", false);
    CheckBox16 = box(QStringLiteral("読み"), "CheckBox16", false);
    CBDoubleName = box(QStringLiteral("重複可"), "CBDoubleName", false, QStringLiteral("市町村名の重複を許す"));
    CBHokkaido = box(QStringLiteral("北海道支庁界"), "CBHokkaido", map_.switches().hokkaidoBorders);
    CBKenName = box(QStringLiteral("都道府県名"), "CBKenName", map_.display().prefNameLabels, QStringLiteral("都道府県名表示"));
    CBKenOffice = box(QStringLiteral("県庁所在地"), "CBKenOffice", map_.display().prefSeatLabels, QStringLiteral("県庁所在地表示"));
    CBRail = box(QStringLiteral("鉄道路線"), "CBRail", false, QStringLiteral("線路表示/非表示"));
    CBStation = box(QStringLiteral("駅名"), "CBStation", false, QStringLiteral("駅名表示/非表示"));
    CBMainEki = box(QStringLiteral("主要駅"), "CBMainEki", false, QStringLiteral("主要駅名のみ表示"));
    CBRailExp = box(QStringLiteral("地図線設定"), "CBRailExp", false, QStringLiteral("路線の色・サイズ変更"));

    CBCoast = box(QString(), "CBCoast", map_.display().coastline);
    CBColor = box(QStringLiteral("同色"), "CBColor", map_.display().allInCoastColor, QStringLiteral("海岸線の色に揃える"));
    CBWaku = box(QStringLiteral("地図枠"), "CBWaku", map_.display().frame, QStringLiteral("地図に枠をつける"));
    CBPrefDot = box(QString(), "CBPrefDot", map_.display().prefBordersDotted);
    CBTownDot = box(QString(), "CBTownDot", map_.display().townBordersDotted);
    CBNTownDot = box(QString(), "CBNTownDot", map_.display().preMergerBordersDotted);
    CBLakeDot = box(QString(), "CBLakeDot", map_.display().lakeBordersDotted);
    CBKu = box(QStringLiteral("政令都市区界"), "CBKu", map_.display().wardBorders);
    CBKuDot = box(QString(), "CBKuDot", map_.display().wardBordersDotted);
    CheckBox15 = box(QStringLiteral("A"), "CheckBox15", map_.display().preMergerInTownColor, QStringLiteral("旧市町村界も同色"));
    CheckBox1 = box(QStringLiteral("B"), "CheckBox1", map_.display().townBordersInBackColor, QStringLiteral("背景色と同色"));
    CBCityName = box(QStringLiteral("市名"), "CBCityName", map_.display().cityNames);
    CBKuName = box(QStringLiteral("区名"), "CBKuName", map_.display().wardNames);
    CBFixedSize = box(QStringLiteral("ﾌｫﾝﾄｻｲｽﾞ固定"), "CBFixedSize", map_.display().fixedNameSize, QStringLiteral("画面サイズによらず"));
    CBWhite = box(QStringLiteral("白抜き"), "CBWhite", map_.display().namesOnWhite, QStringLiteral("文字背景を白抜きに"));
    CBMountain = box(QStringLiteral("山名"), "CBMountain", map_.display().mountainNames);
    CBMtHeight = box(QStringLiteral("高さ"), "CBMtHeight", map_.display().mountainHeights);
    CBMtYomi = box(QStringLiteral("読み"), "CBMtYomi", map_.display().mountainReadings);
    CBIslands = box(QStringLiteral("島名"), "CBIslands", map_.display().islandNames);
    CBMesh = box(QStringLiteral("メッシュ"), "CBMesh", map_.display().mesh, QStringLiteral("国土地理院メッシュ"));
    CBMeshName = box(QStringLiteral("地図名"), "CBMeshName", map_.display().meshNames, QStringLiteral("1次メッシュ地図名"));
    CBMeshName2 = box(QStringLiteral("細分名"), "CBMeshName2", map_.display().meshSubNames, QStringLiteral("２次メッシュ地図名"));
    CBFunDot = box(QStringLiteral("点線"), "CBFunDot", map_.display().tenMinuteLinesDotted, QStringLiteral("10分を点線で"));
    CBOffice = box(QStringLiteral("市町村役場"), "CBOffice", map_.display().officeMarks, QStringLiteral("市町村役場所在地表示"));
    CBOfficeName = box(QStringLiteral("名称表示"), "CBOfficeName", map_.display().officeNames, QStringLiteral("市町村役場名を表示する"));
    CBSoft = box(QStringLiteral("ソフトカラー"), "CBSoft", map_.display().softColours, QStringLiteral("ソフトな色調"));
    CBWatch = box(QString(), "CBWatch", false, QStringLiteral("国土地理院地図閲覧サービスへ接続"));

    // Grid columns: 0 display box, 1 colour button, 2 swatch, 3 width, 4 dotted box, 5 a line of
    // extra boxes. r is the row being filled.
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(6);
    rows->setVerticalSpacing(2);
    int r = 0;
    auto header = [&](int col, const QString& text) {
        auto* l = label(text);
        l->setAlignment(Qt::AlignCenter);
        rows->addWidget(l, r, col);
    };
    // Columns 2 (swatch) and 5 (extras) get no heading.
    header(0, QStringLiteral("表示"));
    header(1, QStringLiteral("色"));
    header(3, QStringLiteral("太さ"));
    header(4, QStringLiteral("点線"));
    ++r;
    auto extras = [&](std::initializer_list<QWidget*> ws) {
        auto* h = new QHBoxLayout;
        h->setSpacing(8);
        for (QWidget* w : ws)
            h->addWidget(w);
        // The stretch keeps the extras packed to the left of column 5.
        h->addStretch();
        rows->addLayout(h, r, 5);
    };
    // A null widget or an image of 0 leaves that cell empty; each call fills row r and then moves
    // to the next row.
    auto row = [&](QWidget* first, QPushButton* colour, int image, QWidget* width, QWidget* dotted,
                   std::initializer_list<QWidget*> more) {
        if (first)
            rows->addWidget(first, r, 0);
        if (colour)
            rows->addWidget(colour, r, 1);
        if (image)
            rows->addWidget(swatch(image), r, 2);
        if (width)
            rows->addWidget(width, r, 3);
        if (dotted)
            rows->addWidget(dotted, r, 4, Qt::AlignCenter);
        extras(more);
        ++r;
    };
    // The coastline box has no caption of its own: the row is named beside it.
    auto* coast = new QWidget(this);
    // Box and caption are wrapped in one widget so together they fill column 0.
    auto* coastLayout = new QHBoxLayout(coast);
    coastLayout->setContentsMargins(0, 0, 0, 0);
    coastLayout->addWidget(CBCoast);
    coastLayout->addWidget(label(QStringLiteral("海岸線")));
    coastLayout->addStretch();

    // For example, the frame row places CBWaku, Button11, swatch 8 and UpDown5 in columns 0–3 and
    // has no dotted box.
    row(CBWaku, Button11, 8, UpDown5, nullptr, {});
    row(coast, Button2, 1, UpDown1, nullptr, {CBColor});
    row(CheckBox3, Button3, 2, UpDown2, CBPrefDot, {CBHokkaido});
    row(CheckBox4, Button4, 3, UpDown3, CBTownDot, {CheckBox1});
    row(CheckBox11, Button16, 10, nullptr, CBNTownDot, {CheckBox15});
    row(CheckBox14, nullptr, 0, nullptr, CBLakeDot, {});
    row(CBKu, Button12, 9, nullptr, CBKuDot, {CBCityName, CBKuName});
    {
        auto* sizeBox = new QWidget(this);
        auto* h = new QHBoxLayout(sizeBox);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        auto* v = new QVBoxLayout;
        v->setSpacing(0);
        v->addWidget(label(QStringLiteral("ﾌｫﾝﾄ")));
        v->addWidget(label(QStringLiteral("ｻｲｽﾞ")));
        h->addLayout(v);
        h->addWidget(UpDown4);
        // Added before the town-names row, the font-size block spans two rows and columns 3–4. It
        // sits beside both that row and the following row holding CBFixedSize and CBWhite.
        rows->addWidget(sizeBox, r, 3, 2, 2, Qt::AlignLeft | Qt::AlignVCenter);
    }
    row(CheckBox5, Button5, 4, nullptr, nullptr, {CBDoubleName, CheckBox16, CheckBox12});
    // A row of extras only: columns 0–4 stay empty.
    row(nullptr, nullptr, 0, nullptr, nullptr, {CBFixedSize, CBWhite});
    // The background row has a plain label in place of a display box; the white-background box
    // sits among its extras.
    row(label(QStringLiteral("背景")), Button7, 5, nullptr, nullptr, {CheckBox13});
    row(CBIslands, Button17, 11, nullptr, nullptr, {});
    row(CBMountain, Button18, 12, nullptr, nullptr, {CBMtHeight, CBMtYomi});
    row(CheckBox6, Button9, 6, nullptr, nullptr, {CheckBox8, CheckBox9});
    row(CheckBox7, Button10, 7, nullptr, nullptr, {CBFunDot});
    row(CBMesh, nullptr, 0, nullptr, nullptr, {CBMeshName, CBMeshName2});

    auto* lookBox = new QGroupBox(this);
    lookBox->setLayout(rows);

    // ---- switch rows at the foot
    Label24 = new QLabel(QStringLiteral("GSI ウオッちず"), this);
    Label24->setObjectName(QStringLiteral("Label24"));
    Label24->setStyleSheet(QStringLiteral("QLabel { color: #0000ff; text-decoration: underline; }"));
    Label24->setCursor(Qt::PointingHandCursor);
    // The dialog filters this label's events; eventFilter turns a mouse release on it into
    // openWebMapTop.
    Label24->installEventFilter(this);
    auto* switches = new QGridLayout;
    switches->setHorizontalSpacing(10);
    switches->setVerticalSpacing(2);
    {
        // Three lines of switch boxes, one widget per column. The second line has only three
        // boxes.
        const QList<QList<QWidget*>> lines{
            {CheckBox2, CheckBox10, CBKenName, CBKenOffice},
            {CBOffice, CBOfficeName, CBSoft},
            {CBRail, CBStation, CBMainEki, CBRailExp},
        };
        for (int i = 0; i < lines.size(); ++i)
            for (int j = 0; j < lines[i].size(); ++j)
                switches->addWidget(lines[i][j], i, j);
        auto* watch = new QHBoxLayout;
        watch->setSpacing(2);
        watch->addWidget(CBWatch);
        watch->addWidget(Label24);
        watch->addStretch();
        // The web-map box and its link fill the free fourth cell of the second line.
        switches->addLayout(watch, 1, 3);
    }
    auto* switchBox = new QGroupBox(this);
    switchBox->setLayout(switches);

    // ---- radio groups acting at once
    auto radios = [this](const QString& title, const char* name, const QStringList& items, int checked,
                         QButtonGroup*& group) {
        auto* g = new QGroupBox(title, this);
        g->setObjectName(QString::fromLatin1(name));
        auto* v = new QVBoxLayout(g);
        v->setSpacing(0);
        group = new QButtonGroup(this);
        group->setObjectName(QString::fromLatin1(name));
        for (int i = 0; i < items.size(); ++i) {
            auto* b = new QRadioButton(items[i], g);
            b->setChecked(i == checked);
            group->addButton(b, i);
            v->addWidget(b);
        }
        v->addStretch();
        return g;
    };
    auto* radioRow = new QHBoxLayout;
    // Index is divisor − 1, so divisor 3 checks "×1/3".
    radioRow->addWidget(radios(QStringLiteral("縮小率"), "RadioGroup1",
                               {QStringLiteral("× 1"), QStringLiteral("×1/2"), QStringLiteral("×1/3"),
                                QStringLiteral("×1/4"), QStringLiteral("×1/5")},
                               map_.view().reductionDivisor - 1, RadioGroup1));
    radioRow->addWidget(radios(QStringLiteral("画像ｻｲｽﾞ"), "RadioGroup2",
                               {QStringLiteral(" 600"), QStringLiteral("1200"), QStringLiteral("1800")},
                               map_.view().sizeFactor - 1, RadioGroup2));
    radioRow->addWidget(radios(QStringLiteral("拡大係数"), "RadioGroup3",
                               {QStringLiteral("×1"), QStringLiteral("×0.5"), QStringLiteral("×0.2"),
                                QStringLiteral("×0.1")},
                               std::max(0, magnificationStepIndex(map_.view().magStep)), RadioGroup3));
    radioRow->addWidget(radios(QStringLiteral("移動係数"), "RadioGroup4",
                               {QStringLiteral("× 2"), QStringLiteral("× 1"), QStringLiteral("×0.5")},
                               std::max(0, moveFactorIndex(map_.view().moveFactor)), RadioGroup4));
    // At divisor 1 the labels built above stand; any other divisor relabels the sizes now.
    if (map_.view().reductionDivisor > 1)
        relabelImageSizes(map_.view().reductionDivisor);

    // ---- buttons
    Button6 = button(QStringLiteral("標準"), "Button6", QStringLiteral("色・サイズを標準に戻す"));
    Button8 = button(QStringLiteral("決　定"), "Button8");
    Button1 = button(QStringLiteral("閉じる"), "Button1");
    Button13 = button(QStringLiteral("市町名位置編集"), "Button13", QStringLiteral("市区町村名/島名の表示位置編集"));
    // Stays disabled until showNamePositionEdit finds its conditions met.
    Button13->setEnabled(false);
    Button14 = button(QStringLiteral("距離円"), "Button14", QStringLiteral("距離円（同心円）を描く"));
    Button15 = button(QStringLiteral("文字特性"), "Button15", QStringLiteral("都道府県名文字特性一括設定"));
    connect(Button15, &QPushButton::clicked, this, &TSettei::prefSetRequested);
    Button19 = button(QStringLiteral("山島検索"), "Button19", QStringLiteral("山名または島名検索"));
    Button20 = button(QStringLiteral("市町村名"), "Button20", QStringLiteral("市町村名リスト表示"));
    Button8->setDefault(true);

    auto* tools = new QGridLayout;
    tools->addWidget(Button13, 0, 0);
    tools->addWidget(Button14, 0, 1);
    tools->addWidget(Button15, 1, 0);
    tools->addWidget(Button19, 1, 1);
    tools->addWidget(Button20, 2, 0);
    tools->addWidget(Button6, 2, 1);

    auto* applyNote = new QVBoxLayout;
    applyNote->setSpacing(0);
    auto* note1 = label(QStringLiteral("画像ｻｲｽﾞ変更以外"));
    auto* note2 = label(QStringLiteral("は決定ﾎﾞﾀﾝで反映"));
    note1->setStyleSheet(QStringLiteral("QLabel { color: #c00000; }"));
    note2->setStyleSheet(QStringLiteral("QLabel { color: #c00000; }"));
    applyNote->addWidget(note1);
    applyNote->addWidget(note2);

    auto* finish = new QHBoxLayout;
    finish->addLayout(applyNote);
    finish->addStretch();
    finish->addWidget(Button8);
    finish->addWidget(Button1);

    auto* right = new QVBoxLayout;
    right->addLayout(radioRow);
    right->addLayout(tools);
    right->addStretch();
    right->addLayout(finish);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(lookBox);
    left->addWidget(switchBox);
    body->addLayout(left);
    body->addLayout(right);

    auto* top = new QVBoxLayout(this);
    top->addLayout(body);
    auto* foot = label(QStringLiteral("このｳｲﾝﾄﾞｳは地図右ｸﾘｯｸでも開くことができます"));
    foot->setStyleSheet(QStringLiteral("QLabel { color: #008000; }"));
    top->addWidget(foot);
}

void TSettei::connectBehaviour()
{
    // Wraps every check-box handler: toggles made while showing_ is set are dropped, so only user
    // changes reach the map.
    auto onToggle = [this](QCheckBox* b, auto f) {
        connect(b, &QCheckBox::toggled, this, [this, f](bool on) {
            if (!showing_)
                f(on);
        });
    };
    // Drawing switches of the look: the next drawing reads them.
    const std::pair<QCheckBox*, bool DisplayState::*> look[] = {
        {CBCoast, &DisplayState::coastline},
        {CBColor, &DisplayState::allInCoastColor},
        {CBWaku, &DisplayState::frame},
        {CBPrefDot, &DisplayState::prefBordersDotted},
        {CBTownDot, &DisplayState::townBordersDotted},
        {CBNTownDot, &DisplayState::preMergerBordersDotted},
        {CBLakeDot, &DisplayState::lakeBordersDotted},
        {CBKu, &DisplayState::wardBorders},
        {CBKuDot, &DisplayState::wardBordersDotted},
        {CheckBox15, &DisplayState::preMergerInTownColor},
        {CheckBox1, &DisplayState::townBordersInBackColor},
        {CBCityName, &DisplayState::cityNames},
        {CBKuName, &DisplayState::wardNames},
        {CBFixedSize, &DisplayState::fixedNameSize},
        {CBWhite, &DisplayState::namesOnWhite},
        {CBMountain, &DisplayState::mountainNames},
        {CBMtHeight, &DisplayState::mountainHeights},
        {CBMtYomi, &DisplayState::mountainReadings},
        {CBIslands, &DisplayState::islandNames},
        {CBMesh, &DisplayState::mesh},
        {CBMeshName, &DisplayState::meshNames},
        {CBMeshName2, &DisplayState::meshSubNames},
        {CBFunDot, &DisplayState::tenMinuteLinesDotted},
        {CBOffice, &DisplayState::officeMarks},
        {CBOfficeName, &DisplayState::officeNames},
        {CBSoft, &DisplayState::softColours},
        {CBKenName, &DisplayState::prefNameLabels},
        {CBKenOffice, &DisplayState::prefSeatLabels},
    };
    // The pointer to member picks which DisplayState flag setDisplayFlag writes for each box.
    for (auto [box, item] : look)
        onToggle(box, [this, item = item](bool on) { map_.setDisplayFlag(item, on); });
    // CBKenOffice has two handlers. Qt runs them in connection order, so the flag is set first and
    // the redraw then reads it.
    onToggle(CBKenOffice, [this](bool) { map_.redraw(); });
    // 背景色白 acts at once and draws.
    onToggle(CheckBox13, [this](bool on) {
        map_.setWhiteBackground(on);
        map_.redraw();
    });
    // Arms or disarms the web-map mouse tool directly.
    onToggle(CBWatch, [this](bool on) { map_.armTool(MouseToolId::WebMap, on); });

    // Boxes of main switches that act at once.
    const std::pair<QCheckBox*, Switch> atOnce[] = {
        {CheckBox2, Switch::PrefNameCorner}, {CheckBox9, Switch::EveryOtherDegree},
        {CheckBox14, Switch::LakeBorders},   {CheckBox16, Switch::Readings},
        {CBDoubleName, Switch::DuplicateNames}, {CBHokkaido, Switch::HokkaidoBorders}};
    // These switches go to the map at once, bypassing pending_.
    for (auto [box, s] : atOnce)
        onToggle(box, [this, s = s](bool on) { map_.setSwitch(s, on); });
    // Boxes that 決　定 applies: they show the switches as they will be.
    const std::pair<QCheckBox*, Switch> applied[] = {
        {CheckBox3, Switch::PrefBorders}, {CheckBox4, Switch::TownBorders}, {CheckBox11, Switch::PreMergerBorders},
        {CheckBox5, Switch::TownNames},   {CheckBox6, Switch::Graticule},   {CheckBox7, Switch::TenMinuteLines},
        {CheckBox8, Switch::DegreeNumbers}, {CheckBox10, Switch::ScaleBar}};
    for (auto [box, s] : applied)
        onToggle(box, [this, s = s](bool on) { choose(s, on); });
    // Only the name-position button's caption follows 島名; its enabled state is decided in
    // showNamePositionEdit.
    onToggle(CBIslands, [this](bool on) {
        Button13->setText(on ? QStringLiteral("島名位置編集") : QStringLiteral("市町名位置編集"));
    });
    // Both boxes gate others in updateEnables: the mountain detail boxes and the ward dotted box.
    for (QCheckBox* b : {CBMountain, CBKu})
        onToggle(b, [this](bool) { updateEnables(); });

    // ---- widths and sizes
    const std::pair<QSpinBox*, int DisplayState::*> values[] = {{UpDown1, &DisplayState::CoastWidth},
                                                                {UpDown2, &DisplayState::PrefWidth},
                                                                {UpDown3, &DisplayState::TownWidth},
                                                                {UpDown4, &DisplayState::TownFontSize},
                                                                {UpDown5, &DisplayState::WakuWidth}};
    for (auto [spin, item] : values)
        connect(spin, &QSpinBox::valueChanged, this, [this, item = item](int v) {
            if (!showing_)
                map_.setDisplayValue(item, v);
        });

    // ---- colour buttons
    const std::tuple<QPushButton*, int, Color DisplayState::*> colours[] = {
        {Button2, 1, &DisplayState::CoastColor},    {Button3, 2, &DisplayState::PrefColor},
        {Button4, 3, &DisplayState::TownColor},     {Button5, 4, &DisplayState::TownFontColor},
        {Button7, 5, &DisplayState::BackColor},     {Button9, 6, &DisplayState::DoColor},
        {Button10, 7, &DisplayState::FunColor},     {Button11, 8, &DisplayState::WakuColor},
        {Button12, 9, &DisplayState::KuColor},      {Button16, 10, &DisplayState::NTownColor},
        {Button17, 11, &DisplayState::IslandsColor}, {Button18, 12, &DisplayState::MountainColor},
    };
    for (const auto& [button, image, item] : colours)
        connect(button, &QPushButton::clicked, this, [this, image = image, item = item] { chooseColor(image, item); });

    // ---- radio groups
    connect(RadioGroup1, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // idToggled fires for the button turned off and for the one turned on, and only the newly
        // checked one emits. RadioGroup1 sends id + 1, the divisor: index 0 gives 1, index 4 gives
        // 5.
        if (on && !showing_)
            emit reductionChosen(id + 1);
    });
    connect(RadioGroup2, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // Sends the zero-based index of the chosen size.
        if (on && !showing_)
            emit imageSizeChosen(id);
    });
    connect(RadioGroup3, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && !showing_)
            emit magnificationStepChosen(id);
    });
    connect(RadioGroup4, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && !showing_)
            emit moveFactorChosen(id);
    });

    // ---- buttons
    connect(Button6, &QPushButton::clicked, this, &TSettei::restoreStandard);
    connect(Button8, &QPushButton::clicked, this, &TSettei::apply);
    connect(Button1, &QPushButton::clicked, this, [this] {
        // 閉じる hides the window and does not close it, then tells the main window.
        hide();
        emit closedByButton();
    });
    connect(Button14, &QPushButton::clicked, this, &TSettei::distanceCirclesRequested);
    connect(Button20, &QPushButton::clicked, this, &TSettei::townNameListRequested);
    connect(Button19, &QPushButton::clicked, this, &TSettei::mountainSearchRequested);
    // The editor is asked for island names when 島名 is checked, and for town names otherwise.
    connect(Button13, &QPushButton::clicked, this, [this] { emit namePositionEditRequested(CBIslands->isChecked()); });
}

void TSettei::choose(Switch s, bool on)
{
    // The choice goes into pending_ only. showPending then redisplays every box from pending_, so
    // the boxes show pending_ as applySwitch left it.
    applySwitch(pending_, s, on);
    showPending();
}

bool TSettei::usableAfterApply(Switch s) const
{
    // Usability is judged on the pending switches, not on the map's current ones; duplicate-name
    // availability comes from the map.
    return switchUsable(pending_, s, SwitchUse{true, false, map_.duplicateNamesUsable()});
}

void TSettei::showPending()
{
    // The earlier showing_ is restored at the end rather than cleared, so a call made while
    // another show step is running keeps its guard in place.
    const bool was = showing_;
    showing_ = true;
    const std::pair<QCheckBox*, Switch> boxes[] = {
        {CheckBox2, Switch::PrefNameCorner}, {CheckBox3, Switch::PrefBorders},  {CheckBox4, Switch::TownBorders},
        {CheckBox11, Switch::PreMergerBorders}, {CheckBox12, Switch::PreMergerNames}, {CheckBox5, Switch::TownNames},
        {CheckBox6, Switch::Graticule},      {CheckBox7, Switch::TenMinuteLines}, {CheckBox8, Switch::DegreeNumbers},
        {CheckBox9, Switch::EveryOtherDegree}, {CheckBox10, Switch::ScaleBar},  {CheckBox14, Switch::LakeBorders},
        {CheckBox16, Switch::Readings},      {CBDoubleName, Switch::DuplicateNames},
        {CBHokkaido, Switch::HokkaidoBorders}};
    for (auto [box, s] : boxes) {
        box->setChecked(switchValue(pending_, s));
        // A box can stay checked while disabled. apply still reads its pending value.
        box->setEnabled(usableAfterApply(s));
    }
    showing_ = was;
    // Runs after the guard is restored; it only enables or disables boxes, so no toggle handler
    // fires.
    updateEnables();
}

void TSettei::showNamePositionEdit()
{
    // The names must be on the map, and the island editor closed.
    Button13->setEnabled(map_.mapShown() && map_.switches().townNames && !(islandEditorOpen_ && islandEditorOpen_()));
}

void TSettei::showSwitches()
{
    showNamePositionEdit();
    // A box the user changed keeps its choice unless the map's switch itself changed.
    const MainSwitches now = map_.switches();
    // Example: the user unchecked 市町村界 (pending TownBorders false), and the map then turns
    // Graticule on. Graticule differs from shown_, so pending_ takes true, while TownBorders,
    // unchanged on the map, keeps the user's false.
    for (int i = 0; i < kSwitchCount; ++i) {
        const auto s = static_cast<Switch>(i);
        if (switchValue(now, s) != switchValue(shown_, s))
            switchField(pending_, s) = switchValue(now, s);
    }
    // Updated only after the comparison; otherwise the next call would miss or repeat changes.
    shown_ = now;
    showPending();
}

void TSettei::updateEnables()
{
    // Dotted lines exist only at width 1; the old-border and ward dotted boxes also
    // need their layer switched on. Their checked state is kept while disabled.
    const bool thin = UpDown3->value() < 2;
    // With the 1–3 range, "< 2" means width 1. The prefecture width decides only its own dotted
    // box, and the town width decides the town, lake, pre-merger and ward dotted boxes.
    CBPrefDot->setEnabled(UpDown2->value() < 2);
    CBTownDot->setEnabled(thin);
    CBLakeDot->setEnabled(thin);
    CBNTownDot->setEnabled(thin && CheckBox11->isChecked());
    CBKuDot->setEnabled(thin && CBKu->isChecked());
    // 高さ and 読み of the mountain names only with 山名.
    CBMtHeight->setEnabled(CBMountain->isChecked());
    CBMtYomi->setEnabled(CBMountain->isChecked());
}

void TSettei::showDisplay()
{
    const DisplayState& d = map_.display();
    const bool was = showing_;
    showing_ = true;
    const std::pair<QSpinBox*, int> values[] = {{UpDown1, d.CoastWidth}, {UpDown2, d.PrefWidth}, {UpDown3, d.TownWidth},
                                                {UpDown4, d.TownFontSize}, {UpDown5, d.WakuWidth}};
    // setValue emits valueChanged; showing_ keeps it from reaching the map.
    for (auto [spin, v] : values)
        spin->setValue(v);
    const std::pair<QCheckBox*, bool> boxes[] = {
        {CBCoast, d.coastline},         {CBColor, d.allInCoastColor},     {CBWaku, d.frame},
        {CBPrefDot, d.prefBordersDotted}, {CBTownDot, d.townBordersDotted}, {CBNTownDot, d.preMergerBordersDotted},
        {CBLakeDot, d.lakeBordersDotted}, {CBKu, d.wardBorders},            {CBKuDot, d.wardBordersDotted},
        {CheckBox15, d.preMergerInTownColor}, {CheckBox1, d.townBordersInBackColor}, {CBCityName, d.cityNames},
        {CBKuName, d.wardNames},        {CBFixedSize, d.fixedNameSize},   {CBWhite, d.namesOnWhite},
        {CBMountain, d.mountainNames},  {CBMtHeight, d.mountainHeights},  {CBMtYomi, d.mountainReadings},
        {CBIslands, d.islandNames},     {CBMesh, d.mesh},                 {CBMeshName, d.meshNames},
        {CBMeshName2, d.meshSubNames},  {CBFunDot, d.tenMinuteLinesDotted}, {CBOffice, d.officeMarks},
        {CBOfficeName, d.officeNames},  {CBSoft, d.softColours},          {CBKenName, d.prefNameLabels},
        {CBKenOffice, d.prefSeatLabels}, {CheckBox13, d.whiteBackground},
    };
    for (auto [box, on] : boxes)
        box->setChecked(on);
    // CBWatch follows the armed tool, not a display flag.
    CBWatch->setChecked(map_.toolArmed(MouseToolId::WebMap));
    Button13->setText(d.islandNames ? QStringLiteral("島名位置編集") : QStringLiteral("市町名位置編集"));
    showing_ = was;
    // Swatches and enables are refreshed after the guard is restored; neither changes a check
    // state.
    repaintSwatches();
    updateEnables();
}

void TSettei::showView()
{
    const ViewState& v = map_.view();
    const bool was = showing_;
    showing_ = true;
    const std::pair<QButtonGroup*, int> groups[] = {{RadioGroup1, v.reductionDivisor - 1},
                                                    {RadioGroup2, v.sizeFactor - 1},
                                                    {RadioGroup3, magnificationStepIndex(v.magStep)},
                                                    {RadioGroup4, moveFactorIndex(v.moveFactor)}};
    for (auto [group, index] : groups)
        if (QAbstractButton* b = group->button(index))
            b->setChecked(true);
    // Unlike the constructor, this also relabels at divisor 1, which restores those labels after a
    // different divisor.
    relabelImageSizes(v.reductionDivisor);
    showing_ = was;
}

void TSettei::showEvent(QShowEvent* event)
{
    // Opened again: the boxes of 決　定 start from the map's switches.
    pending_ = shown_ = map_.switches();
    showPending();
    showDisplay();
    showView();
    QDialog::showEvent(event);
}

void TSettei::chooseColor(int image, Color DisplayState::*item)
{
    // With no picker installed, a colour button does nothing.
    if (!chooseColor_)
        return;
    // The picker opens on the member's current colour.
    const std::optional<Color> chosen = chooseColor_(map_.display().*item, this);
    if (!chosen)
        return; // cancelled: the colour stays
    // The background also takes the white switch off; the colour is in force at the
    // next drawing (no drawing now).
    map_.setDisplayColor(item, *chosen);
    paintSwatch(image, *chosen);
}

void TSettei::paintSwatch(int image, Color c)
{
    // Only slots 1–12 hold swatches; 0 means "no swatch" in the rows.
    if (image < 1 || image > 12 || !Image[image])
        return;
    QPixmap p(kSwatchWidth, kSwatchHeight);
    p.fill(toQColor(c));
    Image[image]->setPixmap(p);
}

void TSettei::repaintSwatches()
{
    const DisplayState& d = map_.display();
    // The order matches swatch indexes 1–12. While the white background is on, swatch 5 shows
    // SavedBackColor instead of BackColor.
    const Color colours[] = {d.CoastColor, d.PrefColor, d.TownColor, d.TownFontColor,
                             d.whiteBackground ? d.SavedBackColor : d.BackColor, d.DoColor, d.FunColor, d.WakuColor,
                             d.KuColor, d.NTownColor, d.IslandsColor, d.MountainColor};
    for (int i = 0; i < 12; ++i)
        paintSwatch(i + 1, colours[i]);
}

void TSettei::restoreStandard()
{
    // The standard look; the drawing follows with 決　定.
    DisplayState d = map_.display();
    // The current soft-colour setting is passed in as it stands.
    applyStandardLook(d, d.softColours);
    // Set after the standard look, so these values hold whatever applyStandardLook left in them.
    d.townBordersDotted = false;
    d.prefBordersDotted = false;
    d.coastline = true;
    d.allInCoastColor = false;
    map_.setDisplay(d);
    switchField(pending_, Switch::PrefNameCorner) = true;
    showPending();
    // Must come after showPending, which sets each box's enabled state from usableAfterApply and
    // would otherwise override this.
    CheckBox2->setEnabled(true);
}

void TSettei::apply()
{
    // The switches of the boxes through the map's rules, in their order, one drawing.
    std::vector<std::pair<Switch, bool>> values;
    // values holds kAppliedSwitches in order, then PrefNameCorner and DuplicateNames; setSwitches
    // receives them in that order.
    for (Switch s : kAppliedSwitches)
        values.emplace_back(s, switchValue(pending_, s));
    values.emplace_back(Switch::PrefNameCorner, pending_.prefNameCorner);
    values.emplace_back(Switch::DuplicateNames, pending_.duplicateNames);
    // The values are applied to a copy first. If the result equals the map's switches, only a
    // redraw is requested; otherwise setSwitches takes the full list.
    if (map_.switches() == [&] {
            MainSwitches after = map_.switches();
            for (auto [s, on] : values)
                applySwitch(after, s, on);
            return after;
        }())
        map_.redraw(); // nothing to change: 決　定 still draws the look
    else
        map_.setSwitches(values);
    // Emitted both when the switches changed and when only a redraw was requested.
    emit applied();
}

void TSettei::relabelImageSizes(int divisor)
{
    // Button i takes texts[i], so imageSizeChoices must give at least three texts.
    const auto texts = imageSizeChoices(divisor);
    for (int i = 0; i < 3; ++i)
        if (auto* b = RadioGroup2->button(i)) {
            const QString text = QString::fromStdString(texts[i]);
            // Only the first label is right-justified to four characters, as " 600" is, so a
            // shorter text lines up with the others.
            b->setText(i == 0 ? text.rightJustified(4, QLatin1Char(' ')) : text);
        }
}

void TSettei::openWebMapTop()
{
    // The wait display and the URL opener are optional callables. A missing opener counts as a
    // failed start.
    if (showWait_)
        showWait_(QString::fromUtf8(kWebMapWait));
    const bool started = openUrl_ && openUrl_(webMapTop_);
    // The wait is hidden before any error message, so the two are never shown together.
    if (hideWait_)
        hideWait_();
    if (!started)
        showMessage(this, "インターネットエクスプローラの起動に失敗しました　　　　", "ウオッ地図呼び出しエラー",
                    MessageIcon::Exclamation);
}

bool TSettei::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label24 && event->type() == QEvent::MouseButtonRelease) {
        openWebMapTop();
        // Returning true consumes the release, so the label gets no further handling.
        return true;
    }
    // All other objects and events go through the base filter.
    return QDialog::eventFilter(watched, event);
}

void TSettei::showRailways(bool listed, bool lines, bool stations, bool mainOnly, bool lineSetOpen)
{
    // The check states come from the caller's values first.
    setQuietly(CBRail, lines);
    setQuietly(CBStation, stations);
    setQuietly(CBMainEki, mainOnly);
    setQuietly(CBRailExp, lineSetOpen);
    // The enables form a chain: 鉄道路線 needs a selection that lists railways, 駅名 and 地図線設定 need
    // lines shown, and 主要駅 needs stations shown.
    CBRail->setEnabled(listed);
    CBStation->setEnabled(lines);
    CBMainEki->setEnabled(stations);
    CBRailExp->setEnabled(lines);
}

} // namespace oboro
