/*
 * Builds and runs the main window: a client of fixed size with the control column on the left and
 * the map picture in its scroll box on the right, plus the menu bar, the please-wait, version and
 * manual windows and the window's keyboard actions. The constructor builds the widgets and menus
 * first, then applies the start state and configuration, reads the data folder, draws the start
 * screen and connects the controls, and only then lets action() and widgetNamed() keep what they
 * find. Switches go to the MapSession unless refreshing_ is set, and the session's drawn and
 * pictureChanged signals come back to afterDrawing and showMapImage. exitProgram hands the exit to
 * ExitProgram through ExitHooks.
 */
#include "app/gui/topen.h"
#include "rail/railtree.h"
#include "names/gui/tyomilist.h"
#include "app/exitsequence.h"
#include "mapdata/loader.h"
#include "mapdata/datasource.h"
#include "view/imageexport.h"

#include "common/gui/cursors.h"
#include "app/gui/mappicture.h"
#include "app/gui/shellwindows.h"
#include "app/gui/tlicense.h"
#include "app/gui/tkbtn.h"
#include "common/gui/updown.h"
#include "app/startup.h"
#include "app/userfolder.h"
#include "common/log.h"
#include "common/paths.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QKeySequence>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QUrl>
#include <QTimer>
#include "labels/gui/tletter.h"
#include "lines/gui/tlineadd.h"
#include "paint/gui/thanrei.h"
#include "paint/gui/tmappaint.h"
#include "symbols/gui/tpagesdlg.h"

#include <algorithm>
#include <cstdio>

namespace oboro {

namespace {

// Pixel size of the client: the column and the scroll box are placed in it by absolute
// coordinates, and fullSize and fitInto size the window from it.
constexpr int kClientWidth = 861;
constexpr int kClientHeight = 638;
// The column takes the left 238 pixels; the scroll box starts at its right edge.
constexpr int kColumnWidth = 238;
constexpr int kImageSide = 600;
// The scroll box is 16 pixels wider and taller than the 600-pixel map picture it holds.
constexpr int kScrollSide = kImageSide + 16;

// Color keeps red in its low byte and blue in its high byte: 0xFF8080 gives red 0x80, green 0x80,
// blue 0xFF, and 0x0000FF gives pure red.
QColor qcolor(Color c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

const QColor kNavy(0, 0, 128);
const QColor kGreyText(0x80, 0x80, 0x80);

// The object name is what action(), widgetNamed() and findChild look for; the same pointer is
// returned for use in one expression.
template <class W> W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint = {})
{
    auto* b = named(new QPushButton(caption, parent), name);
    b->setToolTip(hint);
    // Tab focus only: a click on a button leaves the focus where it was, so the arrow keys keep
    // moving the map after the map was clicked.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, const QString& hint = {})
{
    auto* c = named(new QCheckBox(caption, parent), name);
    c->setToolTip(hint);
    return c;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QString& hint = {})
{
    auto* l = named(new QLabel(text, parent), name);
    l->setToolTip(hint);
    return l;
}

// Places widgets side by side at y across the column from left to right, each at least
// as wide as it wants to be, the room that is left shared out among them.
// The width a control needs: its caption with a small margin for buttons, its preferred
// width for the others.
int wantedWidth(QWidget* w)
{
    // Example: a caption 40 pixels wide with a minimum width of 44 gives max(50, 44) = 50.
    if (auto* b = qobject_cast<QPushButton*>(w))
        return std::max(b->fontMetrics().horizontalAdvance(b->text()) + 10, b->minimumWidth());
    return std::max(w->sizeHint().width(), w->minimumWidth());
}

void placeRow(int y, int h, std::initializer_list<QWidget*> widgets, int left = 4, int right = kColumnWidth - 4,
              int gap = 3)
{
    const int n = static_cast<int>(widgets.size());
    int wanted = 0;
    for (QWidget* w : widgets)
        wanted += wantedWidth(w);
    // Example with the defaults 4 and 234, a gap of 3 and two controls wanting 80 and 60: spare =
    // 230 − 140 − 3 = 87, and each gets 87 / 2 = 43 more, so the first spans 123 pixels from 4 and
    // the second starts at 130. When the controls want more than the row, spare is 0 and they run
    // past right.
    const int spare = std::max(0, (right - left) - wanted - gap * (n - 1));
    int x = left;
    int i = 0;
    for (QWidget* w : widgets) {
        int width = wantedWidth(w) + spare / n;
        if (++i == n)
            width = std::max(width, right - x);
        w->setGeometry(x, y, width, h);
        x += width + gap;
    }
}

// The start-up picture of the version box: a small map sheet with the program's name.
QPixmap versionPicture()
{
    // 64 by 64, the size Image1 is shown at; afterDrawing may later replace it with a map
    // thumbnail.
    QPixmap pm(64, 64);
    pm.fill(QColor(0xFF, 0xFF, 0xE1));
    QPainter p(&pm);
    p.setPen(QPen(qcolor(0xFF8080), 2));
    p.drawRect(2, 2, 59, 59);
    p.setPen(QPen(qcolor(0x0000FF), 1));
    const QPoint coast[] = {{14, 46}, {20, 36}, {28, 34}, {34, 24}, {44, 18}, {50, 22}, {46, 30}, {38, 36}, {30, 44}, {20, 50}};
    // Ten points, the size of coast.
    p.drawPolyline(coast, 10);
    QFont f(Canvas::mapFontFamily());
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kNavy);
    p.drawText(QRect(0, 46, 64, 16), Qt::AlignCenter, QStringLiteral("Oboro"));
    return pm;
}

QPixmap howToPicture()
{
    // Drawn at 36 pixels and scaled down into Image2's 30-pixel square, as Image2 has scaled
    // contents.
    QPixmap pm(36, 36);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QPen(kNavy, 1));
    p.drawRect(0, 0, 35, 35);
    QFont f(Canvas::mapFontFamily());
    f.setPixelSize(20);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 36, 36), Qt::AlignCenter, QStringLiteral("？"));
    return pm;
}

} // namespace

void TImage::mousePressEvent(QMouseEvent* e)
{
    // Only the left button emits clicked; every press still goes on to QLabel.
    if (e->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(e);
}

// ----------------------------------------------------------------------------- creation

TOpen::TOpen(QWidget* parent, std::shared_ptr<MessageBoxSink> dialogs)
    : QMainWindow(parent),
      dialogs_(dialogs ? std::move(dialogs) : std::make_shared<MessageBoxSink>(this)),
      sessionOwner_(std::make_unique<MapSession>(*dialogs_)),
      session(*sessionOwner_)
{
    // Without a sink from the caller, message boxes parented to this window are used, and the
    // session reports through the same sink.
    setObjectName(QStringLiteral("TOpen"));
    registerCustomCursors();

    setWindowTitle(QString::fromUtf8(kMainCaption));
    setWindowIcon(programIcon());
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Client"));
    // Fixed size: the controls are placed by coordinates and do not move with the window.
    central->setFixedSize(kClientWidth, kClientHeight);
    QFont font(Canvas::mapFontFamily());
    font.setPixelSize(13);
    font.setBold(true);
    central->setFont(font);
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, qcolor(0xFFFFBF));
    // Text in the three roles is navy when the window is active or inactive and grey when
    // disabled; the commas make the three calls one statement of the loop.
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(QPalette::Active, role, kNavy), pal.setColor(QPalette::Inactive, role, kNavy),
            pal.setColor(QPalette::Disabled, role, kGreyText);
    central->setPalette(pal);
    central->setAutoFillBackground(true);
    // The client keeps its size; on a screen too small for it, it scrolls.
    clientScroll_ = new QScrollArea(this);
    clientScroll_->setObjectName(QStringLiteral("ClientScroll"));
    clientScroll_->setFrameShape(QFrame::NoFrame);
    // Not resizable: the scroll area keeps the client at its fixed size and shows scroll bars
    // instead of squeezing it.
    clientScroll_->setWidgetResizable(false);
    clientScroll_->setWidget(central);
    setCentralWidget(clientScroll_);
    client_ = central;

    column_ = new QWidget(central);
    column_->setObjectName(QStringLiteral("Column"));
    column_->setGeometry(0, 0, kColumnWidth, kClientHeight);
    // Tight check boxes: the column is narrow.
    column_->setStyleSheet(QStringLiteral("QCheckBox { spacing: 2px; }"));

    // The widgets and menus must exist before the steps below, which find them by name and set
    // them from the configuration and the session.
    buildColumn();
    buildMap();
    buildMenus();

    process_ = new TProcess(this);
    keisoku_ = new TKeisoku(this);
    about_ = new TAbout(this);
    howTo_ = new THowTo(this);
    // The three-way question is kept in a member callback, which exitProgram calls for unsaved
    // work; it may be replaced.
    askUnsavedWork = [this](const Message& m) { return askSaveDiscardCancel(this, m); };

    // The program date is the last-write date of the running program.
    session.setProgramDate(fileDateText(QCoreApplication::applicationFilePath()));
    // The version window shows the date as the session stored it.
    about_->setProgramDate(QString::fromStdString(session.store().programDate));

    applyStartState();
    applyConfig();
    resetMeasurementLabels();
    scanData();
    drawStartScreen();
    connectControls();
    buildMapTools();
    buildLegendWindow();
    buildMountainSearch();
    buildKeyboard();
    placeToolWindowsBeside();
    // Before this point action() and widgetNamed() do not cache, because a control built later
    // would otherwise be remembered as null for good.
    controlsBuilt_ = true; // from here on the lookups by name are kept

    const std::string log = programPath("\\OboroLog.txt");
    // A log that cannot be opened is only reported on stderr; the window still opens.
    if (!DiagnosticLog::instance().open(log))
        std::fprintf(stderr, "oboro: ログファイル %s を作成できません\n", log.c_str());

    if (const QScreen* s = screen())
        fitInto(s->availableGeometry());
    else
        fitInto(QRect(0, 0, 1 << 14, 1 << 14));
}

// The client and the menu bar; the window manager's frame is added in fitInto.
QSize TOpen::fullSize() const { return QSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height()); }

void TOpen::fitInto(const QRect& available)
{
    // Room for the window manager's frame and title bar, which are not known before the
    // window is shown.
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(8, 36);
    const QSize room = available.size() - frame;
    const QSize full = fullSize();
    // Example: on 1366 by 768 available pixels the room is 1358 by 732, so 861 by 638 plus the
    // menu bar fits and the window is fixed. On 800 by 600 the room is 792 by 564, and the second
    // branch is taken.
    if (full.width() <= room.width() && full.height() <= room.height()) {
        // The whole client fits: a fixed window, as it was designed.
        setMinimumSize(full);
        setMaximumSize(full);
        resize(full);
        clientScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        clientScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        // A small screen: the window fits it, can be resized, and the client scrolls.
        clientScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        clientScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Never more than the room, so the minimum itself cannot exceed the screen.
        setMinimumSize(QSize(std::min(320, room.width()), std::min(240, room.height())));
        setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // Room for the scroll bars too, so that only the direction that lacks room scrolls.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // With 16-pixel scroll bars the full width becomes 877, cut to 792 in the 800 by 600
        // example; the height is cut the same way, so there both directions scroll.
        resize((full + QSize(bar, bar)).boundedTo(room));
    }
    const QSize outer = size() + frame;
    // Centred in the available area; max(0, …) keeps the top-left corner inside it when the window
    // is larger.
    move(available.x() + std::max(0, (available.width() - outer.width()) / 2),
         available.y() + std::max(0, (available.height() - outer.height()) / 2));
}

TOpen::~TOpen()
{
    // The tool windows show the session: they go while it is still there. The session
    // tells this window nothing more on the way.
    QObject::disconnect(&session, nullptr, this, nullptr);
    // The feature objects of the session are disconnected one by one, since disconnecting the
    // session does not cover the signals they send themselves.
    for (const QObject* feature : std::initializer_list<const QObject*>{&session.symbols(), &session.paint(), &session.measure(),
                                                                       &session.search(), &session.readings()})
        QObject::disconnect(feature, nullptr, this, nullptr);
    // This window is the event filter of the map and of the viewport; removing it keeps events
    // that arrive during teardown away from a window already half destroyed.
    MapImage->removeEventFilter(this);
    ScrollBox1->viewport()->removeEventFilter(this);
    // Only the direct children that are top-level windows are deleted here; the widgets inside the
    // client go with Qt's ordinary deletion of children.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isWindow())
            delete w;
}

void TOpen::buildColumn()
{
    QWidget* c = column_;

    // Every control of the column is placed by coordinates, with no layout: a change of size means
    // moving its neighbours by hand.
    Image1 = named(new TImage(c), "Image1");
    Image1->setPixmap(versionPicture());
    Image1->setScaledContents(true);
    Image1->setGeometry(4, 4, 64, 64);
    Image1->setToolTip(QStringLiteral("バージョン情報"));
    Image2 = named(new TImage(c), "Image2");
    Image2->setPixmap(howToPicture());
    Image2->setScaledContents(true);
    Image2->setGeometry(72, 4, 30, 30);
    Image2->setToolTip(QStringLiteral("使い方"));
    CBInfo = checkBox(c, "CBInfo", QString(), QStringLiteral("地図設定値表示"));
    CBInfo->setGeometry(78, 44, 20, 18);

    Button10 = button(c, "Button10", QStringLiteral("ﾌｧｲﾙ読込"), QStringLiteral("編集作業を復元する"));
    Button1 = button(c, "Button1", QStringLiteral("ﾌｧｲﾙ保存"), QStringLiteral("編集作業を保存する"));
    // Left edge 106: the two file buttons share the room to the right of the two pictures.
    placeRow(4, 24, {Button10, Button1}, 106);
    Button2 = button(c, "Button2", QStringLiteral("終　了"), QStringLiteral("Oboroを終了する"));
    // Button2 copies Button10's x and width, so it must be placed after that row.
    Button2->setGeometry(Button10->x(), 31, Button10->width(), 24);
    CBChiri = checkBox(c, "CBChiri", QString(), QStringLiteral("国土地理院地図閲覧サービスへ接続"));
    LblChiri = label(c, "LblChiri", QStringLiteral("ウオッちず"), QStringLiteral("国土地理院地図閲覧サービスへ接続"));
    // Level with the start screen's pointer to the web map service.
    CBChiri->setGeometry(146, 62, CBChiri->sizeHint().width(), 18);
    // The label takes what is left, up to 4 pixels from the column's right edge.
    LblChiri->setGeometry(CBChiri->x() + CBChiri->width() + 2, 62, kColumnWidth - 4 - (CBChiri->x() + CBChiri->width() + 2), 18);

    Label19 = label(c, "Label19", QString());
    Label19->setGeometry(4, 82, kColumnWidth - 8, 16);

    Label13 = label(c, "Label13", QStringLiteral("緯度"));
    Label14 = label(c, "Label14", QStringLiteral("経度"));
    Label13->setGeometry(4, 98, 113, 16);
    Label14->setGeometry(121, 98, 113, 16);
    Label17 = label(c, "Label17", QStringLiteral("距離"));
    Label15 = label(c, "Label15", QStringLiteral("２点間"));
    Label31 = label(c, "Label31", QString());
    Label33 = label(c, "Label33", QStringLiteral("2"));
    Label35 = label(c, "Label35", QStringLiteral("0"), QStringLiteral("測定不能領域の数"));
    Label17->setGeometry(4, 114, 32, 16);
    Label15->setGeometry(36, 114, 81, 16);
    Label31->setGeometry(121, 114, 84, 16);
    // Label33 is 8 by 12 pixels, raised 4 pixels above its row and given a 9-pixel font below.
    Label33->setGeometry(205, 110, 8, 12);
    QFont small = Label33->font();
    small.setPixelSize(9);
    Label33->setFont(small);
    Label35->setGeometry(214, 114, 20, 16);
    LblSide = label(c, "LblSide", QString(), QStringLiteral("範囲指定の辺長"));
    LblCount = label(c, "LblCount", QString(), QStringLiteral("描画回数"));
    LblSide->setGeometry(36, 130, 81, 16);
    LblCount->setGeometry(121, 130, 113, 16);
    LblMapping = label(c, "LblMapping", QString());
    LblMapping->setGeometry(4, 600, 100, 16);

    Button11 = button(c, "Button11", QStringLiteral("経緯度"), QStringLiteral("座標値を表示する"));
    BtnMulti = button(c, "BtnMulti", QStringLiteral("距離"), QStringLiteral("任意距離/面積測定"));
    Button14 = button(c, "Button14", QStringLiteral("面積"), QStringLiteral("測定領域をクリック"));
    CBNokori = checkBox(c, "CBNokori", QStringLiteral("県"), QStringLiteral("県域面積"));
    CBTimer = checkBox(c, "CBTimer", QStringLiteral("概算"), QStringLiteral("マウスの動きで測る"));
    // A floor for wantedWidth: short captions such as 距離 still get 44 pixels.
    for (QPushButton* b : {Button11, BtnMulti, Button14})
        b->setMinimumWidth(44);
    placeRow(148, 24, {Button11, BtnMulti, Button14, CBNokori, CBTimer});

    Button7 = button(c, "Button7", QStringLiteral("表示設定"), QStringLiteral("地図表示設定"));
    BtnPaint = button(c, "BtnPaint", QStringLiteral("ペイント"), QStringLiteral("市区町村を塗り分ける"));
    BtnLetter = button(c, "BtnLetter", QStringLiteral("ラ ベ ル"), QStringLiteral("ラベルを記入する"));
    placeRow(174, 24, {Button7, BtnPaint, BtnLetter});
    BtnMark = button(c, "BtnMark", QStringLiteral("地図記号"), QStringLiteral("地図記号を押す"));
    BtnLine = button(c, "BtnLine", QStringLiteral("地 図 線"), QStringLiteral("地図線編集/表示"));
    Button13 = button(c, "Button13", QStringLiteral("円"), QStringLiteral("距離円を描く"));
    // Each button of the second row takes the geometry of the one above it, 25 pixels lower.
    BtnMark->setGeometry(Button7->geometry().translated(0, 25));
    BtnLine->setGeometry(BtnPaint->geometry().translated(0, 25));
    Button13->setGeometry(BtnLetter->geometry().translated(0, 25));

    Button6 = button(c, "Button6", QStringLiteral("標準範囲"), QStringLiteral("選んだ地域全体を描く"));
    Button5 = button(c, "Button5", QStringLiteral("県 指 定"), QStringLiteral("都道府県名一覧から選択して描く"));
    placeRow(227, 28, {Button6, Button5}); // 県 指 定 level with its pointer on the start screen

    TkBtn2 = named(new TTkBtn(c), "TkBtn2");
    TkBtn2->setCaption(QStringLiteral("範囲指定"));
    TkBtn2->setToolTip(QStringLiteral("マウスのドラッグで範囲を指定する"));
    CBCopy = checkBox(c, "CBCopy", QStringLiteral("ｺﾋﾟｰ"), QStringLiteral("指定範囲をｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ"));
    Button12 = button(c, "Button12", QStringLiteral("戻す"), QStringLiteral("範囲指定の前に戻す"));
    BtnCenter = button(c, "BtnCenter", QStringLiteral("+"), QStringLiteral("クリックした点を中心にする"));
    BtnCenter->setMinimumWidth(30);
    placeRow(260, 25, {TkBtn2, CBCopy, Button12, BtnCenter});

    LblHor = label(c, "LblHor", QStringLiteral("左へ／右へ"));
    LblVer = label(c, "LblVer", QStringLiteral("上へ／下へ"));
    UDHor = named(new TUpDown(Qt::Horizontal, c), "UDHor");
    UDVer = named(new TUpDown(Qt::Horizontal, c), "UDVer");
    LblMag = label(c, "LblMag", QStringLiteral("倍率"));
    Label6 = label(c, "Label6", QStringLiteral("1.00"), QStringLiteral("地図倍率"));
    UpDown1 = named(new TUpDown(Qt::Vertical, c), "UpDown1");
    UpDown1->setToolTip(QStringLiteral("地図の拡大・縮小"));
    LblHor->setGeometry(4, 290, 78, 20);
    UDHor->setGeometry(84, 290, 44, 20);
    LblVer->setGeometry(4, 313, 78, 20);
    UDVer->setGeometry(84, 313, 44, 20);
    LblMag->setGeometry(142, 290, 40, 20);
    Label6->setGeometry(142, 313, 64, 20);
    UpDown1->setGeometry(208, 290, 22, 44);
    UDHor->setRange(0, 1000);
    UDVer->setRange(0, 1000);
    UpDown1->setRange(1, 10000);

    CBPrefBorder = checkBox(c, "CBPrefBorder", QStringLiteral("都府県界"), QStringLiteral("都府県界を描く"));
    CBTownBorder = checkBox(c, "CBTownBorder", QStringLiteral("市区町村界"), QStringLiteral("市区町村界を描く"));
    CBNTownBorder = checkBox(c, "CBNTownBorder", QStringLiteral("旧"), QStringLiteral("合併以前の旧市町村界を描く"));
    placeRow(340, 18, {CBPrefBorder, CBTownBorder, CBNTownBorder});
    CBKenName1 = checkBox(c, "CBKenName1", QStringLiteral("都道府県名"), QStringLiteral("都道府県名表示"));
    CBTownName = checkBox(c, "CBTownName", QStringLiteral("市区町村名"), QStringLiteral("市区町村名を描く"));
    CBYomi = checkBox(c, "CBYomi", QStringLiteral("読み"), QStringLiteral("市区町村名の読みがな表示"));
    placeRow(358, 18, {CBKenName1, CBTownName, CBYomi});
    // Keep the three columns of switches aligned.
    CBKenName1->setGeometry(CBPrefBorder->x(), 358, CBPrefBorder->width(), 18);
    CBTownName->setGeometry(CBTownBorder->x(), 358, CBTownBorder->width(), 18);
    CBYomi->setGeometry(CBNTownBorder->x(), 358, CBNTownBorder->width(), 18);

    CBRailLine = checkBox(c, "CBRailLine", QStringLiteral("鉄道路線図"), QStringLiteral("鉄道路線図の表示"));
    CBEki = checkBox(c, "CBEki", QStringLiteral("駅名"), QStringLiteral("駅名表示/非表示"));
    CBMain = checkBox(c, "CBMain", QStringLiteral("主要駅"), QStringLiteral("主要駅名のみ表示"));
    CBRailSet = checkBox(c, "CBRailSet", QStringLiteral("詳細"), QStringLiteral("地図線の属性変更"));
    // A gap of 1 pixel, as four boxes share the row.
    placeRow(376, 18, {CBRailLine, CBEki, CBMain, CBRailSet}, 4, kColumnWidth - 4, 1);

    CBLabel = checkBox(c, "CBLabel", QStringLiteral("ラベル"), QStringLiteral("ラベルを描く"));
    CBMainDoubleName = checkBox(c, "CBMainDoubleName", QStringLiteral("重複可"), QStringLiteral("市町村名の重複を許す"));
    CBScale = checkBox(c, "CBScale", QStringLiteral("尺度"), QStringLiteral("縮尺を描く"));
    CBLake = checkBox(c, "CBLake", QStringLiteral("湖境界"), QStringLiteral("湖面上の境界を描く"));
    placeRow(394, 18, {CBLabel, CBMainDoubleName, CBScale, CBLake}, 4, kColumnWidth - 4, 1);
    CBLonLat = checkBox(c, "CBLonLat", QStringLiteral("経緯線(1度)"), QStringLiteral("経緯線を描く"));
    CBExp = checkBox(c, "CBExp", QStringLiteral("地図凡例"), QStringLiteral("ドラッグで移動可能"));
    CBCenterMark = checkBox(c, "CBCenterMark", QStringLiteral("中心"), QStringLiteral("地図の中心を示す"));
    placeRow(412, 18, {CBLonLat, CBExp, CBCenterMark});

    ComboBox1 = named(new QComboBox(c), "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setMaxVisibleItems(12);
    ComboBox1->setToolTip(QStringLiteral("右クリックで削除できます"));
    ComboBox1->setEditText(QStringLiteral("市区町村名"));
    ComboBox1->setMinimumWidth(140);
    Button9 = button(c, "Button9", QStringLiteral("検　索"), QStringLiteral("検索実行"));
    placeRow(432, 26, {ComboBox1, Button9});
    CBTownPaint = checkBox(c, "CBTownPaint", QStringLiteral("市町村検索ペイント"), QStringLiteral("同一色でペイントする"));
    CBMenseki = checkBox(c, "CBMenseki", QString(), QStringLiteral("総面積表示"));
    CBTownPaint->setGeometry(4, 466, CBTownPaint->sizeHint().width() + 4, 18);
    CBMenseki->setGeometry(CBTownPaint->x() + CBTownPaint->width() + 8, 466, CBMenseki->sizeHint().width(), 18);
    Label24 = label(c, "Label24", QString(), QStringLiteral("検索した名称の種類"));
    // At least 10 pixels, so the width stays positive when the two check boxes fill the row.
    Label24->setGeometry(CBMenseki->x() + CBMenseki->width() + 4, 466,
                         std::max(10, kColumnWidth - 4 - (CBMenseki->x() + CBMenseki->width() + 4)), 18);

    // The radio buttons are created without a parent; setParent gives them to the group box, which
    // owns them from then on, and as siblings the buttons of one box are exclusive.
    auto radioGroup = [c](const char* name, const QString& title, std::initializer_list<QRadioButton*> buttons) {
        auto* g = named(new QGroupBox(title, c), name);
        auto* lay = new QVBoxLayout(g);
        lay->setContentsMargins(6, 2, 2, 2);
        lay->setSpacing(2);
        for (QRadioButton* b : buttons) {
            b->setParent(g);
            lay->addWidget(b);
        }
        return g;
    };
    RBSize600 = named(new QRadioButton(QStringLiteral(" 600")), "RBSize600");
    RBSize1200 = named(new QRadioButton(QStringLiteral("1200")), "RBSize1200");
    RBSize1800 = named(new QRadioButton(QStringLiteral("1800")), "RBSize1800");
    RGImageSize = radioGroup("RGImageSize", QStringLiteral("画像ｻｲｽﾞ"), {RBSize600, RBSize1200, RBSize1800});
    RBPng = named(new QRadioButton(QStringLiteral("PNG")), "RBPng");
    RBJpeg = named(new QRadioButton(QStringLiteral("JPEG")), "RBJpeg");
    RBBmp = named(new QRadioButton(QStringLiteral("BMP")), "RBBmp");
    RGImageFormat = radioGroup("RGImageFormat", QStringLiteral("画像形式"), {RBPng, RBJpeg, RBBmp});
    RGImageFormat->setToolTip(QStringLiteral("PNGを推奨"));
    // The starting choices match MSavePng, which buildMenus makes the checked save format.
    RBSize600->setChecked(true);
    RBPng->setChecked(true);
    RGImageSize->setGeometry(4, 496, 76, 84);
    RGImageFormat->setGeometry(82, 496, 76, 84);
    Button3 = button(c, "Button3", QStringLiteral("画像コピー"), QStringLiteral("ｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰ"));
    Button4 = button(c, "Button4", QStringLiteral("画像保存"), QStringLiteral("地図画像をファイルに保存する"));
    Button3->setGeometry(162, 504, kColumnWidth - 4 - 162, 30);
    Button4->setGeometry(162, 546, kColumnWidth - 4 - 162, 30);
    LblDatum = label(c, "LblDatum", QStringLiteral("WGS"), QStringLiteral("世界測地系"));
    LblDatum->setGeometry(162, 580, kColumnWidth - 4 - 162, 16);

    LblMapping->move(4, 620);
    LblMapping->hide();
}

void TOpen::buildMap()
{
    ScrollBox1 = named(new QScrollArea(client_), "ScrollBox1");
    // The scroll box starts at the column's right edge, 8 pixels from the top.
    ScrollBox1->setGeometry(kColumnWidth, 8, kScrollSide, kScrollSide);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(false);
    Panel1 = named(new QWidget, "Panel1");
    // Both callbacks are read at paint time: the picture is the session's current canvas image,
    // drawn without a copy, and the overlay comes from mouseTools_.
    MapImage = named(new MapPicture(
                                Panel1, [this]() -> const QImage& { return session.picture().image(); },
                                [this](QPainter& p) { mouseTools_->paintOverlay(p); }),
                     "MapImage");
    MapImage->setGeometry(0, 0, kImageSide, kImageSide);
    MapImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Panel1 and MapImage keep the same size; showMapImage resizes both to the canvas.
    Panel1->resize(kImageSide, kImageSide);
    ScrollBox1->setWidget(Panel1);
}

void TOpen::buildMenus()
{
    QMenuBar* bar = menuBar();
    // Each item gets its object name so that action(name) finds it; checkable and checked set its
    // starting state.
    auto item = [this](QMenu* menu, const char* name, const QString& text, bool checkable = false, bool checked = false) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        a->setChecked(checked);
        return a;
    };
    auto submenu = [](QMenu* parent, const char* name, const QString& title) {
        QMenu* m = parent->addMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        // The submenu's own action gets the same name, so action(name) finds the menu item that
        // opens it.
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto exclusive = [this](std::initializer_list<QAction*> actions) {
        // A QActionGroup is exclusive by default: checking one item unchecks the others.
        auto* g = new QActionGroup(this);
        for (QAction* a : actions)
            g->addAction(a);
        return g;
    };
    auto top = [bar](const char* name, const QString& title) {
        QMenu* m = bar->addMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };

    QMenu* file = top("MFile", QStringLiteral("ファイル(&F)"));
    item(file, "N2", QStringLiteral("都道府県指定ｳｲﾝﾄﾞｳを開く"));
    QMenu* save = submenu(file, "MSaveImage", QStringLiteral("地図画像を保存する"));
    exclusive({item(save, "MSavePng", QStringLiteral("PNGファイルで保存する"), true, true),
               item(save, "MSaveJpeg", QStringLiteral("JPEGファイルで保存する"), true),
               item(save, "MSaveBmp", QStringLiteral("BITMAPファイルで保存する"), true)});
    item(file, "MPrintSave", QStringLiteral("印刷用に保存..."));
    item(file, "MPrint", QStringLiteral("印刷..."));
    item(file, "MPdf", QStringLiteral("PDFファイルに保存..."));
    file->addSeparator();
    item(file, "MLoadWork", QStringLiteral("作業ファイルを開く..."));
    item(file, "MSaveWork", QStringLiteral("作業ファイルを保存する..."));
    // The recent-files submenu is created empty here.
    submenu(file, "MRecent", QStringLiteral("最近使った作業ファイル"));
    file->addSeparator();
    item(file, "MAutoLabel", QStringLiteral("ラベルファイルを自動的に作成する"));
    item(file, "MClearHistory", QStringLiteral("検索した市町村名を空にする"));
    item(file, "MOldLabel", QStringLiteral("旧町村名のラベルファイルを作成する"));
    file->addSeparator();
    item(file, "MSaveSettings", QStringLiteral("終了時の設定を保存する"), true, true);
    item(file, "MExit", QStringLiteral("終了"));

    QMenu* edit = top("MEdit", QStringLiteral("編集(&E)"));
    item(edit, "N3", QStringLiteral("地図表示設定ｳｲﾝﾄﾞｳを開く"));
    item(edit, "N4", QStringLiteral("ペイント作業を開始する"));
    item(edit, "N5", QStringLiteral("地図凡例を編集する"));
    edit->addSeparator();
    QMenu* reduce = submenu(edit, "MReduce", QStringLiteral("縮小率"));
    exclusive({item(reduce, "MReduce1", QStringLiteral("×１（標準）"), true, true),
               item(reduce, "MReduce2", QStringLiteral("×1/2"), true), item(reduce, "MReduce3", QStringLiteral("×1/3"), true),
               item(reduce, "MReduce4", QStringLiteral("×1/4"), true), item(reduce, "MReduce5", QStringLiteral("×1/5"), true)});
    QMenu* mag = submenu(edit, "MMagStep", QStringLiteral("拡大係数"));
    exclusive({item(mag, "MMag10", QStringLiteral("×1.0（標準）"), true, true), item(mag, "MMag05", QStringLiteral("×0.5"), true),
               item(mag, "MMag02", QStringLiteral("×0.2"), true), item(mag, "MMag01", QStringLiteral("×0.1"), true)});
    QMenu* move = submenu(edit, "MMoveStep", QStringLiteral("移動係数"));
    exclusive({item(move, "MMove20", QStringLiteral("×2.0"), true), item(move, "MMove10", QStringLiteral("×1.0（標準）"), true, true),
               item(move, "MMove05", QStringLiteral("×0.5"), true)});
    edit->addSeparator();
    item(edit, "N9", QStringLiteral("市区町村名表示位置編集"));
    item(edit, "N17", QStringLiteral("市区町村名削除/追加"));
    item(edit, "N10", QStringLiteral("政令指定都市名表示位置編集"));
    item(edit, "N11", QStringLiteral("重複区名・町村名表示位置編集"));
    item(edit, "N16", QStringLiteral("任意地図線編集・表示"));

    QMenu* view = top("MView", QStringLiteral("表示(&V)"));
    item(view, "MWgs", QStringLiteral("世界測地系(WGS)"), true, true);
    item(view, "MHokkaido", QStringLiteral("北海道支庁界表示"), true, true);
    item(view, "MApproval", QStringLiteral("国土地理院承認番号表示"), true, true);
    item(view, "ken_name", QStringLiteral("都府県名表示"), true, true);
    item(view, "MWait", QStringLiteral("お待ちください．．．"), true, true);
    item(view, "MGridUnder", QStringLiteral("経緯度線下層表示"), true, true);
    view->addSeparator();
    item(view, "MPrefSet", QStringLiteral("都道府県名文字特性設定"));
    item(view, "N6", QStringLiteral("市町村検索ペイント色"));
    QMenu* order = submenu(view, "MOrder", QStringLiteral("検索リストの配列順"));
    exclusive({item(order, "MTimeOrder", QStringLiteral("時間順"), true, true),
               item(order, "MKanjiOrder", QStringLiteral("漢字コード順"), true)});
    item(view, "MAddOld", QStringLiteral("検索ペイントリストに旧町村名を加える"));
    view->addSeparator();
    item(view, "MKyori", QStringLiteral("距離円を描く"));
    item(view, "MRail", QStringLiteral("鉄道路線情報"), true);

    QMenu* kigou = top("MKigou", QStringLiteral("記号(&S)"));
    item(kigou, "MPalette", QStringLiteral("記号パレットを開く"));
    QMenu* markSize = submenu(kigou, "MMarkSize", QStringLiteral("地図記号サイズ"));
    exclusive({item(markSize, "MMark16", QStringLiteral("標準　16"), true, true),
               item(markSize, "MMark14", QStringLiteral("小　　 14"), true),
               item(markSize, "MMark18", QStringLiteral("大 　　18"), true)});
    item(kigou, "MCustomDel", QStringLiteral("カスタム記号を削除する"));
    item(kigou, "MCustomLoad", QStringLiteral("カスタム記号を呼び出す"));
    item(kigou, "MCustomSave", QStringLiteral("カスタム記号を保存する"));

    QMenu* edition = top("MEdition", QStringLiteral("行政区界(&B)"));
    buildEditionMenu(edition); // the editions found on disk (topen_edition.cpp)

    QMenu* help = top("MHelp", QStringLiteral("ヘルプ(&H)"));
    item(help, "MHowTo", QStringLiteral("使い方"));
    item(help, "MReadme", QStringLiteral("readme.htmを開く"));
    help->addSeparator();
    item(help, "MAbout", QStringLiteral("バージョン情報"));
    item(help, "MLicense", QStringLiteral("ライセンスと地図データの出典"));
}

// The menu items and controls by name, looked up once (they live as long as the window).
QAction* TOpen::action(const char* name) const
{
    const QByteArray key(name);
    // A hit returns at once, even a null stored for a name that was not found.
    if (const auto it = actionsByName_.constFind(key); it != actionsByName_.constEnd())
        return *it;
    // findChild searches all descendants and returns the first match, or null.
    auto* found = findChild<QAction*>(QString::fromLatin1(name));
    if (controlsBuilt_)
        actionsByName_.insert(key, found);
    return found;
}

QWidget* TOpen::widgetNamed(const char* name) const
{
    const QByteArray key(name);
    if (const auto it = widgetsByName_.constFind(key); it != widgetsByName_.constEnd())
        return *it;
    // A menu is also a widget: a name shared by a submenu and its action finds the QMenu here and
    // the QAction in action().
    auto* found = findChild<QWidget*>(QString::fromLatin1(name));
    if (controlsBuilt_)
        widgetsByName_.insert(key, found);
    return found;
}

const QStringList& TOpen::awaitingToolWindows()
{
    // Controls and menu items whose tool or operation is not part of this build. Each
    // name leaves this list when its window or operation is wired in.
    static const QStringList names = {
        // no-action menu item
        "MAddOld",
    };
    // A static list: setControlEnabled keeps every control named in it disabled.
    return names;
}

void TOpen::setControlEnabled(QObject* control, bool on)
{
    // Null is allowed, so a name that finds nothing changes nothing.
    if (!control)
        return;
    if (on && awaitingToolWindows().contains(control->objectName()))
        on = false;
    if (auto* w = qobject_cast<QWidget*>(control))
        w->setEnabled(on);
    else if (auto* a = qobject_cast<QAction*>(control))
        a->setEnabled(on);
}

void TOpen::setControlEnabled(const char* name, bool on)
{
    QAction* a = action(name);
    // The menu item is tried first; for a submenu's name, that is its QAction rather than the
    // QMenu.
    setControlEnabled(a ? static_cast<QObject*>(a) : widgetNamed(name), on);
}

void TOpen::afterDrawing(const DrawResult& r)
{
    // A request that drew nothing leaves the labels as they are.
    if (!r.drawn)
        return;
    showMapImage();
    // The mapping count changes only when the map itself was drawn.
    if (r.mapDrawn)
        LblMapping->setText(QStringLiteral("Mapping %1").arg(session.renderState().mappingCount));
    // Every fifth drawing shows the map in the version picture.
    if (session.renderState().thumbnailRefreshed() && !session.renderState().thumbnail.isNull())
        Image1->setPixmap(QPixmap::fromImage(session.renderState().thumbnail));
    // The side length and the draw count are refreshed after every drawing.
    LblSide->setText(QString::fromStdString(r.view.report.sideText()));
    LblCount->setText(QString::number(session.renderState().drawCount));
}

void TOpen::applyStartState()
{
    // 500 is the middle of the 0–1000 ranges set in buildColumn; UpDown1 starts at 1, the bottom
    // of its 1–10000 range.
    UDHor->setPosition(500);
    UDVer->setPosition(500);
    UpDown1->setPosition(1);
    Label33->hide(); // shown after an area
    Label35->hide();
    TkBtn2->setTextColor(kNavy);
}

void TOpen::resetMeasurementLabels()
{
    char buf[64];
    // "%7.2f" pads the number to seven characters, so zero gives "   0.00 km"; all these texts are
    // ASCII, so the Latin-1 conversion holds.
    std::snprintf(buf, sizeof buf, "%7.2f km", 0.0);
    Label15->setText(QString::fromLatin1(buf));
    std::snprintf(buf, sizeof buf, "%8.2f km", 0.0);
    Label31->setText(QString::fromLatin1(buf));
    std::snprintf(buf, sizeof buf, "%.1f km", 0.0);
    LblSide->setText(QString::fromLatin1(buf));
    LblCount->setText(QStringLiteral("0"));
}

void TOpen::scanData()
{
    // The data folder tells its own date and credit (SOURCE.txt).
    dataDate = boundaryDataDate(programFolder());
    // A folder without a date gives 0 to the session.
    session.setDataDate(dataDate ? packDataDate(*dataDate) : 0);
    session.setCredit(readDataSource(programFolder()).credit);
}

void TOpen::drawStartScreen()
{
    // The start screen is drawn into the session's picture and then shown like any map.
    oboro::drawStartScreen(session.pictureToDrawOver(), session.display().BackColor, dataDate,
                           railDataDate(programFolder().toStdString()));
    showMapImage();
}

std::vector<std::pair<QCheckBox*, Switch>> TOpen::switchBoxes() const
{
    // The one pairing of column check boxes and session switches; connectControls wires each pair
    // through bindSwitch.
    return {{CBPrefBorder, Switch::PrefBorders},   {CBTownBorder, Switch::TownBorders},
            {CBNTownBorder, Switch::PreMergerBorders}, {CBKenName1, Switch::PrefNames},
            {CBTownName, Switch::TownNames},       {CBYomi, Switch::Readings},
            {CBLabel, Switch::Labels},             {CBMainDoubleName, Switch::DuplicateNames},
            {CBScale, Switch::ScaleBar},           {CBLake, Switch::LakeBorders},
            {CBLonLat, Switch::Graticule},         {CBExp, Switch::Legend},
            {CBCenterMark, Switch::CentreMark},    {CBTownPaint, Switch::SearchPaint},
            {CBMenseki, Switch::SearchTotalArea}};
}

void TOpen::bindSwitch(QCheckBox* box, Switch sw)
{
    connect(box, &QCheckBox::toggled, this, [this, sw](bool on) {
        // While refreshing_ is set, the window is setting the boxes from the session's state, and
        // toggled must not send the value back as a change.
        if (!refreshing_)
            session.setSwitch(sw, on);
    });
}

void TOpen::connectControls()
{
    connect(Image1, &TImage::clicked, this, &TOpen::showAbout);
    connect(Image2, &TImage::clicked, this, &TOpen::showHowTo);
    connect(action("MAbout"), &QAction::triggered, this, &TOpen::showAbout);
    connect(action("MLicense"), &QAction::triggered, this, [this] {
        // The licence window is made on first use and reused after that.
        if (!licence_)
            licence_ = new TLicense(this);
        licence_->showFor(programFolder());
    });
    connect(action("MHowTo"), &QAction::triggered, this, &TOpen::showHowTo);
    connect(action("MReadme"), &QAction::triggered, this, &TOpen::openReadme);
    connect(Button2, &QPushButton::clicked, this, &TOpen::exitProgram);
    connect(action("MExit"), &QAction::triggered, this, &TOpen::exitProgram);
    connect(Button5, &QPushButton::clicked, this, &TOpen::prepareNewSelection);
    connect(action("N2"), &QAction::triggered, this, &TOpen::prepareNewSelection);
    connect(Button11, &QPushButton::clicked, this, &TOpen::toggleReadoutMode);
    // A click on the window's background closes the tool windows that float over the map.
    connect(this, &TOpen::backgroundClicked, this, [this] {
        // All four floating tool windows are closed, and the paint colour chooser too.
        for (QWidget* tool : std::initializer_list<QWidget*>{hanrei_, letter_, lineAdd_, pages_})
            tool->close();
        paint_->closeChooser();
    });

    // The save menu items and the format group show one format.
    const std::pair<QRadioButton*, const char*> formats[] = {{RBPng, "MSavePng"}, {RBJpeg, "MSaveJpeg"}, {RBBmp, "MSaveBmp"}};
    for (const auto& [radio, name] : formats) {
        QAction* a = action(name);
        // The two signals keep each other in step without looping: only turning on is passed, and
        // setChecked on an already checked button or action emits nothing, while the exclusive
        // groups uncheck the others.
        connect(radio, &QRadioButton::toggled, a, [a](bool on) {
            if (on)
                a->setChecked(true);
        });
        connect(a, &QAction::toggled, radio, [radio](bool on) {
            if (on)
                radio->setChecked(true);
        });
    }
    // Every drawing switch goes to the session, which applies its chain and draws once.
    for (auto [box, sw] : switchBoxes())
        bindSwitch(box, sw);
    const std::pair<const char*, Switch> menus[] = {{"MApproval", Switch::ApprovalNotice},
                                                    {"ken_name", Switch::PrefNameCorner},
                                                    {"MWait", Switch::PleaseWait},
                                                    {"MGridUnder", Switch::GraticuleBelow},
                                                    {"MHokkaido", Switch::HokkaidoBorders}};
    for (auto [name, sw] : menus)
        connect(action(name), &QAction::toggled, this, [this, sw = sw](bool on) {
            if (!refreshing_)
                session.setSwitch(sw, on);
        });
    followSession();
    connectWorkFiles();
    // Each drawing comes back to afterDrawing, and each change of picture to showMapImage.
    connect(&session, &MapContext::drawn, this, &TOpen::afterDrawing);
    connect(&session, &MapContext::pictureChanged, this, &TOpen::showMapImage);
}

void TOpen::showMapImage()
{
    // The map widget paints straight from the cached picture: only its size and a repaint.
    const Canvas& canvas = session.picture();
    // The widget and its panel take the canvas size so that the scroll box's range matches the
    // picture; update() repaints through MapPicture.
    MapImage->resize(canvas.width(), canvas.height());
    Panel1->resize(canvas.width(), canvas.height());
    MapImage->update();
}

void TOpen::prepareNewSelection()
{
    // Ignored while painting is under way.
    if (session.painting())
        return;
    rangeTimer_->stop();
    paint_->hide();
    yomiList_->hide();
    hanrei_->hide();
    // The range timer is stopped and the paint, reading-list and legend windows are hidden before
    // the session prepares; the prefecture window is requested last.
    session.prepareNewSelection();
    Label19->clear();
    emit prefectureWindowRequested();
}

bool TOpen::exitProgram()
{
    // An edited map line is saved or discarded first (or the exit is cancelled).
    if (!settleMapLineForExit())
        return false;
    ExitHooks h;
    h.ask = [this](const Message& m) { return dialogs().ask(m); };
    h.unsavedMapLine = [] { return false; }; // settled above
    h.settleUnsavedWork = [this] {
        if (!session.hasUnsavedWork())
            return WorkSettled::NoneUnsaved;
        // Without askUnsavedWork the answer counts as Cancel, so unsaved work never lets the exit
        // go on unasked.
        switch (askUnsavedWork ? askUnsavedWork(unsavedWorkQuestion(session.workKinds())) : UnsavedAnswer::Cancel) {
        case UnsavedAnswer::Save:
            // The whole editing state goes into a work file; a cancelled dialog or a
            // failed write keeps the program running.
            return saveWorkFile() ? WorkSettled::Kept : WorkSettled::Cancelled;
        // Discard leaves the work unsaved but counts as settled, so the exit question is not asked
        // as well.
        case UnsavedAnswer::Discard: return WorkSettled::Kept;
        default: return WorkSettled::Cancelled;
        }
    };
    h.clipboardUsed = [this] { return clipboardUsed; };
    h.clearClipboard = [] { oboro::clearClipboard(); };
    h.saveSearchHistory = [this](const std::string& path) { session.search().saveHistory(path); };
    h.configValues = [this] { return currentConfig(); };
    h.closeMainWindow = [this] {
        exiting_ = true;
        close();
    };
    // Answers false, so restoreNewestEdition is never called from this window; closeLog is left
    // empty, so ExitProgram closes the program's log.
    h.olderEditionInPlace = [] { return false; };
    // True also when the configuration could not be written, since the rest of the exit still ran.
    return ExitProgram(h, dialogs()) != ExitOutcome::Cancelled;
}

void TOpen::buildKeyboard()
{
    // Menu items with their standard keys.
    action("MExit")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    action("MHowTo")->setShortcut(QKeySequence(Qt::Key_F1));
    action("MPrint")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // Keys of the column's buttons and of the map: actions of the window without a menu.
    auto key = [this](const char* name, std::initializer_list<QKeySequence> keys, std::function<void()> run) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcuts(QList<QKeySequence>(keys));
        // WindowShortcut: the key works while any widget of this window has the focus.
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, std::move(run));
        addAction(a);
        return a;
    };
    key("KeySaveImage", {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] {
        // The key clicks the button only while it is enabled, so it follows the same rules as the
        // button.
        if (Button4->isEnabled())
            Button4->click();
    });
    key("KeyCopyImage", {QKeySequence(Qt::CTRL | Qt::Key_C)}, [this] {
        if (Button3->isEnabled())
            Button3->click();
    });
    const auto zoom = [this](int steps) {
        // The zoom keys do nothing before a map is shown, while painting, or while a measurement
        // runs.
        if (session.mapShown() && !session.painting() && !session.measure().measuring())
            session.zoomBy(steps);
    };
    // Ctrl++ enlarges the map one magnification step, Ctrl+- the other way.
    key("KeyZoomIn", {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, [zoom] { zoom(1); });
    key("KeyZoomOut", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [zoom] { zoom(-1); });
    key("KeyEndTool", {QKeySequence(Qt::Key_Escape)}, [this] { endActiveTool(); });

    // The map takes the focus when clicked; the arrow keys then move it.
    MapImage->setFocusPolicy(Qt::StrongFocus);
    // Tab walks the column from top to bottom, left to right, then the map.
    std::vector<QWidget*> order;
    // findChildren goes through the whole column; the focus policy is tested as a flag, since
    // StrongFocus includes TabFocus.
    for (QWidget* w : column_->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->window() == this) // not the combo box's pop-up
            order.push_back(w);
    // By the middle of each control: the controls of a row share it.
    const auto at = [this](QWidget* w) { return w->mapTo(column_, QPoint(0, w->height() / 2)); };
    // Example: Button11 and CBNokori both sit at y 148 with height 24, so both middles are at 160
    // and x decides; the stable sort keeps creation order for equal points.
    std::stable_sort(order.begin(), order.end(), [&](QWidget* a, QWidget* b) {
        const QPoint pa = at(a), pb = at(b);
        return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
    });
    // The map comes last, after the column.
    order.push_back(MapImage);
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TOpen::endActiveTool()
{
    // Painting has its own ending; every other tool is ended by the session.
    if (session.painting())
        endPaint();
    else
        session.endActiveTool();
}

void TOpen::toggleReadoutMode() { session.measure().toggleReadoutMode(); }

// ----------------------------------------------------------------------------- shell

void TOpen::mousePressEvent(QMouseEvent* e)
{
    // Presses that no control took land here: on the column or the window itself.
    if (e->button() == Qt::LeftButton)
        emit backgroundClicked();
    // Passed on so that QMainWindow's own handling still runs.
    QMainWindow::mousePressEvent(e);
}

void TOpen::showAbout() { about_->show(); }

void TOpen::showHowTo() { howTo_->show(); }

void TOpen::openReadme()
{
    // The guide opens in the desktop's browser.
    const QString path = findHelpPage(programFolder(), QCoreApplication::applicationDirPath());
    // An empty path means no help page was found in either folder.
    if (path.isEmpty()) {
        dialogs().show("使い方のページ Help/readme.htm が見つかりません", "readme.htm呼び出しエラー",
                       MessageIcon::Exclamation);
        return;
    }
    // An unset openAddress and a failed open both end in the same message.
    if (!openAddress || !openAddress(QUrl::fromLocalFile(path).toString().toStdString()))
        dialogs().show("使い方のページを開くブラウザを起動できません: " + path.toStdString(), "readme.htm呼び出しエラー",
                       MessageIcon::Exclamation);
}


} // namespace oboro
