/*
 * Builds two Qt dialogs over the office controller: a window that shows the controller's current
 * panel and a modal editor that sends one record back. The window never holds data of its own.
 * Each time the controller emits changed, refresh reads panel() again and rewrites the nine value
 * labels and the button states. The buttons first ask the controller's mayEdit, then fill the one
 * reused editor with startChange or startAdd before running it. The editor's submit calls the
 * controller's change or add. On success the controller looks the name up again and emits changed,
 * so the window updates without help. openUrl and runEditor are plain function members, so the
 * browser launch and the modal run can be replaced.
 */
#include "office/gui/toffice.h"

#include "common/gui/controls.h"
#include "common/gui/messagebox.h"
#include "office/officecontroller.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace oboro {

namespace {

// These three arrays are parallel and follow the record's field order (0 code … 8 施行日); edited()
// and refresh rely on index i meaning field i, and indexes 6 and 7 are the home page and mail
// links.
const char* const kHeadings[9] = {"団体コード", "団体名", "ふりがな", "郵便番号", "所在地",
                                  "電話番号", "ホームページURL", "メールアドレス", "施行日"};
const char* const kFieldLabels[9] = {"Label3", "Label4", "Label5", "Label6", "Label7",
                                     "Label8", "Label9", "Label10", "Label19"};
const char* const kEdits[9] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9"};

// What a field shows: its text, or 未登録 in grey when the list does not hold it.
void showField(QLabel* l, const QString& text, bool link = false)
{
    // An empty value shows grey 未登録 with the arrow cursor, so an empty home page or mail never
    // looks clickable.
    if (text.isEmpty()) {
        l->setText(QStringLiteral("未登録"));
        l->setStyleSheet(QStringLiteral("color: gray"));
        l->setCursor(Qt::ArrowCursor);
        return;
    }
    l->setText(text);
    // Non-link fields get an empty style sheet so that a grey 未登録 from an earlier record does not
    // linger.
    l->setStyleSheet(link ? QStringLiteral("color: blue; text-decoration: underline") : QString());
    l->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// A label that reports a click.
class LinkLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Left empty, a release does nothing; only fields 6 and 7 get a callback.
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The base handler runs first to keep normal release handling, then the callback fires on
        // every release over the label, including one that ends a text selection.
        QLabel::mouseReleaseEvent(e);
        if (clicked)
            clicked();
    }
};

} // namespace

// The edits are built in field order, Label4 shows the target list's path, 修正・追加 runs submit and
// キャンセル rejects.
TOfficeCor::TOfficeCor(OfficeController& office, QWidget* parent) : QDialog(parent), office_(office)
{
    setObjectName(QStringLiteral("TOfficeCor"));
    setWindowTitle(QStringLiteral("市町村情報の修正・追加"));
    setModal(true);
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 9; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(kHeadings[i]), this), i, 0);
        Edit[i] = named(new QLineEdit(this), kEdits[i]);
        Edit[i]->setMinimumWidth(280);
        grid->addWidget(Edit[i], i, 1);
    }
    top->addLayout(grid);
    Label4 = named(new QLabel(this), "Label4");
    Label4->setStyleSheet(QStringLiteral("color: gray"));
    top->addWidget(Label4);
    top->addWidget(new QLabel(QStringLiteral("半角スペースは使用しないでください"), this));
    auto* buttons = new QHBoxLayout;
    Button2 = button(this, "Button2", QStringLiteral("修正・追加"));
    Button1 = button(this, "Button1", QStringLiteral("キャンセル"));
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    top->addLayout(buttons);
    connect(Button2, &QPushButton::clicked, this, &TOfficeCor::submit);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

// The code is shown padded by officeCodeText, for example "1234" as "001234", so a submit writes
// the padded form back.
void TOfficeCor::startChange(const OfficeRecord& record, const std::string& listPath)
{
    adding_ = false;
    for (int i = 0; i < 9; ++i)
        Edit[i]->setText(QString::fromStdString(i == 0 ? officeCodeText(record.fields[0]) : record.fields[static_cast<size_t>(i)]));
    // The name stays locked because the controller's change replaces the name with the shown
    // record's name in any case.
    Edit[1]->setEnabled(false);
    Label4->setText(QString::fromStdString(listPath));
}

void TOfficeCor::startAdd(const std::string& name, const std::string& listPath)
{
    adding_ = true;
    const QString defaults[9] = {QStringLiteral("000000"), QString::fromStdString(name), {}, QStringLiteral("000-0000"), {},
                                 QStringLiteral("000-000-0000"), QStringLiteral("http://www."), {}, {}};
    for (int i = 0; i < 9; ++i)
        Edit[i]->setText(defaults[i]);
    // The name must be unlocked again because an earlier startChange locked it.
    Edit[1]->setEnabled(true);
    Label4->setText(QString::fromStdString(listPath));
}

OfficeRecord TOfficeCor::edited() const
{
    OfficeRecord r;
    for (int i = 0; i < 9; ++i)
        r.fields[static_cast<size_t>(i)] = Edit[i]->text().toStdString();
    return r;
}

// On failure the controller has already shown its message and the dialog stays open for
// correction; it only accepts after the list was written.
void TOfficeCor::submit()
{
    if (adding_ ? office_.add(edited()) : office_.change(edited()))
        accept();
}

TOffice::TOffice(OfficeController& office, MessageBoxSink& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), office_(office), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("TOffice"));
    setWindowTitle(QStringLiteral("市役所・町村役場/都道府県庁"));
    openUrl = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
    runEditor = [](TOfficeCor& e) { e.exec(); };
    // One editor is made here, owned by this window, and refilled for each change or add.
    editor_ = new TOfficeCor(office, this);

    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    Label1 = named(new QLabel(this), "Label1");
    QFont big = Label1->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    Label1->setFont(big);
    Label13 = named(new QLabel(this), "Label13");
    head->addWidget(Label1);
    head->addStretch();
    head->addWidget(Label13);
    top->addLayout(head);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 9; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(kHeadings[i]), this), i, 0);
        auto* l = named(new LinkLabel(this), kFieldLabels[i]);
        // The values can be selected with the mouse so they can be copied.
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setMinimumWidth(300);
        field_[i] = l;
        grid->addWidget(l, i, 1);
    }
    top->addLayout(grid);
    // The link reads the controller's panel at click time, not the label text, and does nothing
    // unless a record is found with a non-empty home page.
    static_cast<LinkLabel*>(field_[6])->clicked = [this] {
        const std::string& page = office_.panel().record[OfficeField::HomePage];
        if (!office_.panel().found || page.empty())
            return;
        if (!openUrl(QUrl(QString::fromStdString(page))))
            dialogs_.show("インターネットエクスプローラの起動に失敗しました　　　　", "ホームページ呼び出しエラー",
                          MessageIcon::Exclamation);
    };
    // The result of a mail link is ignored, so a failed mailto shows no message.
    static_cast<LinkLabel*>(field_[7])->clicked = [this] {
        const std::string& mail = office_.panel().record[OfficeField::Mail];
        if (office_.panel().found && !mail.empty())
            openUrl(QUrl(QStringLiteral("mailto:") + QString::fromStdString(mail)));
    };
    auto* buttons = new QHBoxLayout;
    Button2 = button(this, "Button2", QStringLiteral("修正"));
    Button3 = button(this, "Button3", QStringLiteral("追加"));
    Button4 = button(this, "Button4", QStringLiteral("削除"));
    Button1 = button(this, "Button1", QStringLiteral("閉じる"));
    for (QPushButton* b : {Button2, Button3, Button4})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Button1);
    top->addLayout(buttons);

    // When mayEdit refuses, the controller has already shown the reason, so the handler just
    // returns.
    connect(Button2, &QPushButton::clicked, this, [this] {
        if (!office_.mayEdit("修正"))
            return;
        editor_->startChange(office_.panel().record, office_.panel().listPath);
        runEditor(*editor_);
    });
    connect(Button3, &QPushButton::clicked, this, [this] {
        if (!office_.mayEdit("追加"))
            return;
        // A new record starts with the name that was looked up, not the name of any shown record.
        editor_->startAdd(office_.panel().lookedUp, office_.panel().listPath);
        runEditor(*editor_);
    });
    connect(Button4, &QPushButton::clicked, this, [this] {
        // The window closes only after the deletion was written; the controller has then already
        // cleared found and emitted changed.
        if (office_.remove([this](const Message& m) { return dialogs_.ask(m); }))
            close();
    });
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);
    // The refresh call right after the connect fills the window from whatever panel the controller
    // already holds.
    connect(&office_, &OfficeController::changed, this, &TOffice::refresh);
    refresh();
}

void TOffice::refresh()
{
    const OfficePanel& p = office_.panel();
    Label1->setText(QString::fromStdString(p.lookedUp));
    Label13->setText(QString::fromStdString(p.areaName));
    if (p.found) {
        for (int i = 0; i < 9; ++i) {
            const std::string& v = p.record.fields[static_cast<size_t>(i)];
            showField(field_[i], QString::fromStdString(i == 0 ? officeCodeText(v) : v), i == 6 || i == 7);
        }
    } else {
        // When nothing is found, every label is cleared. Only after a lookup that set notFound
        // does the name row show the looked-up name and the ふりがな row show 見つかりませんでした; a panel that
        // was never filled stays blank.
        for (QLabel* l : field_) {
            l->clear();
            l->setStyleSheet(QString());
        }
        if (p.notFound) {
            field_[1]->setText(QString::fromStdString(p.lookedUp));
            field_[2]->setText(QString::fromUtf8(kOfficeNotFound));
        }
    }
    // The button states come only from the panel's flags, which the controller sets for each
    // lookup.
    Button2->setEnabled(p.canChange);
    Button3->setEnabled(p.canAdd);
    Button4->setEnabled(p.canDelete);
}

} // namespace oboro
