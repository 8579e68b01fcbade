// Oboro as a desktop program on the bundled map of Kanagawa: the window on a small
// screen, the keys, and the tab order of the control column.
#include "app/gui/shellwindows.h"
#include "app/gui/tkbtn.h"
#include "paint/gui/tmappaint.h"
#include "support/mainwindowflow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QUrl>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>

namespace oboro {
namespace {

class Desktop : public test::MainWindowFlow {
protected:
    void SetUp() override
    {
        openKanagawa();
        if (HasFatalFailure())
            return;
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget* to = nullptr)
    {
        QTest::keyClick(to ? to : w.get(), static_cast<Qt::Key>(key), modifiers);
    }
};

// Run with QT_SCALE_FACTOR 1 and 1.25 (a second CTest run): a laptop screen of
// 1366 × 768 pixels, in the device-independent pixels of the scale factor.
TEST_F(Desktop, TheWindowFitsA1366x768Screen)
{
    const qreal scale = w->devicePixelRatio();
    const QRect available(0, 0, qRound(1366 / scale), qRound(768 / scale));
    w->fitInto(available);
    QApplication::processEvents();
    const QRect outer = w->frameGeometry(); // the window with its frame (none offscreen)
    const QSize frame = outer.size() - w->size();
    EXPECT_TRUE(available.contains(outer)) << outer.x() << "," << outer.y() << " " << outer.width() << "x"
                                           << outer.height() << " in " << available.width() << "x"
                                           << available.height();
    const bool roomForAll = w->fullSize().height() + frame.height() <= available.height();
    EXPECT_EQ(w->minimumSize() == w->maximumSize(), roomForAll) << "scale " << scale;
    EXPECT_EQ(w->size().height() == w->fullSize().height(), roomForAll);
    // Every control can be reached: the image buttons at the bottom of the column scroll
    // into view.
    auto* scroll = test::child<QScrollArea>(w, "ClientScroll");
    auto* save = test::child<QPushButton>(w, "Button4");
    scroll->ensureWidgetVisible(save);
    QApplication::processEvents();
    EXPECT_FALSE(save->visibleRegion().isEmpty());
    EXPECT_EQ(scroll->verticalScrollBar()->maximum() > 0, !roomForAll);
    // Only the direction that lacks room scrolls: the width of 1366 pixels is enough.
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(w->client()->size(), QSize(861, 638));
}

TEST_F(Desktop, TheWindowAndTheProgramCarryTheIcon)
{
    const QList<QSize> sizes = w->windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(48, 48)));
    EXPECT_TRUE(sizes.contains(QSize(256, 256)));
    const QImage icon = programIcon().pixmap(48, 48).toImage();
    EXPECT_EQ(icon.size(), QSize(48, 48));
    EXPECT_EQ(icon.pixelColor(6, 24), QColor(0xFF, 0xFF, 0xE1)) << "the map sheet";
}

TEST_F(Desktop, StandardKeysTriggerTheirActions)
{
    // F1: the manual.
    press(Qt::Key_F1);
    EXPECT_TRUE(w->howToWindow()->isVisible());
    w->howToWindow()->hide();
    QApplication::setActiveWindow(w.get());

    // Ctrl+C: the picture on the clipboard.
    QApplication::clipboard()->clear();
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(w->clipboardUsed);
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(600, 600));

    // Ctrl+S: the 画像保存 dialog (answered with a name).
    const QString saved = folder.path() + "/key.png";
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(saved);
        static_cast<QDialog*>(dialog)->accept();
    });
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(QImage(saved).size(), QSize(600, 600));

    // Ctrl++ and Ctrl+-: the magnification one step up and back.
    const int mag = w->session.view().magCount;
    press(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_GT(w->session.view().magCount, mag);
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(w->session.view().magCount, mag);

    // Ctrl+Q: the exit question (answered with Cancel).
    dialogs->answer = false;
    press(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_FALSE(dialogs->asked.empty());
    EXPECT_EQ(dialogs->asked.back().text, "終了してよろしいですか？　　　");
    EXPECT_TRUE(w->isVisible());
}

TEST_F(Desktop, ArrowKeysMoveTheMapThatHasTheFocus)
{
    QWidget* map = test::child<QWidget>(w, "MapImage");
    QTest::mouseClick(map, Qt::RightButton, Qt::NoModifier, QPoint(300, 300)); // clicked: the focus
    EXPECT_TRUE(map->hasFocus());
    const QImage before = w->session.picture().image();
    const int x = w->session.view().horizontalMove, y = w->session.view().verticalMove;
    press(Qt::Key_Left, Qt::NoModifier, map);
    EXPECT_NE(w->session.view().horizontalMove, x);
    press(Qt::Key_Right, Qt::NoModifier, map);
    EXPECT_EQ(w->session.view().horizontalMove, x);
    press(Qt::Key_Up, Qt::NoModifier, map);
    EXPECT_NE(w->session.view().verticalMove, y);
    EXPECT_NE(w->session.picture().image(), before);
}

TEST_F(Desktop, EscapeEndsTheActiveTool)
{
    QTest::mouseClick(test::child<TTkBtn>(w, "TkBtn2"), Qt::LeftButton); // 範囲指定
    ASSERT_TRUE(w->session.toolArmed(MouseToolId::Range));
    press(Qt::Key_Escape);
    EXPECT_FALSE(w->session.toolArmed(MouseToolId::Range));

    test::child<QPushButton>(w, "BtnPaint")->click();
    ASSERT_TRUE(w->session.painting());
    QApplication::setActiveWindow(w.get());
    press(Qt::Key_Escape);
    EXPECT_FALSE(w->session.painting());
}

TEST_F(Desktop, MenusHaveAcceleratorsAndTabWalksTheColumnDownwards)
{
    std::set<QString> mnemonics;
    for (QAction* menu : w->menuBar()->actions()) {
        const QKeySequence m = QKeySequence::mnemonic(menu->text());
        EXPECT_FALSE(m.isEmpty()) << menu->text().toStdString();
        mnemonics.insert(m.toString());
    }
    EXPECT_EQ(mnemonics.size(), static_cast<size_t>(w->menuBar()->actions().size()));

    // Tab from 終　了 at the top walks down the column (never back up by more than a
    // row) and ends on the map.
    QWidget* column = w->controlColumn();
    QWidget* at = test::child<QPushButton>(w, "Button2");
    at->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(at->hasFocus());
    int steps = 0;
    while (steps < 100) {
        QTest::keyClick(at, Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        ASSERT_NE(next, nullptr);
        ++steps;
        if (!column->isAncestorOf(next)) {
            EXPECT_EQ(next->objectName(), QStringLiteral("MapImage"));
            break;
        }
        EXPECT_GE(next->mapTo(column, QPoint()).y() + 30, at->mapTo(column, QPoint()).y())
            << at->objectName().toStdString() << " → " << next->objectName().toStdString();
        at = next;
    }
    EXPECT_GT(steps, 10);
}

TEST_F(Desktop, HelpOpensTheJapaneseGuideInTheBrowser)
{
    std::vector<std::string> opened;
    w->openAddress = [&](const std::string& address) {
        opened.push_back(address);
        return true;
    };
    // Without the guide in reach: a message that names it.
    w->action("MReadme")->trigger();
    EXPECT_TRUE(opened.empty());
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.back().text, "使い方のページ Help/readme.htm が見つかりません");

    // The guide the build wrote, in the program folder as an installed Oboro has it.
    QDir(folder.path()).mkpath("Help");
    ASSERT_TRUE(QFile::copy(QStringLiteral(OBORO_BINARY_DIR "/Help/readme.htm"), folder.path() + "/Help/readme.htm"));
    dialogs->shown.clear();
    w->action("MReadme")->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(dialogs->shown.empty());
    const QUrl url(QString::fromStdString(opened[0]));
    ASSERT_TRUE(url.isLocalFile());
    QFile page(url.toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"ja\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("<h2>キーボード</h2>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Ctrl+Q</td>")));

    // The built-in manual describes the controls there are: not the greyed-out work files.
    const QString manual = THowTo::usageText();
    EXPECT_FALSE(manual.contains(QStringLiteral("ﾌｧｲﾙ保存")));
    EXPECT_TRUE(manual.contains(QStringLiteral("Ctrl+Q")));
}

// The map printed to a PDF file: an A4 page with the map at its true printed size (the
// 1800-pixel print picture at 300 dpi is 6 inches), drawn as the map, painted regions
// included. The page is looked at through pdftoppm (poppler-utils).
TEST_F(Desktop, APdfHoldsTheMapAtItsPrintedSizeOnA4)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils, scripts/setup.sh --test) is not installed";
    // Paint 鎌倉市 so the page must show the work, not just the borders.
    test::child<QPushButton>(w, "BtnPaint")->click();
    w->session.paint().selectSlot(6);
    QPoint kamakura;
    for (const NameEntry& e : w->session.store().commonNames.entries)
        if (e.name == "鎌倉市")
            kamakura = MapToPixel(w->session.view(), e.x, e.y);
    w->mapPress(kamakura.x(), kamakura.y(), Qt::LeftButton);
    test::child<QPushButton>(w->paintWindow(), "BtnEnd")->click();
    const Color c = w->session.paint().palette().colors[6];
    const QColor slot(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);

    const QString pdf = folder.path() + "/map.pdf";
    w->choosePdfFile = [&]() -> std::optional<QString> { return pdf; };
    w->action("MPdf")->trigger();
    ASSERT_TRUE(QFileInfo::exists(pdf)) << (dialogs->shown.empty() ? "" : dialogs->shown.back().text);
    EXPECT_FALSE(QFileInfo::exists(pdf + ".part"));

    // 100 dpi: an A4 page is 827 × 1169 dots, the map 600 dots on a side.
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {"-r", "100", "-png", "-singlefile", pdf, folder.path() + "/page"});
    ASSERT_TRUE(render.waitForFinished(60000));
    const QImage page(folder.path() + "/page.png");
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 827, 1);
    EXPECT_NEAR(page.height(), 1169, 1);
    QRect map; // the map's picture: everything that is not paper white
    int painted = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c != Qt::white)
                map |= QRect(x, y, 1, 1);
            if (std::abs(c.red() - slot.red()) + std::abs(c.green() - slot.green()) + std::abs(c.blue() - slot.blue()) < 12)
                ++painted;
        }
    EXPECT_NEAR(map.width(), 600, 2);
    EXPECT_NEAR(map.height(), 600, 2);
    EXPECT_NEAR(map.top(), 39, 2); // the 10 mm margin
    EXPECT_NEAR(map.center().x(), 827 / 2, 2);
    // 鎌倉市 in its slot's colour, about as large as on the screen (600 dots here too).
    int paintedOnScreen = 0;
    const QImage screen = w->session.picture().image();
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            paintedOnScreen += QColor::fromRgb(screen.pixel(x, y)) == slot ? 1 : 0;
    ASSERT_GT(paintedOnScreen, 100);
    EXPECT_NEAR(painted, paintedOnScreen, paintedOnScreen / 4);

    // The picture is kept lossless (Flate), at 1800 pixels and 300 dots per inch.
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {"-list", pdf});
    ASSERT_TRUE(images.waitForFinished(60000));
    const QStringList rows = QString::fromUtf8(images.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 3) << rows.join('\n').toStdString(); // two heading lines, one picture
    const QStringList fields = rows[2].simplified().split(' ');
    ASSERT_GE(fields.size(), 13);
    EXPECT_EQ(fields[3], "1800");
    EXPECT_EQ(fields[8], "image"); // the encoding: not "jpeg"
    EXPECT_EQ(fields[12], "300");
}

} // namespace
} // namespace oboro
