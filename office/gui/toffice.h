#pragma once
// The office window (市役所・町村役場/都道府県庁): the office record looked up from the
// readings list, with its home page and mail address as links, and 修正, 追加, 削除 that
// open the editor (TOfficeCor) or take the record out of its list. The record is the
// office controller's; the window shows it.
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QUrl;

namespace oboro {

class MessageBoxSink;
class OfficeController;
struct OfficeRecord;

// The editor (市町村情報の修正・追加), modal: the nine fields of a record.
class TOfficeCor : public QDialog {
    Q_OBJECT
public:
    TOfficeCor(OfficeController& office, QWidget* parent = nullptr);
    // Fills the fields: the record to change (name not editable), or the defaults of a
    // new record of the name.
    void startChange(const OfficeRecord& record, const std::string& listPath);
    void startAdd(const std::string& name, const std::string& listPath);
    OfficeRecord edited() const;

private:
    void submit();

    OfficeController& office_;
    bool adding_ = false;
    QLineEdit* Edit[9];   // Edit1 … Edit9
    QLabel* Label4;       // the list's path
    QPushButton *Button2, *Button1; // 修正・追加, キャンセル
};

class TOffice : public QDialog {
    Q_OBJECT
public:
    TOffice(OfficeController& office, MessageBoxSink& dialogs, QWidget* parent = nullptr);

    // Opens a web page or a mailto address; replaced by tests. False when it could not.
    std::function<bool(const QUrl&)> openUrl;
    // Runs the editor modally; replaced by tests.
    std::function<void(TOfficeCor&)> runEditor;
    TOfficeCor* editor() const { return editor_; }

private:
    void refresh();

    OfficeController& office_;
    MessageBoxSink& dialogs_;
    TOfficeCor* editor_;
    QLabel *Label1, *Label13;
    QLabel* field_[9]; // Label3 … Label8, Label9, Label10, Label19
    QPushButton *Button2, *Button3, *Button4, *Button1;
};

} // namespace oboro
