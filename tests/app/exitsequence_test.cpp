/*
 * Drives ExitProgram through an ExitHooks whose callbacks record a text step for each question
 * asked and each action taken, so each test compares the recorded order with what the exit must
 * do. ExitFixture fills a temporary program folder with every file that exitTemporaryFiles names.
 * It answers each question OK unless its title is in refuse, and it lets tests switch the
 * unsaved-line, clipboard and older-edition conditions. Some steps also note the folder's state at
 * that moment, which fixes the order of file deletion, configuration writing and window closing.
 */
#include "app/exitsequence.h"

#include "common/textfile.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace oboro;

namespace {

// A program folder with every temporary file present and hooks that record each step.
struct ExitFixture {
    QTemporaryDir dir;
    std::vector<std::string> steps;
    std::vector<std::string> refuse; // titles of questions answered with Cancel
    bool unsavedLine = true;
    bool clipboard = true;
    bool olderEdition = true;
    // Collects the messages shown to the user; the tests expect it to stay empty unless the
    // configuration cannot be written.
    CollectingSink sink;

    ExitFixture()
    {
        // exists appends these paths directly to the folder path, so they begin with a separator.
        // They are turned to '/' and written without that first character, each holding "x".
        for (const std::string& rel : exitTemporaryFiles()) {
            std::string p = rel;
            std::replace(p.begin(), p.end(), '\\', '/');
            test::writeFile(dir.path(), p.substr(1), "x");
        }
    }

    // isFile is false for a folder, so a folder named config.ini counts as not written.
    bool exists(const std::string& rel) const { return QFileInfo(dir.path() + QString::fromStdString(rel)).isFile(); }
    int temporaryFilesLeft() const
    {
        int n = 0;
        for (std::string rel : exitTemporaryFiles()) {
            std::replace(rel.begin(), rel.end(), '\\', '/');
            n += exists(rel) ? 1 : 0;
        }
        return n;
    }

    ExitHooks hooks()
    {
        ExitHooks h;
        h.folder = dir.path();
        // Records the question's title and answers OK unless that title is listed in refuse.
        h.ask = [this](const Message& m) {
            steps.push_back("ask " + m.title);
            return std::find(refuse.begin(), refuse.end(), m.title) == refuse.end();
        };
        h.unsavedMapLine = [this] { return unsavedLine; };
        h.clipboardUsed = [this] { return clipboard; };
        h.clearClipboard = [this] { steps.push_back("clear clipboard"); };
        h.saveSearchHistory = [this](const std::string& path) {
            // Records the path relative to the folder and whether every temporary file was already
            // gone then, so the expected step shows that deletion comes before the history is
            // saved.
            steps.push_back("history " + path.substr(dir.path().size()) +
                            (temporaryFilesLeft() == 0 ? " (temporary files gone)" : ""));
        };
        h.configValues = [this] {
            steps.push_back("config values");
            ConfigValues v;
            // The written config.ini then begins with "0,終了時の設定保存", as the first test checks.
            v.SaveSettingsAtExit = false;
            return v;
        };
        h.closeMainWindow = [this] {
            // Notes whether config.ini already exists when the window closes, which shows that the
            // configuration is written first.
            steps.push_back(std::string("close window") + (exists("/mapdata/config.ini") ? " (config written)" : ""));
        };
        h.closeLog = [this] { steps.push_back("close log"); };
        // With this false the restore step is left out, as the second test expects.
        h.olderEditionInPlace = [this] { return olderEdition; };
        h.restoreNewestEdition = [this] { steps.push_back("restore edition"); };
        return h;
    }
};

} // namespace

TEST(ExitProgram, RunsEveryStepInOrder)
{
    ExitFixture f;
    EXPECT_EQ(ExitProgram(f.hooks(), f.sink), ExitOutcome::Ended);
    EXPECT_EQ(f.steps, (std::vector<std::string>{
                           "ask 線データ新規作成",
                           "ask 白地図 Oboro の終了",
                           "ask クリップボードのデータ削除",
                           "clear clipboard",
                           "history /mapdata/townlist.lst (temporary files gone)",
                           "config values",
                           "close window (config written)",
                           "close log",
                           "restore edition",
                       }));
    EXPECT_TRUE(f.sink.messages.empty());
    const TextFile config = readSjisFile((f.dir.path() + "/mapdata/config.ini").toStdString());
    // 24 lines are written even though the values hook sets only SaveSettingsAtExit.
    ASSERT_EQ(config.lines.size(), 24u);
    EXPECT_EQ(config.lines[0], "0,終了時の設定保存");
}

TEST(ExitProgram, QuestionsOnlyWhenNeededAndClipboardKeptOnCancel)
{
    ExitFixture f;
    // With no unsaved line and no older edition, their question and the restore step drop out.
    // Refusing the clipboard question only skips clearing the clipboard; the exit goes on.
    f.unsavedLine = false;
    f.olderEdition = false;
    f.refuse = {"クリップボードのデータ削除"};
    EXPECT_EQ(ExitProgram(f.hooks(), f.sink), ExitOutcome::Ended);
    EXPECT_EQ(f.steps, (std::vector<std::string>{
                           "ask 白地図 Oboro の終了",
                           "ask クリップボードのデータ削除",
                           "history /mapdata/townlist.lst (temporary files gone)",
                           "config values",
                           "close window (config written)",
                           "close log",
                       }));
}

TEST(ExitProgram, CancelChangesNothing)
{
    // Either refusal ends the sequence at that question, with no temporary file deleted and no
    // configuration written.
    for (const std::string refused : {"線データ新規作成", "白地図 Oboro の終了"}) {
        ExitFixture f;
        f.refuse = {refused};
        EXPECT_EQ(ExitProgram(f.hooks(), f.sink), ExitOutcome::Cancelled) << refused;
        EXPECT_EQ(f.steps.back(), "ask " + refused);
        EXPECT_EQ(f.temporaryFilesLeft(), static_cast<int>(exitTemporaryFiles().size()));
        EXPECT_FALSE(f.exists("/mapdata/config.ini"));
    }
}

TEST(ExitProgram, ConfigWriteFailureReachesTheUserAndTheEditionIsStillPutBack)
{
    ExitFixture f;
    // config.ini cannot be created: a folder of that name stands in its way.
    QDir(f.dir.path()).mkpath("mapdata/config.ini/x");
    // The failure reaches the sink as exactly one message, and the steps after it still run.
    EXPECT_EQ(ExitProgram(f.hooks(), f.sink), ExitOutcome::EndedWithConfigError);
    ASSERT_EQ(f.sink.messages.size(), 1u);
    EXPECT_EQ(f.sink.messages[0], configWriteErrorMessage());
    EXPECT_EQ(f.sink.messages[0].text, "構成ファイルを書き込めません　　　");
    ASSERT_GE(f.steps.size(), 3u);
    // No "(config written)" is noted, because exists sees a folder there; close log and restore
    // edition follow.
    EXPECT_EQ(f.steps[f.steps.size() - 3], "close window");
    EXPECT_EQ(f.steps.back(), "restore edition");
}

TEST(ExitProgram, UnsavedWorkIsSettledBeforeAnythingIsWritten)
{
    struct Case {
        WorkSettled settled;
        ExitOutcome outcome;
        bool exitAsked;
    };
    // Kept work ends without the exit question, Cancelled stops everything, and NoneUnsaved falls
    // through to the exit question. The configuration is written only when the exit ends.
    for (const Case c : {Case{WorkSettled::Kept, ExitOutcome::Ended, false},
                         Case{WorkSettled::Cancelled, ExitOutcome::Cancelled, false},
                         Case{WorkSettled::NoneUnsaved, ExitOutcome::Ended, true}}) {
        ExitFixture f;
        // Turning off the unsaved line keeps the line question away, so the settle step comes
        // first and alone before the exit question.
        f.unsavedLine = false;
        ExitHooks h = f.hooks();
        h.settleUnsavedWork = [&f, c] {
            f.steps.push_back("settle work");
            return c.settled;
        };
        EXPECT_EQ(ExitProgram(h, f.sink), c.outcome);
        ASSERT_GE(f.steps.size(), 1u);
        EXPECT_EQ(f.steps[0], "settle work");
        const bool exitAsked = std::find(f.steps.begin(), f.steps.end(), "ask 白地図 Oboro の終了") != f.steps.end();
        EXPECT_EQ(exitAsked, c.exitAsked) << static_cast<int>(c.settled);
        EXPECT_EQ(f.exists("/mapdata/config.ini"), c.outcome == ExitOutcome::Ended);
    }
}

TEST(ExitProgram, TheUnsavedWorkQuestionNamesTheKindsOfWork)
{
    const Message m = unsavedWorkQuestion({"ペイント", "ラベル"});
    EXPECT_EQ(m.title, "白地図 Oboro の終了");
    EXPECT_EQ(m.icon, MessageIcon::Question);
    // rfind starting at 0 can only match at position 0, so this checks that the text begins with
    // the kinds joined by ・ in parentheses.
    EXPECT_EQ(m.text.rfind("保存されていない作業があります（ペイント・ラベル）", 0), 0u) << m.text;
}
