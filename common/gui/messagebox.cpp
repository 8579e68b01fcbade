/*
 * Shows a core Message either as a modal QMessageBox over a parent or, while an interceptor is
 * installed, by passing it to that interceptor with no box opened. The interceptor is held in a
 * function-local static. showMessage returns the interceptor's answer, while showNotice ignores
 * it. runBox chooses the icon and buttons from the message's icon. askSaveDiscardCancel builds its
 * own three-button box and does not consult the interceptor.
 */
#include "common/gui/messagebox.h"

#include <QMessageBox>
#include <QPushButton>

namespace oboro {

namespace {
// A function-local static gives one shared interceptor, created on first use; an empty function
// means boxes are shown.
std::function<bool(const Message&)>& interceptor()
{
    static std::function<bool(const Message&)> f;
    return f;
}
} // namespace

void setMessageInterceptor(std::function<bool(const Message&)> f) { interceptor() = std::move(f); }

namespace {

// With asking false, a question still gets OK alone; this is how showNotice shows it. Returns what
// exec gives, the standard button that closed the box.
int runBox(QWidget* parent, const Message& m, bool asking)
{
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromStdString(m.title));
    box.setText(QString::fromStdString(m.text));
    switch (m.icon) {
    case MessageIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(asking ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    return box.exec();
}

} // namespace

bool showMessage(QWidget* parent, const Message& m)
{
    if (interceptor())
        return interceptor()(m);
    // Only a question gets Cancel here; any other icon has OK alone, so pressing OK yields true.
    return runBox(parent, m, true) == QMessageBox::Ok;
}

void showNotice(QWidget* parent, const Message& m)
{
    if (interceptor())
        interceptor()(m);
    else
        runBox(parent, m, false);
}

bool MessageBoxSink::ask(const Message& m)
{
    // The copy turns any message into a question, so the box gains Cancel; the caller's message
    // stays unchanged.
    Message q = m;
    q.icon = MessageIcon::Question;
    return showMessage(parent_, q);
}

UnsavedAnswer askSaveDiscardCancel(QWidget* parent, const Message& question)
{
    QMessageBox box(QMessageBox::Question, QString::fromStdString(question.title), QString::fromStdString(question.text),
                    QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("破棄"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    // Esc and the close box count as the cancel button, so anything other than save or discard
    // falls through to Cancel.
    if (box.clickedButton() == save)
        return UnsavedAnswer::Save;
    if (box.clickedButton() == discard)
        return UnsavedAnswer::Discard;
    return UnsavedAnswer::Cancel;
}

} // namespace oboro
