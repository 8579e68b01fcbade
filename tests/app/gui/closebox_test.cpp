// The window's close box on the bundled map of Kanagawa: it runs the exit sequence of
// 終　了 (the question, the search history, the configuration, the log) and asks before
// unsaved work is lost.
#include "app/exitsequence.h"
#include "common/log.h"
#include "common/textfile.h"
#include "paint/gui/tmappaint.h"
#include "support/mainwindowflow.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace oboro {
namespace {

class CloseBox : public test::MainWindowFlow {
protected:
    void SetUp() override
    {
        openKanagawa();
        if (HasFatalFailure())
            return;
        QFile::remove(file("mapdata/config.ini"));
        QFile::remove(file("mapdata/townlist.lst"));
        w->askUnsavedWork = [this](const Message& m) {
            workQuestions.push_back(m);
            return answer;
        };
        w->show();
    }
    QString file(const char* relative) const { return folder.path() + QLatin1Char('/') + QLatin1String(relative); }
    QPoint pixelOf(const std::string& name) const
    {
        for (const NameEntry& e : w->session.store().commonNames.entries)
            if (e.name == name)
                return MapToPixel(w->session.view(), e.x, e.y);
        ADD_FAILURE() << name;
        return {};
    }
    // Paints 鎌倉市 with slot 6 and ends painting.
    void paintKamakura()
    {
        test::child<QPushButton>(w, "BtnPaint")->click();
        w->session.paint().selectSlot(6);
        const QPoint at = pixelOf("鎌倉市");
        w->mapPress(at.x(), at.y(), Qt::LeftButton);
        w->mapRelease(at.x(), at.y());
        test::child<QPushButton>(w->paintWindow(), "BtnEnd")->click();
        ASSERT_EQ(w->session.paint().records().count(), 1);
    }
    bool exitAsked() const
    {
        for (const Message& m : dialogs->asked)
            if (m == exitQuestion())
                return true;
        return false;
    }

    std::vector<Message> workQuestions;
    UnsavedAnswer answer = UnsavedAnswer::Cancel;
};

TEST_F(CloseBox, RunsTheExitSequenceAndCancelKeepsTheProgramRunning)
{
    // A searched name goes into the history that the exit writes.
    auto* box = test::child<QComboBox>(w, "ComboBox1");
    box->setEditText(QStringLiteral("鎌倉市"));
    test::child<QPushButton>(w, "Button9")->click();

    dialogs->answer = false;
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(exitAsked());
    EXPECT_TRUE(DiagnosticLog::instance().isOpen());
    EXPECT_FALSE(QFileInfo::exists(file("mapdata/config.ini")));

    dialogs->answer = true;
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(DiagnosticLog::instance().isOpen());
    EXPECT_TRUE(workQuestions.empty()); // a search is no work to lose
    const TextFile config = readSjisFile(file("mapdata/config.ini").toStdString());
    ASSERT_EQ(config.lines.size(), 24u);
    EXPECT_EQ(config.lines[0], "-1,終了時の設定保存");
    const TextFile history = readSjisFile(file("mapdata/townlist.lst").toStdString());
    ASSERT_FALSE(history.lines.empty());
    EXPECT_EQ(history.lines[0], "鎌倉市");
}

TEST_F(CloseBox, UnsavedWorkIsNeverLostWithoutAsking)
{
    paintKamakura();
    ASSERT_TRUE(w->session.hasUnsavedWork());

    answer = UnsavedAnswer::Cancel;
    EXPECT_FALSE(w->close());
    ASSERT_EQ(workQuestions.size(), 1u);
    EXPECT_EQ(workQuestions[0], unsavedWorkQuestion({"ペイント"}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(exitAsked());
    EXPECT_FALSE(QFileInfo::exists(file("mapdata/config.ini")));
    EXPECT_EQ(w->session.paint().records().count(), 1);

    // 破棄 stands for the exit question: the program ends at once.
    answer = UnsavedAnswer::Discard;
    EXPECT_TRUE(w->close());
    EXPECT_EQ(workQuestions.size(), 2u);
    EXPECT_FALSE(exitAsked());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(QFileInfo::exists(file("mapdata/config.ini")));
}

TEST_F(CloseBox, SaveWritesTheWorkFileBeforeTheEnd)
{
    paintKamakura();
    answer = UnsavedAnswer::Save;
    const QString saved = file("kept.obr");

    // The save dialog is answered with a name; cancelling it keeps the program running.
    for (const bool accept : {false, true}) {
        w->chooseWorkFileToSave = [&](const QString&) -> std::optional<QString> {
            if (!accept)
                return std::nullopt;
            return saved;
        };
        EXPECT_EQ(w->close(), accept);
        EXPECT_EQ(w->isVisible(), !accept);
        EXPECT_EQ(QFileInfo::exists(saved), accept);
    }
    EXPECT_FALSE(exitAsked());

    // The file holds the paint: a fresh window reading it shows 鎌倉市 painted.
    TOpen again(nullptr, dialogs);
    ASSERT_TRUE(again.openWorkFile(saved));
    EXPECT_EQ(again.session.paint().records().count(), 1);
}

TEST_F(CloseBox, WorkSavedInAWorkFileAsksNothingMore)
{
    paintKamakura();
    w->chooseWorkFileToSave = [this](const QString&) -> std::optional<QString> { return file("saved.obr"); };
    ASSERT_TRUE(w->saveWorkFile());
    EXPECT_FALSE(w->session.hasUnsavedWork());
    EXPECT_EQ(w->session.workKinds(), std::vector<std::string>{"ペイント"});
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(workQuestions.empty());
    EXPECT_TRUE(exitAsked());
}

} // namespace
} // namespace oboro
