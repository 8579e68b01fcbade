/*
 * Builds the small windows of the program shell. TWaitWindow is a stay-on-top tool window holding
 * one centred label; TProcess and TKeisoku only give it a caption and an object name. TAbout shows
 * the program caption and a date set by setProgramDate, and closes on any mouse press, whether on
 * itself or on one of its labels through its event filter. THowTo shows the fixed usage text
 * read-only, and programIcon gathers the icon sizes from the resource file.
 */
#include "app/gui/shellwindows.h"

#include <QIcon>

#include "app/startup.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace oboro {

TWaitWindow::TWaitWindow(const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), label_(new QLabel(this))
{
    setWindowTitle(caption);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(label_);
    setMinimumWidth(320);
}

void TWaitWindow::setText(const QString& text) { label_->setText(text); }
QString TWaitWindow::text() const { return label_->text(); }

void TWaitWindow::showWithText(const QString& text)
{
    setText(text);
    show();
    raise();
    // Events are processed once, without user input, so the window paints before the caller blocks
    // in its long operation and no click or key is handled meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

TProcess::TProcess(QWidget* parent) : TWaitWindow(QStringLiteral("　お待ちください．．．．"), parent)
{
    setObjectName(QStringLiteral("TProcess"));
}

TKeisoku::TKeisoku(QWidget* parent) : TWaitWindow(QStringLiteral("　お待ちください"), parent)
{
    setObjectName(QStringLiteral("TKeisoku"));
}

TAbout::TAbout(QWidget* parent) : QDialog(parent), dateLabel_(new QLabel(this))
{
    setObjectName(QStringLiteral("TAbout"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    auto* title = new QLabel(QString::fromUtf8(kMainCaption), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont f = title->font();
    f.setPixelSize(20);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    dateLabel_->setObjectName(QStringLiteral("Label2"));
    dateLabel_->setAlignment(Qt::AlignCenter);
    auto* hint = new QLabel(QStringLiteral("クリックすると閉じます"), this);
    hint->setObjectName(QStringLiteral("Label3"));
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(dateLabel_);
    layout->addWidget(hint);
    // Presses on the labels go through eventFilter, so a click anywhere in the dialog closes it,
    // not only a click on its margins.
    for (QLabel* l : {title, dateLabel_, hint})
        l->installEventFilter(this);
}

void TAbout::setProgramDate(const QString& date)
{
    // The raw date is kept apart from the label, whose text carries a prefix, so programDate
    // returns just the date.
    date_ = date;
    dateLabel_->setText(QStringLiteral("プログラム日付　%1").arg(date));
}

// accept() hides the dialog and ends it with the Accepted result.
void TAbout::mousePressEvent(QMouseEvent*) { accept(); }

bool TAbout::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        accept();
        // Returning true stops the press here, so the label never sees it.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

THowTo::THowTo(QWidget* parent) : QDialog(parent), memo_(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("THowTo"));
    setWindowTitle(QStringLiteral("使い方"));
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setReadOnly(true);
    // The text is set once at construction; usageText is static, so it can be read without a
    // window.
    memo_->setPlainText(usageText());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo_);
    resize(560, 480);
}

QString THowTo::usageText()
{
    return QStringLiteral(
        "白地図 Oboro の使い方\n"
        "\n"
        "■ 地図を描く\n"
        "　「県 指 定」で都道府県一覧のウィンドウを開き，描きたい都道府県や地方を選んで「決　定」を押します．\n"
        "　市区町村名から描くときは，左の欄に市区町村名を入れて「検　索」を押します．\n"
        "\n"
        "■ 地図の操作\n"
        "　倍率の上下ボタンで拡大・縮小，「左へ／右へ」「上へ／下へ」で地図を動かします．\n"
        "　「＋」を押してから地図をクリックすると，そこが地図の中心になります（ダブルクリックでも同じです）．\n"
        "　「範囲指定」を押して地図上でマウスをドラッグすると，その範囲の拡大地図を描きます．\n"
        "　「戻す」で範囲指定の前の地図に戻り，「標準範囲」で選んだ地域全体の地図に戻ります．\n"
        "　マウスホイールで拡大・縮小，Shift＋ホイールで上下，Ctrl＋ホイールで左右に動かせます．\n"
        "\n"
        "■ 地図の表示\n"
        "　左の欄のチェックで都府県界・市区町村界・市区町村名・尺度・経緯線などを表示します．\n"
        "　色や線の太さ，文字の大きさは「表示設定」で変えられます（地図の右クリックでも開きます）．\n"
        "\n"
        "■ 地図に描き込む\n"
        "　「ペイント」で市区町村を塗り分け，「ラ ベ ル」で文字を，「地図記号」で記号を，\n"
        "　「地 図 線」で線を，「円」で距離円を描きます．\n"
        "\n"
        "■ 測る\n"
        "　地図上でドラッグすると２点間の距離を，「距離」で折れ線の長さと囲んだ面積を，\n"
        "　「面積」でクリックした領域の面積を測ります．\n"
        "\n"
        "■ 保存する・印刷する\n"
        "　「画像保存」(Ctrl+S) で PNG・JPEG・BMP の画像ファイルに，「画像コピー」(Ctrl+C) でクリップボードに出力します．\n"
        "　ファイル › 印刷用に保存... で印刷用の大きな画像を，印刷... (Ctrl+P) でプリンタに，\n"
        "　PDFファイルに保存... で A4 の PDF に，地図を実際の印刷の大きさで出力します．\n"
        "\n"
        "■ キーボード\n"
        "　Ctrl+Q 終了，F1 使い方，Ctrl++ / Ctrl+- 拡大・縮小，矢印キー 地図の移動（地図をクリックしてから），\n"
        "　Esc 使っている道具（ペイント・範囲指定・面積など）を終える，Alt+F などでメニューを開きます．\n"
        "\n"
        "■ 終了\n"
        "　「終　了」でもウインドウの閉じるボタンでも同じ手順で終わります．保存されていない作業（ペイント・ラベル・\n"
        "　凡例・地図記号・地図線）があるときは，保存（地図を画像に保存）・破棄・キャンセルを選べます．\n"
        "\n"
        "　くわしい使い方はヘルプ › readme.htmを開く で読めます．\n");
}

QIcon programIcon()
{
    QIcon icon;
    // Two PNG sizes from the Qt resource file go into one icon; QIcon picks the size nearest to
    // the one being drawn.
    for (const char* size : {"48", "256"})
        icon.addFile(QStringLiteral(":/oboro/oboro-%1.png").arg(QLatin1String(size)));
    return icon;
}

} // namespace oboro
