#pragma once
// Message boxes for the windows: the modal box of a core Message (exclamation icon and
// OK for errors, question icon with OK and Cancel for confirmations, no icon for notices).
// Tests install an interceptor so no modal box blocks them.
#include "common/messages.h"

#include <functional>

class QWidget;

namespace oboro {

// Shows the message; for a question returns true when OK was chosen.
bool showMessage(QWidget* parent, const Message& m);
// Shows the message with OK alone, whatever its icon: a notice asks nothing.
void showNotice(QWidget* parent, const Message& m);
inline bool showMessage(QWidget* parent, std::string text, std::string title, MessageIcon icon = MessageIcon::None)
{
    return showMessage(parent, Message{std::move(text), std::move(title), icon});
}

// The answer to a question about work that would be lost: 保存, 破棄 or キャンセル.
enum class UnsavedAnswer { Save, Discard, Cancel };
// Asks the question with 保存 (the default), 破棄 and キャンセル (also Esc and the close box).
UnsavedAnswer askSaveDiscardCancel(QWidget* parent, const Message& question);

// While set, every message goes to the interceptor instead of a box; its return value
// answers questions.
void setMessageInterceptor(std::function<bool(const Message&)> interceptor);

// The one sink of the windows: each message as a box over the parent, and questions
// with OK and Cancel.
class MessageBoxSink : public MessageSink {
public:
    using MessageSink::show;
    explicit MessageBoxSink(QWidget* parent = nullptr) : parent_(parent) {}
    void show(const Message& m) override { showNotice(parent_, m); }
    // A confirmation with OK and Cancel; true for OK.
    virtual bool ask(const Message& m);

private:
    QWidget* parent_;
};

} // namespace oboro
