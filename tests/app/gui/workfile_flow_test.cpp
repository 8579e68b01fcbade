// Work files through the real main window offscreen: a map with paint, labels, a legend,
// stamps, a map line and circles, zoomed and moved, saved with ﾌｧｲﾙ保存, read into a fresh
// window with ﾌｧｲﾙ読込 and saved again; and the headless command drawing the same file.
#include "app/gui/topen.h"
#include "app/rendercommand.h"
#include "common/textfile.h"
#include "lines/linefile.h"
#include "support/mainwindowflow.h"
#include "support/testsupport.h"
#include "support/widgets.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace oboro {
namespace {

class WorkFileFlow : public test::MainWindowFlow {
protected:
    void SetUp() override
    {
        openMainWindow({"mapdata", "mark"}); // the stamps' pictures too
        // An ASSERT that fails inside openMainWindow only returns from that helper, so SetUp has
        // to check for the fatal failure itself; without this, selectKanagawa would run on a
        // window that never opened.
        if (HasFatalFailure())
            return;
        selectKanagawa();
        if (HasFatalFailure())
            return;
        // The save dialog is replaced by this chooser, which records the name the save offers and
        // returns whatever `chosen` holds when the button is clicked, since the lambda reads the
        // fixture through `this` rather than keeping a copy.
        w->chooseWorkFileToSave = [this](const QString& proposed) -> std::optional<QString> {
            proposedName = proposed;
            return chosen;
        };
    }
    // Builds a path in the fixture's temporary folder: file("map.obr") gives folder.path() +
    // "/map.obr".
    QString file(const char* name) const { return folder.path() + QLatin1Char('/') + QLatin1String(name); }

    // A point of the map shown (the centre of its data) and a label line's start near it.
    QPoint mid() const
    {
        // Takes the middle of the data extent in map coordinates, not pixels, because labels,
        // stamps, lines and circles below are all given in map coordinates.
        const Extent& e = w->session.store().dataExtent;
        return QPoint((e.minX + e.maxX) / 2, (e.minY + e.maxY) / 2);
    }
    std::string at(int dx, int dy) const
    {
        // Gives only the first three comma fields of a label line; callers append the rest. With a
        // middle of (5000, 7000), at(3000, -2000) gives "○,8000,5000,".
        return "○," + std::to_string(mid().x() + dx) + "," + std::to_string(mid().y() + dy) + ",";
    }

    // What a user makes of the map: every part of the state a work file keeps.
    void editTheMap()
    {
        // The 1800 size is chosen before `plain` is taken and before any edit, so every picture
        // compared later has that side, and the fresh window must bring back 1800 from the file.
        test::child<QRadioButton>(w, "RBSize1800")->click();
        ASSERT_EQ(w->session.view().imageSide, 1800);
        plain = w->session.picture().image();
        test::child<QPushButton>(w, "BtnPaint")->click();
        w->session.paint().selectSlot(5);
        // Each of the two named places gets one press and release at its name's pixel, so exactly
        // two paint records are expected once endPaint has closed the painting.
        for (const NameEntry& e : w->session.store().commonNames.entries)
            if (e.name == "鎌倉市" || e.name == "厚木市") {
                const QPoint p = MapToPixel(w->session.view(), e.x, e.y);
                w->mapPress(p.x(), p.y(), Qt::LeftButton);
                w->mapRelease(p.x(), p.y());
            }
        w->endPaint();
        ASSERT_EQ(w->session.paint().records().count(), 2);
        // Three label lines are written and row 2 ("隠す") is toggled; the window that reads the
        // work file expects two rows in its label table.
        const std::string labels = test::writeSjisFile(folder.path(), "a.lbl",
                                                       at(0, 0) + "横浜 港,12,255\n" + at(3000, -2000) + "川崎,10,0\n" +
                                                           at(-3000, 2000) + "隠す,10,0\n");
        ASSERT_TRUE(w->session.labels().readFiles({labels}, false));
        w->session.labels().toggleShown(2);
        // マーク ticked, as the labels of a work file come back.
        LabelLook look = w->session.labels().controls().look;
        look.marks = true;
        w->session.labels().setLook(look);
        LegendSettings legend = w->session.legend().settings();
        legend.rowCount = 2;
        legend.title = "凡例";
        w->session.legend().set(legend);
        // The stamps are restored directly instead of being placed with the mouse, 1500 map units
        // off the middle so they land on the shown map.
        w->session.symbols().restore({StampRecord{101, mid().x() + 1500, mid().y() + 1500, 255, 16, true},
                                      StampRecord{505, mid().x() - 1500, mid().y(), 0xFF0000, 16, false}});
        // The line is written to route.adl and then loaded as a displayed file, so the work file
        // has a line file on disk to refer to; the fresh window expects one displayed file.
        LineData line;
        line.points = {mid() + QPoint(-8000, -6000), mid() + QPoint(8000, 6000)};
        CollectingSink sink;
        ASSERT_TRUE(writeLineFile(file("route.adl").toStdString(), line, sink));
        ASSERT_TRUE(w->session.lines().loadDisplayed({file("route.adl").toStdString()}, false));
        DistanceCircle c;
        c.x = mid().x();
        c.y = mid().y();
        c.concentric = true;
        w->session.circles().load({c});
        // The scale bar, zoom and two moves come last, so the view saved differs from the one the
        // map opened with; the fresh window's picture matches only if these come back too.
        w->session.setSwitch(Switch::ScaleBar, true);
        w->session.setMagnification(2);
        w->session.move(MoveDirection::Left);
        w->session.move(MoveDirection::Up);
    }

    // The path the save chooser returns; each test sets it before clicking Button1.
    QString chosen;
    QString proposedName;
    QImage plain; // the map before it was edited
};

TEST_F(WorkFileFlow, SavedReadIntoAFreshWindowAndSavedAgainGivesTheSameFileAndPicture)
{
    // Before a map is drawn only ﾌｧｲﾙ読込 can be used.
    {
        // A window with no map: Button10 (read) must be enabled and Button1 (save) disabled. The
        // braces destroy it before the map is edited.
        TOpen fresh(nullptr, dialogs);
        EXPECT_TRUE(test::child<QPushButton>(&fresh, "Button10")->isEnabled());
        EXPECT_FALSE(test::child<QPushButton>(&fresh, "Button1")->isEnabled());
    }
    editTheMap();
    // editTheMap's ASSERTs only leave that helper, so the test stops here on a fatal failure.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(w->session.workSaved());
    chosen = file("map.obr");
    test::child<QPushButton>(w, "Button1")->click();
    // If the file is missing, the text of the last dialog shown is printed to say why.
    ASSERT_TRUE(QFile::exists(chosen)) << (dialogs->shown.empty() ? "" : dialogs->shown.back().text);
    EXPECT_TRUE(w->session.workSaved());
    EXPECT_EQ(test::child<QLabel>(w, "Label19")->text(), QStringLiteral("map.obr"));

    // The second window shares `dialogs` with the first, so the message count taken below covers
    // both windows.
    TOpen fresh(nullptr, dialogs);
    fresh.chooseWorkFileToOpen = [&]() -> std::optional<QString> { return chosen; };
    fresh.chooseWorkFileToSave = [&](const QString& proposed) -> std::optional<QString> {
        proposedName = proposed;
        return file("again.obr");
    };
    // The file just saved heads the recent work files of the ファイル menu.
    QAction* recent = fresh.findChild<QAction*>(QStringLiteral("MRecent1"));
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->text().contains(chosen));
    // The read must add no dialog; on failure the text of the last one is printed.
    const size_t messages = dialogs->shown.size();
    test::child<QPushButton>(&fresh, "Button10")->click();
    ASSERT_EQ(dialogs->shown.size(), messages) << dialogs->shown.back().text;
    EXPECT_EQ(test::child<QLabel>(&fresh, "Label19")->text(), QStringLiteral("map.obr"));
    EXPECT_TRUE(test::child<QPushButton>(&fresh, "Button1")->isEnabled());
    EXPECT_EQ(fresh.session.view().imageSide, 1800);
    EXPECT_EQ(fresh.session.picture().image(), w->session.picture().image());
    EXPECT_NE(fresh.session.picture().image(), plain);
    EXPECT_EQ(fresh.session.labels().table().count(), 2);
    EXPECT_EQ(fresh.session.paint().records().count(), 2);
    EXPECT_EQ(fresh.session.lines().displayed().files.size(), 1u);
    // Besides the shown image, a fresh drawing at 1800 is compared, so the state read, not just a
    // cached picture, must match.
    EXPECT_EQ(fresh.session.drawPicture(1800), w->session.drawPicture(1800));

    // Saving what was read: the save must offer the file just read, and the bytes written to
    // again.obr must equal those of map.obr.
    test::child<QPushButton>(&fresh, "Button1")->click();
    EXPECT_EQ(proposedName, chosen); // the save proposes the file read
    EXPECT_EQ(test::readFileBytes(file("again.obr").toStdString()), test::readFileBytes(chosen.toStdString()));

    // The headless command draws the same picture from the file.
    CollectingSink sink;
    // The headless command reads the same work file with the same data folder and writes a PNG; on
    // failure its first message is printed.
    const int status = runRenderCommand({QStringLiteral("--work"), chosen, QStringLiteral("--folder"), folder.path(),
                                         QStringLiteral("--out"), file("work.png")},
                                        sink);
    ASSERT_EQ(status, kRenderOk) << (sink.messages.empty() ? "" : sink.messages[0].text);
    const QImage drawn(file("work.png"));
    // Both images are converted to one format so that only their pixels are compared, whatever
    // format the PNG loads in.
    EXPECT_EQ(drawn.convertToFormat(QImage::Format_RGB32),
              fresh.session.drawPicture(1800).convertToFormat(QImage::Format_RGB32));
}

TEST_F(WorkFileFlow, ARefusedFileLeavesTheWindowAsItWas)
{
    editTheMap();
    ASSERT_FALSE(HasFatalFailure());
    chosen = file("map.obr");
    test::child<QPushButton>(w, "Button1")->click();
    std::string bytes = test::readFileBytes(chosen.toStdString());
    // The first ",SSIZE" becomes ",SIZE" (6 characters replaced). If it were not found, find would
    // return npos and replace would throw std::out_of_range, failing the test.
    bytes.replace(bytes.find(",SSIZE"), 6, ",SIZE");
    test::writeFile(folder.path(), "bad.obr", bytes);
    w->chooseWorkFileToOpen = [&]() -> std::optional<QString> { return file("bad.obr"); };
    // The work-file lines and the picture are taken before the read so the failed read can be
    // shown to change neither.
    const std::vector<std::string> before = workFileLines(w->session.workFile());
    const QImage picture = w->session.picture().image();
    // Cleared so that exactly one message, the read error, is counted.
    dialogs->shown.clear();
    test::child<QPushButton>(w, "Button10")->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_NE(dialogs->shown[0].text.find("bad.obr の 5 行目"), std::string::npos) << dialogs->shown[0].text;
    EXPECT_EQ(dialogs->shown[0].title, kWorkFileReadErrorTitle);
    EXPECT_EQ(workFileLines(w->session.workFile()), before);
    EXPECT_EQ(w->session.picture().image(), picture);
    // The file name shown stays the one last saved, not bad.obr.
    EXPECT_EQ(test::child<QLabel>(w, "Label19")->text(), QStringLiteral("map.obr"));
}

} // namespace
} // namespace oboro
