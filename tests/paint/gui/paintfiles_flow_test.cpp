// Paint files, paint by name and data paint through the real paint window on the
// bundled map of Kanagawa: what is read shows in the picture on screen and in a saved one.
#include "app/gui/topen.h"
#include "common/gui/messagebox.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/textfile.h"
#include "paint/gui/tmappaint.h"
#include "settings/gui/tken.h"
#include "support/dialogs.h"
#include "support/widgets.h"
#include "support/mainwindowflow.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oboro {
namespace {

class PaintFilesFlow : public test::MainWindowFlow {
protected:
    void SetUp() override
    {
        openKanagawa();
        if (HasFatalFailure())
            return;
        paint = w->paintWindow();
        // The lambda reads `chosen` each time it is called, not when it is installed, so a later
        // assignment to `chosen` decides the file of the next save, load or data click; both
        // arguments of the prompt are ignored.
        paint->askFileName = [this](bool, const QString&) -> std::optional<QString> { return chosen; };
    }
    // Finds the first common-name entry spelled exactly as `name` and turns its map position into
    // a pixel of the current view; an unknown name records a non-fatal failure and returns the
    // point (0, 0).
    QPoint pixelOf(const std::string& name) const
    {
        for (const NameEntry& e : w->session.store().commonNames.entries)
            if (e.name == name)
                return MapToPixel(w->session.view(), e.x, e.y);
        ADD_FAILURE() << name;
        return {};
    }

    TMapPaint* paint = nullptr;
    QString chosen;
};

TEST_F(PaintFilesFlow, APaintFileReadInThePaintWindowShowsOnScreenAndInASavedPicture)
{
    // Paint 鎌倉市 by clicking, save the paint, start again: the file brings it back.
    test::child<QPushButton>(w, "BtnPaint")->click();
    ASSERT_TRUE(paint->isVisible());
    // Saving is off until painting has been ended with records, while paint by name is offered at
    // once.
    EXPECT_FALSE(test::child<QPushButton>(paint, "BtnSave")->isEnabled());
    EXPECT_TRUE(test::child<QCheckBox>(paint, "CBNamePaint")->isEnabled());
    // The slot is chosen on the controller directly, so the click below paints with palette colour
    // 6.
    w->session.paint().selectSlot(6);
    const QPoint kamakura = pixelOf("鎌倉市");
    // A press and a release on the same pixel make one click, which adds one paint record at that
    // position.
    w->mapPress(kamakura.x(), kamakura.y(), Qt::LeftButton);
    w->mapRelease(kamakura.x(), kamakura.y());
    ASSERT_EQ(w->session.paint().records().count(), 1);
    test::child<QPushButton>(paint, "BtnEnd")->click();
    ASSERT_TRUE(test::child<QPushButton>(paint, "BtnSave")->isEnabled());
    chosen = folder.path() + "/kamakura.pnt";
    test::child<QPushButton>(paint, "BtnSave")->click();
    // With one record the saved file reads back as 18 Shift-JIS lines.
    ASSERT_EQ(readSjisFile(chosen.toStdString()).lines.size(), 18u);

    // Kept before the palette is changed, so a later match with slot 6 can only come from the
    // file.
    const Color slot = w->session.paint().palette().colors[6];
    test::child<QPushButton>(w->ken(), "Button1")->click(); // the same selection again: no paint
    EXPECT_EQ(w->session.paint().records().count(), 0);
    EXPECT_NE(w->session.picture().image().pixel(kamakura), toPixel(slot));
    // Colour set 2 replaces the palette, so the remembered colour has to come back through the
    // paint file.
    w->session.paint().applyColorSet(2);
    // `chosen` still names kamakura.pnt, so the load reads the file just saved.
    test::child<QPushButton>(paint, "BtnLoad")->click();
    EXPECT_EQ(w->session.paint().records().count(), 1);
    EXPECT_EQ(test::child<QLabel>(paint, "LblPaint")->text(), QStringLiteral("1"));
    EXPECT_EQ(test::child<QLabel>(paint, "LblFile")->text(), QStringLiteral("kamakura.pnt"));
    EXPECT_EQ(w->session.paint().palette().colors[6], slot);
    EXPECT_EQ(w->session.picture().image().pixel(kamakura), toPixel(slot));
    // The label's rendered grab is checked as well as the session's picture; it is converted to
    // RGB32 so its pixel compares with `toPixel`.
    EXPECT_EQ(
        test::child<QLabel>(w, "MapImage")->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(kamakura),
        toPixel(slot))
        << "the shown picture";

    MapExport what;
    what.side = 1800;
    what.path = folder.path() + "/saved.png";
    ASSERT_EQ(w->exportForPrint(what), ExportOutcome::Written);
    const QImage saved = QImageReader(what.path).read();
    // Only RGB is compared (alpha masked off by 0xFFFFFF); more than 2000 matching pixels means
    // the whole municipality is filled at 1800 pixels, not just the clicked spot.
    long slotPixels = 0;
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x)
            slotPixels += (saved.pixel(x, y) & 0xFFFFFF) == (toPixel(slot) & 0xFFFFFF);
    EXPECT_GT(slotPixels, 2000) << "鎌倉市 painted in the saved picture";
    EXPECT_TRUE(dialogs->shown.empty());

    // A refused file changes nothing: the window still names the last file read.
    chosen = folder.path() + "/broken.pnt";
    // One line that is not in the paint file format.
    ASSERT_TRUE(writeFileAtomically(chosen.toStdString(), "not a paint file\n"));
    test::child<QPushButton>(paint, "BtnLoad")->click();
    // Exactly one dialog is the refusal; the label and the record count still show the earlier
    // file.
    ASSERT_EQ(dialogs->shown.size(), 1u) << "the refusal";
    EXPECT_EQ(test::child<QLabel>(paint, "LblFile")->text(), QStringLiteral("kamakura.pnt"));
    EXPECT_EQ(w->session.paint().records().count(), 1);
}

TEST_F(PaintFilesFlow, NameListAndStatisticsFromTheWindow)
{
    test::child<QPushButton>(w, "BtnPaint")->click();
    // The name list stays disabled until the name paint box is ticked.
    EXPECT_FALSE(test::child<QComboBox>(paint, "CmbNames")->isEnabled());
    test::child<QCheckBox>(paint, "CBNamePaint")->click();
    ASSERT_TRUE(test::child<QComboBox>(paint, "CmbNames")->isEnabled());
    // `findText` gives -1 when the text is absent, so 0 or more means this entry is in the list.
    EXPECT_GE(test::child<QComboBox>(paint, "CmbNames")->findText(QStringLiteral("緑区(相模原市)")), 0);
    w->session.paint().selectSlot(1);
    // The name is typed rather than picked; BtnNameRun then paints it with slot 1.
    test::child<QComboBox>(paint, "CmbNames")->setEditText(QStringLiteral("鎌倉市"));
    test::child<QPushButton>(paint, "BtnNameRun")->click();
    EXPECT_EQ(w->session.paint().records().count(), 1);
    EXPECT_EQ(w->session.picture().image().pixel(pixelOf("鎌倉市")), toPixel(w->session.paint().palette().colors[1]));
    test::child<QPushButton>(paint, "BtnEnd")->click();
    // Ending paint also unticks name paint.
    EXPECT_FALSE(test::child<QCheckBox>(paint, "CBNamePaint")->isChecked());

    // A statistics file by name, in three classes; an unknown name is told.
    test::writeSjisFile(folder.path(), "pop.csv", "市区町村名,人口\n鎌倉市,170000\n秦野市,160000\n三浦市,40000\n架空市,1\n");
    chosen = folder.path() + "/pop.csv";
    test::child<QSpinBox>(paint, "SpinClasses")->setValue(3);
    test::child<QPushButton>(paint, "BtnData")->click();
    // Each code of kind 'P' under one of the three named municipalities adds one record of its
    // own, so the expected count is three plus these parts.
    int parts = 0; // 三浦市's 城ヶ島 is painted with it
    for (const MunicipalityCode& c : w->session.store().municipalityCodes)
        parts += c.kind == 'P' && (c.name == "鎌倉市" || c.name == "秦野市" || c.name == "三浦市");
    EXPECT_EQ(w->session.paint().records().count(), 3 + parts);
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_NE(dialogs->shown[0].text.find("5 行目 架空市（市区町村名が見つかりません）"), std::string::npos);
    // The class range fits three equal-width classes from 40,000 to 170,000: (170,000 − 40,000) /
    // 3 ≈ 43,333, so the top class starts at 40,000 + 2 × 43,333 ≈ 126,667.
    EXPECT_NE(dialogs->shown[1].text.find("3  126,667～170,000"), std::string::npos) << dialogs->shown[1].text;
    // The highest value, 鎌倉市, lands in class 3 and gets palette colour 2; the lowest, 三浦市, lands
    // in class 1 and gets colour 0.
    EXPECT_EQ(w->session.picture().image().pixel(pixelOf("鎌倉市")), toPixel(w->session.paint().palette().colors[2]));
    EXPECT_EQ(w->session.picture().image().pixel(pixelOf("三浦市")), toPixel(w->session.paint().palette().colors[0]));
}

} // namespace
} // namespace oboro
