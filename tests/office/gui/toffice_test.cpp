// The office window as a user reaches it: the readings list of 神奈川, a double-click on
// 鎌倉市, the record with its home page and 未登録 for what the list does not hold, 修正
// through the editor into the list file, and 情報チェック.
#include "office/gui/toffice.h"

#include "common/textfile.h"
#include "names/gui/tyomilist.h"
#include "office/officelist.h"
#include "settings/gui/tsettei.h"
#include "support/mainwindowflow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QTableWidget>

namespace oboro {
namespace {

class OfficeFlow : public test::MainWindowFlow {
protected:
    // Each test starts with 神奈川 opened and the readings list window shown, so every test body
    // works from that list.
    void SetUp() override
    {
        openKanagawa();
        // A failed ASSERT inside openKanagawa only leaves that helper, so SetUp must stop here
        // itself rather than reach into a session that never opened.
        if (HasFatalFailure())
            return;
        // The readings list is reached by emitting the settings window's signal, not by pressing a
        // control.
        emit w->settingsWindow()->townNameListRequested();
        ASSERT_TRUE(w->readingsListWindow()->isVisible());
    }
    // Returns the index of name in the session's reading list, or -1 when absent; the tests use
    // that index as the grid row, so the grid must list the names in the same order.
    int rowOf(const std::string& name) const
    {
        const auto& rows = w->session.readings().nameList();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
    // Reads the text shown by the label with this name in the office window.
    QString text(const char* label) const { return test::child<QLabel>(w->officeWindow(), label)->text(); }
    void openKamakura()
    {
        const int row = rowOf("鎌倉市");
        // A -1 from rowOf fails the test here, before a double-click on a row that does not exist.
        ASSERT_GE(row, 0);
        auto* grid = test::child<QTableWidget>(w->readingsListWindow(), "StringGrid1");
        // The signal carries the row and column the grid would report for a real double-click.
        emit grid->cellDoubleClicked(row, 3);
        ASSERT_TRUE(w->officeWindow()->isVisible());
    }
    // The Kanagawa office list inside the fixture's folder, read back byte for byte after edits.
    std::string listPath() const { return (folder.path() + "/mapdata/Office/13神奈川県役所.csv").toStdString(); }
};

TEST_F(OfficeFlow, ADoubleClickShowsTheOfficeWithWhatTheListDoesNotHoldUnregistered)
{
    openKamakura();
    EXPECT_EQ(w->officeWindow()->windowTitle(), QStringLiteral("市役所・町村役場/都道府県庁"));
    EXPECT_EQ(text("Label1"), QStringLiteral("鎌倉市"));
    EXPECT_EQ(text("Label13"), QStringLiteral("神奈川県"));
    EXPECT_EQ(text("Label3"), QStringLiteral("142042"));
    EXPECT_EQ(text("Label5"), QStringLiteral("かまくらし"));
    EXPECT_EQ(text("Label9"), QStringLiteral("https://www.city.kamakura.kanagawa.jp/"));
    // Fields left empty in the list line all show 未登録, and the streamed name tells which label
    // failed.
    for (const char* empty : {"Label6", "Label7", "Label8", "Label10", "Label19"})
        EXPECT_EQ(text(empty), QStringLiteral("未登録")) << empty;
    // The home page opens with the default handler; a failure is told.
    std::vector<QUrl> opened;
    // The recorder stands in for the default URL handler and returns false, so no browser starts
    // and the window takes its failure path.
    w->officeWindow()->openUrl = [&](const QUrl& u) {
        opened.push_back(u);
        return false;
    };
    // Only a release is sent, at (2, 2) inside the label, which is enough to make the label open
    // its link.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(test::child<QLabel>(w->officeWindow(), "Label9"), &release);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://www.city.kamakura.kanagawa.jp/")));
    // Because openUrl returned false, an error dialog with this title must have been shown.
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.back().title, "ホームページ呼び出しエラー");
}

TEST_F(OfficeFlow, AChangedRecordIsWrittenIntoTheListAndShown)
{
    openKamakura();
    // The snapshot is taken after the window is open, so only the edit can explain a difference.
    const std::string before = test::readFileBytes(listPath());
    // runEditor replaces the editor's own run; the lambda fills the postal code, address and
    // telephone and presses the editor's Button2 to accept them.
    w->officeWindow()->runEditor = [](TOfficeCor& editor) {
        EXPECT_FALSE(test::child<QLineEdit>(&editor, "Edit2")->isEnabled());
        test::child<QLineEdit>(&editor, "Edit4")->setText(QStringLiteral("248-8686"));
        test::child<QLineEdit>(&editor, "Edit5")->setText(QStringLiteral("鎌倉市御成町18-10"));
        test::child<QLineEdit>(&editor, "Edit6")->setText(QStringLiteral("0467-23-3000"));
        test::child<QPushButton>(&editor, "Button2")->click();
    };
    test::child<QPushButton>(w->officeWindow(), "Button2")->click();
    EXPECT_EQ(text("Label6"), QStringLiteral("248-8686"));
    EXPECT_EQ(text("Label7"), QStringLiteral("鎌倉市御成町18-10"));
    // Label10 stays 未登録 although a telephone number was entered, so it shows a different field.
    EXPECT_EQ(text("Label10"), QStringLiteral("未登録"));
    // Only the line of 鎌倉市 changed.
    const std::string after = test::readFileBytes(listPath());
    const std::string oldLine = *utf8ToSjis("142042,鎌倉市,かまくらし,,,,https://www.city.kamakura.kanagawa.jp/,,\n");
    const std::string newLine = *utf8ToSjis(
        "142042,鎌倉市,かまくらし,248-8686,鎌倉市御成町18-10,0467-23-3000,https://www.city.kamakura.kanagawa.jp/,,\n");
    const size_t at = before.find(oldLine);
    ASSERT_NE(at, std::string::npos);
    // Swapping exactly the old line for the new one proves that the line ends and bytes of every
    // other line are kept.
    EXPECT_EQ(after, before.substr(0, at) + newLine + before.substr(at + oldLine.size()));
}

TEST_F(OfficeFlow, TheEditorRefusesEmptyFieldsAndBlanksWithTheFileUntouched)
{
    openKamakura();
    const std::string before = test::readFileBytes(listPath());
    const struct {
        const char* address;
        const char* message;
    } cases[] = {
        {"", "所在地が設定されておりません"},
        {"鎌倉市 御成町", "所在地 にコンマ・スペースなどの使えない文字があります\n半角スペースとコンマは使用しないでください"},
    };
    for (const auto& c : cases) {
        // The lambda captures c by reference and is replaced on each pass, so each run sees the
        // current case.
        w->officeWindow()->runEditor = [&](TOfficeCor& editor) {
            test::child<QLineEdit>(&editor, "Edit4")->setText(QStringLiteral("248-8686"));
            test::child<QLineEdit>(&editor, "Edit5")->setText(QString::fromUtf8(c.address));
            test::child<QLineEdit>(&editor, "Edit6")->setText(QStringLiteral("0467-23-3000"));
            test::child<QPushButton>(&editor, "Button2")->click();
        };
        // Clearing first makes back() the dialog of this case, not one left over from the last.
        dialogs->shown.clear();
        test::child<QPushButton>(w->officeWindow(), "Button2")->click();
        ASSERT_FALSE(dialogs->shown.empty()) << c.message;
        EXPECT_EQ(dialogs->shown.back().text, c.message);
        EXPECT_EQ(dialogs->shown.back().title, "データ設定エラー");
        // After each refusal the list file still matches the snapshot.
        EXPECT_EQ(test::readFileBytes(listPath()), before);
    }
}

TEST_F(OfficeFlow, TheCheckAsksAboutWhatIsMissingAndThePrefecturalOfficeHasItsAddress)
{
    // When the first question is answered no, exactly one question is asked.
    dialogs->answer = false;
    test::child<QPushButton>(w->readingsListWindow(), "Button7")->click();
    ASSERT_EQ(dialogs->asked.size(), 1u);
    EXPECT_EQ(dialogs->asked[0].title, "市町村情報エラー");
    // Only the end of the message is matched, because the office named at its start is whichever
    // one lacks a postal code first.
    EXPECT_NE(dialogs->asked[0].text.find(" の 郵便番号 が記入されていません"), std::string::npos);

    emit w->readingsListWindow()->prefecturalOfficeRequested();
    EXPECT_EQ(text("Label1"), QStringLiteral("神奈川県"));
    EXPECT_EQ(text("Label7"), QStringLiteral("神奈川県横浜市中区日本大通１"));
    EXPECT_EQ(text("Label8"), QStringLiteral("045-210-1111"));
    // The prefectural office has an address and a telephone number but no postal code.
    EXPECT_EQ(text("Label6"), QStringLiteral("未登録"));
}

} // namespace
} // namespace oboro
