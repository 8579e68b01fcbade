// The measuring tools through the main window on the bundled map of Kanagawa (and
// Tokyo for the circles): the distance drag, the path, region and land areas, the web
// map link and the distance circle window.
#include "app/gui/topen.h"
#include "common/gui/updown.h"
#include "common/dms.h"
#include "common/gui/messagebox.h"
#include "common/log.h"
#include "common/paths.h"
#include "measure/gui/tkyori.h"
#include "settings/gui/tken.h"
#include "support/dialogs.h"
#include "support/mainwindowflow.h"
#include "support/testsupport.h"
#include "support/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace oboro {
namespace {

using test::child;
using test::QuietDialogs;

// Great-circle distance on the sphere of 6371 km by the haversine formula.
double haversineKm(double lon1, double lat1, double lon2, double lat2)
{
    const double r = M_PI / 180.0;
    const double a = std::sin((lat2 - lat1) * r / 2) * std::sin((lat2 - lat1) * r / 2) +
                     std::cos(lat1 * r) * std::cos(lat2 * r) * std::sin((lon2 - lon1) * r / 2) *
                         std::sin((lon2 - lon1) * r / 2);
    return 2 * 6371.0 * std::asin(std::sqrt(a));
}

double numberIn(const QLabel* l) { return l->text().split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0).toDouble(); }

class MeasureFlow : public test::MainWindowFlow {
protected:
    // The pixel of a municipality's name position (the centre of its largest part).
    QPoint namePixel(const std::string& name) const
    {
        for (const NameTable* t : {&w->session.store().commonNames, &w->session.store().newNames})
            for (const NameEntry& e : t->entries)
                if (e.name == name)
                    return MapToPixel(w->session.view(), e.x, e.y);
        ADD_FAILURE() << name;
        return {};
    }
    QPoint nameUnits(const std::string& name) const
    {
        for (const NameTable* t : {&w->session.store().commonNames, &w->session.store().newNames})
            for (const NameEntry& e : t->entries)
                if (e.name == name)
                    return QPoint(e.x, e.y);
        return {};
    }
    QImage picture() const { return w->session.picture().image().copy(); }
    // The circle window's 半径/間隔 choice i (10, 20, 50, 100, 200 km, 指定).
    static QRadioButton* radiusBox(TKyori* k, int i)
    {
        return child<QRadioButton>(k, QStringLiteral("RadioGroup1_%1").arg(i).toLatin1().constData());
    }

};

TEST_F(MeasureFlow, ControlsOfTheMeasuringToolsWorkOnceAMapIsShown)
{
    for (const char* name : {"BtnMulti", "Button14", "Button13", "CBNokori", "CBChiri"})
        EXPECT_FALSE(test::child<QWidget>(w, name)->isEnabled()) << name;
    EXPECT_FALSE(w->action("MKyori")->isEnabled());
    select({13});
    for (const char* name : {"BtnMulti", "Button14", "Button13", "CBNokori", "CBChiri"})
        EXPECT_TRUE(test::child<QWidget>(w, name)->isEnabled()) << name;
    EXPECT_TRUE(w->action("MKyori")->isEnabled());
}

TEST_F(MeasureFlow, DragFromNakaWardToOdawaraShowsTheirDistance)
{
    select({13});
    const QImage before = picture();
    const QPoint a = namePixel("中区"), b = namePixel("小田原市");
    w->mapPress(a.x(), a.y(), Qt::LeftButton);
    EXPECT_EQ(test::child<QLabel>(w, "Label17")->text(), QStringLiteral("距離"));
    auto* length = test::child<QLabel>(w, "Label15");
    EXPECT_EQ(length->text(), QStringLiteral("   0.00 km"));
    w->mapMove(b.x(), b.y());
    ASSERT_TRUE(w->session.measure().distanceLine());
    EXPECT_EQ(*w->session.measure().distanceLine(), QLine(a, b));
    // The two name positions, read from the data: about 47 km apart; a pixel is ~0.2 km.
    const QPoint ua = nameUnits("中区"), ub = nameUnits("小田原市");
    const double expected = haversineKm(longitudeOf(ua.x()), latitudeOf(ua.y()), longitudeOf(ub.x()), latitudeOf(ub.y()));
    EXPECT_NEAR(numberIn(length), expected, 0.5) << length->text().toStdString();
    w->mapRelease(b.x(), b.y());
    EXPECT_FALSE(w->session.measure().distanceLine());
    EXPECT_EQ(picture(), before); // the band was never in the picture
}

TEST_F(MeasureFlow, PathClosedByDoubleClickGivesLengthAndArea)
{
    select({13});
    const QImage before = picture();
    auto* pathButton = test::child<QPushButton>(w, "BtnMulti");
    pathButton->click();
    EXPECT_TRUE(w->session.toolArmed(MouseToolId::Path));
    EXPECT_FALSE(test::child<QPushButton>(w, "Button5")->isEnabled()); // the map cannot change under the path
    EXPECT_FALSE(pathButton->isEnabled());
    auto* areaLabel = test::child<QLabel>(w, "Label31");
    EXPECT_EQ(areaLabel->text(), QStringLiteral("   計測中 0"));
    // The cursor's cross marks the point a click takes: 16 right, 15 below its hot spot.
    const QCursor cursor = test::child<QLabel>(w, "MapImage")->cursor();
    EXPECT_EQ(cursor.hotSpot(), QPoint(0, 0));
    const QImage cross = cursor.pixmap().toImage();
    EXPECT_EQ(cross.pixelColor(21, 15), QColor(Qt::black)); // right arm
    EXPECT_EQ(cross.pixelColor(16, 21), QColor(Qt::black)); // lower arm
    EXPECT_EQ(cross.pixelColor(16 - 5, 15 + 5).alpha(), 0);
    // A right triangle of 200 × 150 pixels; points land at the cursor's mark (16, 15).
    const std::vector<QPoint> corners = {{150, 400}, {350, 400}, {350, 250}};
    for (const QPoint c : corners) {
        w->mapMove(c.x() - 16, c.y() - 15);
        w->mapPress(c.x() - 16, c.y() - 15, Qt::LeftButton);
        w->mapRelease(c.x() - 16, c.y() - 15);
    }
    EXPECT_EQ(areaLabel->text(), QStringLiteral("   計測中 3"));
    w->mapMove(200, 300);
    EXPECT_EQ(w->session.measure().pathBand().points.size(), 4u); // three points and the band
    w->mapDoubleClick(334, 235);
    EXPECT_FALSE(w->session.measure().measuring());
    EXPECT_TRUE(pathButton->isEnabled());
    EXPECT_FALSE(test::child<QLabel>(w, "Label33")->isHidden()); // the area's superscript
    // Ground size of the triangle from the picture's scale: half of its two legs.
    const GroundScale g = groundScaleOf(w->session.view());
    const double legX = 200 * g.widthKm / g.side, legY = 150 * g.heightKm / g.side;
    EXPECT_NEAR(numberIn(areaLabel), legX * legY / 2, legX * legY / 2 * 0.02);
    auto* lengthLabel = test::child<QLabel>(w, "Label15");
    EXPECT_NEAR(numberIn(lengthLabel), legX + legY + std::hypot(legX, legY), 0.3);
    EXPECT_EQ(picture(), before);
    EXPECT_TRUE(w->session.measure().pathBand().points.empty());
    // A plain click keeps the path's length; the first drag movement replaces it.
    const QString held = lengthLabel->text();
    w->mapPress(100, 100, Qt::LeftButton);
    EXPECT_EQ(lengthLabel->text(), held);
    w->mapMove(101, 100);
    EXPECT_NE(lengthLabel->text(), held);
    w->mapRelease(101, 100);
}

TEST_F(MeasureFlow, SampledPathStartsWithAClickAndEndsWithADoubleClick)
{
    select({13});
    test::child<QCheckBox>(w, "CBTimer")->setChecked(true);
    EXPECT_TRUE(w->session.measure().pathAutomatic());
    test::child<QPushButton>(w, "BtnMulti")->click();
    w->mapPress(200, 200, Qt::LeftButton);
    EXPECT_TRUE(w->session.measure().path().sampling());
    w->mapMove(300, 220);
    w->mapDoubleClick(300, 220);
    EXPECT_FALSE(w->session.measure().path().sampling());
    EXPECT_FALSE(test::child<QCheckBox>(w, "CBTimer")->isChecked()); // 概算 goes off with the path
    EXPECT_FALSE(w->session.measure().measuring());
    EXPECT_TRUE(test::child<QPushButton>(w, "BtnMulti")->isEnabled());
}

TEST_F(MeasureFlow, RegionClickOnYokohamaGivesItsArea)
{
    select({13});
    // Yokohama as one region: no ward borders, no names in it.
    w->session.batch([&] {
        w->session.setDisplayFlag(&DisplayState::wardBorders, false);
        w->session.setSwitch(Switch::TownNames, false);
    });
    const QImage before = picture();
    auto* areaButton = test::child<QPushButton>(w, "Button14");
    areaButton->click();
    EXPECT_EQ(areaButton->text(), QStringLiteral("終り"));
    EXPECT_FALSE(test::child<QPushButton>(w, "BtnPaint")->isEnabled());
    EXPECT_TRUE(test::child<QCheckBox>(w, "CBPrefBorder")->isEnabled());
    const QPoint p = namePixel("西区");
    w->mapPress(p.x(), p.y(), Qt::LeftButton);
    EXPECT_EQ(test::child<QLabel>(w, "Label17")->text(), QStringLiteral("周長"));
    // 437.7 km² officially; pixel counting at 600 pixels comes within a few per cent.
    auto* area = test::child<QLabel>(w, "Label31");
    EXPECT_NEAR(numberIn(area), 437.7, 437.7 * 0.05) << area->text().toStdString();
    EXPECT_GT(numberIn(test::child<QLabel>(w, "Label15")), 100.0);
    EXPECT_NE(picture(), before); // the walked pixels are marked
    const QString total = area->text();
    w->mapPress(p.x() + 1, p.y(), Qt::LeftButton); // the same region again: no change
    EXPECT_EQ(area->text(), total);
    areaButton->click();
    EXPECT_EQ(areaButton->text(), QStringLiteral("面積"));
    EXPECT_EQ(picture(), before); // the marks go with the redraw
    EXPECT_TRUE(test::child<QPushButton>(w, "BtnPaint")->isEnabled());
}

// 面積 counts the region as drawn without the names written over it: the figure of a
// click is the same with 市区町村名 checked or not, and the name stays on the marked map.
TEST_F(MeasureFlow, RegionClickGivesTheSameAreaWithNamesOnAndOff)
{
    select({13});
    auto* names = test::child<QCheckBox>(w, "CBTownName");
    auto* areaButton = test::child<QPushButton>(w, "Button14");
    auto* area = test::child<QLabel>(w, "Label31");
    for (const char* name : {"海老名市", "座間市", "真鶴町"}) {
        QString figure[2];
        for (int on = 1; on >= 0; --on) {
            if (names->isChecked() != (on == 1))
                names->click();
            ASSERT_EQ(names->isChecked(), on == 1);
            areaButton->click();
            const QPoint p = namePixel(name);
            w->mapPress(p.x(), p.y(), Qt::LeftButton);
            figure[on] = area->text();
            areaButton->click();
        }
        EXPECT_EQ(figure[1], figure[0]) << name;
        EXPECT_GT(numberIn(area), 0.0) << name;
    }
}

TEST_F(MeasureFlow, LandAreaOfKanagawa)
{
    select({13});
    const QImage before = picture();
    test::child<QCheckBox>(w, "CBNokori")->setChecked(true);
    test::child<QPushButton>(w, "Button14")->click();
    EXPECT_FALSE(w->session.measure().measuring());
    // 2416 km² officially; the displayed land is the prefecture (and lakes) on the picture.
    const QLabel* areaLabel = test::child<QLabel>(w, "Label31");
    EXPECT_NEAR(numberIn(areaLabel), 2416.0, 2416.0 * 0.05) << areaLabel->text().toStdString();
    EXPECT_EQ(picture(), before);
}

TEST_F(MeasureFlow, SearchedNameWithTotalAreaMeasuresItsRegions)
{
    select({13});
    test::child<QCheckBox>(w, "CBTownPaint")->setChecked(true);
    test::child<QCheckBox>(w, "CBMenseki")->setChecked(true);
    test::child<QComboBox>(w, "ComboBox1")->setEditText(QStringLiteral("小田原市"));
    test::child<QPushButton>(w, "Button9")->click();
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(test::child<QLabel>(w, "Label17")->text(), QStringLiteral("周長"));
    // 113.6 km² officially, counted on the search's view of the city.
    const QLabel* areaLabel = test::child<QLabel>(w, "Label31");
    EXPECT_NEAR(numberIn(areaLabel), 113.6, 113.6 * 0.05) << areaLabel->text().toStdString();
    EXPECT_FALSE(test::child<QLabel>(w, "Label33")->isHidden());
    // The regions carry the search paint colour.
    const QImage img = picture();
    int painted = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            painted += img.pixel(x, y) == toPixel(w->session.display().TownPaintColor);
    EXPECT_GT(painted, 1000);
}

TEST_F(MeasureFlow, WebMapClickOpensTheServiceAtThePositionOnce)
{
    select({13});
    std::vector<std::string> opened;
    w->openAddress = [&](const std::string& a) {
        opened.push_back(a);
        return true;
    };
    auto* webMap = test::child<QCheckBox>(w, "CBChiri");
    webMap->setChecked(true);
    const QPoint p = namePixel("小田原市");
    w->mapPress(p.x(), p.y(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    const QPoint m = PixelToMap(w->session.view(), p.x(), p.y());
    EXPECT_EQ(opened[0], webMapAddress(kDefaultWebMapBase, longitudeOf(m.x()), latitudeOf(m.y())));
    EXPECT_EQ(opened[0].rfind("https://watchizu.gsi.go.jp/watchizu.html?longitude=139.1", 0), 0u) << opened[0];
    EXPECT_FALSE(webMap->isChecked()); // one-shot
    w->mapPress(p.x(), p.y(), Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1u);

    w->openAddress = [](const std::string&) { return false; };
    webMap->setChecked(true);
    w->mapPress(p.x(), p.y(), Qt::LeftButton);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, kBrowserFailedText);
    EXPECT_FALSE(webMap->isChecked());
}

// Pixels of the circle colour that the circles added to a picture, and how far each
// lies from the centre pixel.
std::vector<double> addedRadii(const QImage& before, const QImage& after, QPointF centre, QRgb colour)
{
    std::vector<double> out;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) == colour && before.pixel(x, y) != colour)
                out.push_back(std::hypot(x - centre.x(), y - centre.y()));
    return out;
}

TEST_F(MeasureFlow, TypedCentreAtTokyoStationDrawsA10KmCircle)
{
    select({12, 13});
    const QImage before = picture();
    const QImage before1800 = w->session.drawPicture(1800);
    test::child<QPushButton>(w, "Button13")->click();
    TKyori* k = w->circleWindow();
    ASSERT_TRUE(k->isVisible());
    QLabel* status = child<QLabel>(k, "Label6");
    QCheckBox* shown = child<QCheckBox>(k, "CheckBox4");
    EXPECT_EQ(status->text(), QStringLiteral("距離円の中心を指定してください"));
    EXPECT_FALSE(child<QGroupBox>(k, "RadioGroup1")->isEnabled());
    // 東京駅, typed in the data's datum (35°40'40", 139°46'12").
    child<QCheckBox>(k, "CBCenter")->setChecked(true);
    EXPECT_EQ(status->text(), QStringLiteral("中心経緯度設定モード"));
    child<QLineEdit>(k, "EdLon")->setText(QStringLiteral("139.4612"));
    child<QLineEdit>(k, "EdLat")->setText(QStringLiteral("35.4040"));
    radiusBox(k, 0)->setChecked(true);                   // 10 km
    child<QCheckBox>(k, "CheckBox2")->setChecked(false); // no centre mark and no label: only the circle
    child<QCheckBox>(k, "CheckBox3")->setChecked(false);
    child<QPushButton>(k, "Button1")->click();
    EXPECT_TRUE(dialogs->shown.empty());
    ASSERT_EQ(w->session.circles().model().count(), 1);
    EXPECT_EQ(child<QLabel>(k, "Label12")->text(), QStringLiteral("1"));
    EXPECT_EQ(status->text(), QStringLiteral("距離円を描きました"));
    EXPECT_TRUE(child<QGroupBox>(k, "RadioGroup1")->isEnabled());
    const DistanceCircle& c = w->session.circles().model().circles()[0];
    EXPECT_EQ(c.radius, 10);

    // Every added pixel lies 10 km from the centre, and the outline goes all round.
    const GroundScale g = groundScaleOf(w->session.view());
    for (const auto& [side, b, a] : {std::tuple{600, before, picture()},
                                     std::tuple{1800, before1800, w->session.drawPicture(1800)}}) {
        SCOPED_TRACE(side);
        const double k10 = 10.0 / (g.widthKm / g.side) * side / g.side; // 10 km in pixels
        const QPointF centre = QPointF(MapToPixel(w->session.view(), c.x, c.y)) * (double(side) / g.side);
        const std::vector<double> radii = addedRadii(b, a, centre, toPixel(c.color));
        EXPECT_GT(radii.size(), 2 * M_PI * k10 * 0.7);
        for (double r : radii)
            ASSERT_NEAR(r, k10, 2.0 + k10 * 0.03);
    }

    // A live edit changes the set and redraws: 20 km.
    const QImage ten = picture();
    radiusBox(k, 1)->setChecked(true);
    EXPECT_EQ(w->session.circles().model().circles()[0].radius, 20);
    EXPECT_NE(picture(), ten);
    // 距離円表示 off hides the sets, on brings them back.
    shown->setChecked(false);
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(status->text(), QStringLiteral("距離円は非表示です"));
    shown->setChecked(true);
    EXPECT_NE(picture(), before);
    // 円削除 asks, then empties the list.
    child<QPushButton>(k, "Button4")->click();
    ASSERT_EQ(dialogs->asked.size(), 1u);
    EXPECT_EQ(w->session.circles().model().count(), 0);
    EXPECT_EQ(picture(), before);
}

TEST_F(MeasureFlow, BadTypedInputIsRefusedAndChangesNothing)
{
    select({12, 13});
    TKyori* k = w->circleWindow();
    test::child<QPushButton>(w, "Button13")->click();
    QLineEdit* lon = child<QLineEdit>(k, "EdLon");
    QLineEdit* lat = child<QLineEdit>(k, "EdLat");
    QPushButton* centre = child<QPushButton>(k, "Button1");
    child<QCheckBox>(k, "CBCenter")->setChecked(true);
    lon->setText(QStringLiteral("139.4612"));
    lat->setText(QStringLiteral("35.4040"));
    centre->click();
    ASSERT_EQ(w->session.circles().model().count(), 1);
    const std::vector<DistanceCircle> kept = w->session.circles().model().circles();
    const QImage drawn = picture();
    child<QCheckBox>(k, "CheckBox6")->setChecked(true); // 追加円: a refused set must not replace or add

    struct Case {
        const char* lon;
        const char* lat;
        int radiusChoice;
        const char* radiusText;
        const char* message;
    };
    for (const Case& c : {Case{"139.4612", "91.0000", 1, "25", kLatitudeRangeText},
                          Case{"139.4612", "35.4040", kTypedRadiusChoice, "0", kRadiusRangeText},
                          Case{"139.4612", "35.4040", kTypedRadiusChoice, "2.5", kRadiusDecimalText},
                          Case{"abc", "35.4040", 1, "25", kDmsErrorText}}) {
        SCOPED_TRACE(c.message);
        dialogs->shown.clear();
        lon->setText(QString::fromUtf8(c.lon));
        lat->setText(QString::fromUtf8(c.lat));
        child<QLineEdit>(k, "Edit3")->setText(QString::fromUtf8(c.radiusText));
        radiusBox(k, c.radiusChoice)->setChecked(true);
        centre->click();
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].text, c.message);
        EXPECT_EQ(w->session.circles().model().circles(), kept);
        EXPECT_EQ(picture(), drawn);
    }
}

TEST_F(MeasureFlow, CentrePickedOnTheMapFromTheMenu)
{
    select({13});
    w->action("MKyori")->trigger();
    TKyori* k = w->circleWindow();
    EXPECT_TRUE(k->isVisible());
    QLabel* status = child<QLabel>(k, "Label6");
    EXPECT_TRUE(w->session.circles().pickingCentre());
    const QPoint p = namePixel("小田原市");
    w->mapMove(p.x(), p.y());
    const QPoint m = PixelToMap(w->session.view(), p.x(), p.y());
    EXPECT_EQ(child<QLabel>(k, "Label1")->text(), QStringLiteral("中心 x %1").arg(m.x()));
    EXPECT_EQ(child<QLineEdit>(k, "EdLat")->text().toStdString(), formatDms("", latitudeOf(m.y())));
    const QImage before = picture();
    w->mapPress(p.x(), p.y(), Qt::LeftButton);
    EXPECT_FALSE(w->session.circles().pickingCentre());
    ASSERT_EQ(w->session.circles().model().count(), 1);
    const DistanceCircle& picked = w->session.circles().model().circles()[0];
    const QPoint centre = MapToPixel(w->session.view(), picked.x, picked.y);
    EXPECT_LE((centre - p).manhattanLength(), 1); // the clicked pixel, within the datum shift's rounding
    EXPECT_NE(picture(), before);
    EXPECT_EQ(child<QLabel>(k, "Label8")->text().toStdString(), formatDms("緯度 ", latitudeOf(m.y())));
    // 追加円: a second set is added and drawn over the picture at once.
    child<QCheckBox>(k, "CheckBox6")->setChecked(true);
    EXPECT_EQ(status->text(), QStringLiteral("中心指定ボタンをクリックしてください"));
    child<QPushButton>(k, "Button1")->click();
    const QImage one = picture();
    const QPoint q = namePixel("中区");
    w->mapPress(q.x(), q.y(), Qt::LeftButton);
    EXPECT_EQ(w->session.circles().model().count(), 2);
    EXPECT_EQ(child<QLabel>(k, "Label12")->text(), QStringLiteral("2"));
    EXPECT_EQ(status->text(), QStringLiteral("距離円を追加しました"));
    EXPECT_NE(picture(), one);
    // 閉じる keeps the sets on the map.
    child<QPushButton>(k, "Button2")->click();
    EXPECT_FALSE(k->isVisible());
    EXPECT_EQ(w->session.circles().model().count(), 2);
    EXPECT_NE(picture(), before);
}

} // namespace
} // namespace oboro
