// The menu 行政区界 as a user meets it: the editions found on disk, newest last; the
// question, and its Cancel that leaves the check marks as chosen and the data as it was;
// the completion message; the next map, the data date and the prefecture window's edition
// text of the chosen edition; and the map data folder byte for byte as it was.
#include "mapdata/editions.h"
#include "support/mainwindowflow.h"

#include <QAction>
#include <QDirIterator>
#include <QCheckBox>
#include <QPushButton>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <map>

namespace oboro::test {
namespace {

class EditionsFlow : public MainWindowFlow {
protected:
    void TearDown() override
    {
        setMapDataEdition(QString());
        MainWindowFlow::TearDown();
    }
    QList<QAction*> editionItems() const
    {
        return w->menuBar()->findChild<QMenu*>(QStringLiteral("MEdition"))->actions();
    }
    QAction* item(int year) const
    {
        for (QAction* a : editionItems())
            if (a->objectName() == QStringLiteral("MEd%1").arg(year))
                return a;
        return nullptr;
    }
    // Every file below the map data folder with its bytes.
    std::map<QString, QByteArray> snapshot() const
    {
        std::map<QString, QByteArray> files;
        const QString root = folder.path() + QStringLiteral("/mapdata");
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            files[QDir(root).relativeFilePath(path)] = f.readAll();
        }
        return files;
    }
    int namesShownWith(const char* name) const
    {
        int n = 0;
        for (const NameTable* t : {&w->session.store().commonNames, &w->session.store().newNames})
            for (const NameEntry& e : t->entries)
                n += e.name == name;
        return n;
    }
};

TEST_F(EditionsFlow, TheMenuListsTheEditionsOnDiskNewestLast)
{
    QStringList texts;
    for (QAction* a : editionItems()) {
        texts << a->text();
        EXPECT_TRUE(a->isCheckable());
        EXPECT_FALSE(a->isChecked());
        EXPECT_TRUE(a->isEnabled());
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("2000年版(&A)"), QStringLiteral("2005年版(&B)"),
                                  QStringLiteral("2010年版(&C)"), QStringLiteral("2021年版(&D)")}));
}

TEST_F(EditionsFlow, CancellingTheQuestionKeepsTheCheckAndTheData)
{
    dialogs->answer = false;
    item(2005)->trigger();
    ASSERT_EQ(dialogs->asked.size(), 1u);
    EXPECT_EQ(dialogs->asked[0].text, "行政区界を2005年版のデータで置き換えますか?　　　　　");
    EXPECT_EQ(dialogs->asked[0].title, "行政区界データの置き換え");
    EXPECT_TRUE(item(2005)->isChecked());
    EXPECT_FALSE(item(2000)->isChecked());
    EXPECT_TRUE(dialogs->shown.empty());
    select({16});
    EXPECT_EQ(namesShownWith("豊栄市"), 0); // still 2021
}

TEST_F(EditionsFlow, AnEditionIsReadFromItsOwnFolderAndNothingIsCopied)
{
    const auto before = snapshot();
    item(2000)->trigger();
    ASSERT_EQ(dialogs->asked.size(), 1u);
    ASSERT_FALSE(dialogs->shown.empty());
    EXPECT_EQ(dialogs->shown.back().text, "行政区界データを2000年版に置き換えました　　　　");
    EXPECT_EQ(dialogs->shown.back().title, "行政区界データ置き換え");
    EXPECT_TRUE(item(2000)->isChecked());
    EXPECT_FALSE(item(2021)->isChecked());
    // The prefecture window tells the edition and its date.
    EXPECT_EQ(child<QLabel>(w->ken(), "Label5")->text(), QStringLiteral("行政区界：2000年版"));
    EXPECT_EQ(child<QLabel>(w->ken(), "Label4")->text(), QStringLiteral("データ最終更新日 2000/10/01"));
    select({16});
    EXPECT_EQ(namesShownWith("豊栄市"), 1); // a town of 2000, merged into 新潟市 in 2005

    // Back to the newest: its names again, and no file of mapdata/ was written.
    item(2021)->trigger();
    EXPECT_EQ(child<QLabel>(w->ken(), "Label5")->text(), QStringLiteral("行政区界：2021年版"));
    select({16});
    EXPECT_EQ(namesShownWith("豊栄市"), 0);
    EXPECT_TRUE(snapshot() == before) << "a file of mapdata/ changed";
}

TEST_F(EditionsFlow, EveryOfficeOfTheLargestEditionIsMarked)
{
    item(2000)->trigger();
    dialogs->shown.clear();
    for (int a = 1; a <= kAreaCount; ++a)
        child<QCheckBox>(w->ken(), QStringLiteral("area%1").arg(a))->setChecked(true);
    child<QPushButton>(w->ken(), "Button1")->click();
    ASSERT_TRUE(w->session.mapShown());
    // The office location files of 2000 hold 3,252 offices, all of them read.
    size_t listed = 0;
    const QDir offices(folder.path() + QStringLiteral("/mapdata/2000mapdata/OfficeLoc"));
    for (const QString& f : offices.entryList({QStringLiteral("*.lbl")}, QDir::Files)) {
        QFile file(offices.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        listed += static_cast<size_t>(file.readAll().count('\n'));
    }
    EXPECT_EQ(listed, 3252u);
    EXPECT_EQ(w->session.store().officeLocations.size(), listed);
    for (const Message& m : dialogs->shown)
        EXPECT_EQ(m.text.find("多すぎます"), std::string::npos) << m.text;
}

} // namespace
} // namespace oboro::test
