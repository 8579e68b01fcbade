// The rules that tie the main switches together, driven through the controls a user
// touches: the main window's boxes, the display settings window's 決　定, painting and
// 県 指 定. Every control ends in the same rules, so each shows the same result.
#include "support/mainwindowflow.h"
#include "support/widgets.h"

#include <QCheckBox>
#include <QPushButton>

namespace oboro {
namespace {

using test::child;

class SwitchChain : public test::MainWindowFlow {
protected:
    QWidget* column() const { return w->findChild<QWidget*>(QStringLiteral("Column")); }
    QCheckBox* mainBox(const char* name) const { return child<QCheckBox>(column(), name); }
    QWidget* settings() const { return w->findChild<QWidget*>(QStringLiteral("TSettei")); }
    QWidget* readingsWindow() const { return w->findChild<QWidget*>(QStringLiteral("TYomi")); }
};

// 読み needs 市区町村名: switching the names off in the settings window takes the readings,
// their window and the readings map with them, as the main window's own box does.
TEST_F(SwitchChain, SettingsWindowNamesOffTakesTheReadingsWithThem)
{
    selectKanagawa();
    if (mainBox("CBMainDoubleName")->isChecked())
        mainBox("CBMainDoubleName")->click();
    mainBox("CBYomi")->click();
    ASSERT_TRUE(mainBox("CBYomi")->isChecked());
    ASSERT_TRUE(readingsWindow()->isVisible());
    child<QPushButton>(readingsWindow(), "Button2")->click(); // 読みがな地図
    ASSERT_TRUE(w->session.readings().mapShown());

    child<QPushButton>(column(), "Button7")->click(); // 表示設定
    ASSERT_TRUE(settings()->isVisible());
    child<QCheckBox>(settings(), "CheckBox5")->setChecked(false); // 市町村名
    child<QPushButton>(settings(), "Button8")->click();          // 決　定

    EXPECT_FALSE(mainBox("CBTownName")->isChecked());
    EXPECT_FALSE(mainBox("CBYomi")->isChecked());
    EXPECT_FALSE(mainBox("CBYomi")->isEnabled());
    EXPECT_FALSE(readingsWindow()->isVisible());
    EXPECT_FALSE(w->session.readings().mapShown());
}

} // namespace
} // namespace oboro
