// The prefecture name attributes window from the settings window's 文字特性, and the
// settings list behind CBInfo, as a user reaches them.
#include "labels/gui/tprefset.h"

#include "labels/prefnames.h"
#include "settings/gui/tsclist.h"
#include "settings/gui/tsettei.h"
#include "support/mainwindowflow.h"

#include <QLabel>

namespace oboro {
namespace {

// Fixture for these tests: openKanagawa() runs before each one, so w, its windows and its session
// are ready when the test body starts.
class PrefWindowsFlow : public test::MainWindowFlow {
protected:
    void SetUp() override { openKanagawa(); }
};

TEST_F(PrefWindowsFlow, TheAttributesWindowSetsTheLookAndStartsAMove)
{
    // Button15 of the settings window is the user's way to reach the attributes window.
    // prefSetWindow() is used only after the click, to inspect the window that was opened.
    test::child<QPushButton>(w->settingsWindow(), "Button15")->click();
    TPrefSet* p = w->prefSetWindow();
    ASSERT_TRUE(p->isVisible());
    EXPECT_EQ(p->windowTitle(), QStringLiteral("　都道府県名文字特性一括設定"));
    // Each check box acts on the session as soon as it is checked, with no apply step. CheckBox3
    // sets display().prefNameLabels and CheckBox1 sets prefNames().look().prefSuffix.
    test::child<QCheckBox>(p, "CheckBox3")->setChecked(true);
    EXPECT_TRUE(w->session.display().prefNameLabels);
    test::child<QCheckBox>(p, "CheckBox1")->setChecked(true);
    EXPECT_TRUE(w->session.prefNames().look().prefSuffix);
    auto* move = test::child<QPushButton>(p, "Button5");
    ASSERT_TRUE(move->isEnabled());
    // Arming the move puts the prompt in Label6, enables Button7 and disables Button6. Button7
    // then cancels, which reports the cancel and leaves the PrefNameMove tool unarmed.
    move->click();
    EXPECT_EQ(test::child<QLabel>(p, "Label6")->text(), QStringLiteral("移動する県名をクリックしてください"));
    EXPECT_TRUE(test::child<QPushButton>(p, "Button7")->isEnabled());
    EXPECT_FALSE(test::child<QPushButton>(p, "Button6")->isEnabled());
    test::child<QPushButton>(p, "Button7")->click();
    EXPECT_EQ(test::child<QLabel>(p, "Label6")->text(), QStringLiteral("移動をキャンセルしました"));
    EXPECT_FALSE(w->session.toolArmed(MouseToolId::PrefNameMove));
}

TEST_F(PrefWindowsFlow, TheSettingsListShowsTheViewWhileCBInfoIsChecked)
{
    auto* info = test::child<QCheckBox>(w.get(), "CBInfo");
    ASSERT_TRUE(info->isEnabled());
    info->setChecked(true);
    TSCList* list = w->settingsListWindow();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(test::child<QLabel>(list, "Label11")->text(), QString::number(w->session.view().imageSide));
    EXPECT_EQ(test::child<QLabel>(list, "Label35")->text(), QStringLiteral("1"));
    // The zoom is called on the session, not through the list. Label35 still follows it, so the
    // shown list tracks the view's magCount.
    w->session.zoomBy(-1);
    EXPECT_EQ(test::child<QLabel>(list, "Label35")->text(), QString::number(w->session.view().magCount));
    // Closing the list with Button1 also unchecks CBInfo, so the box and the window stay in step.
    test::child<QPushButton>(list, "Button1")->click();
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(info->isChecked());
}

} // namespace
} // namespace oboro
