// render --edition and --pre-merger on the bundled data: 新潟県 of 2000 (before the
// mergers of 2005) has more municipal borders than today's; the pre-merger view draws
// the old borders in their own colour; an edition that is not on disk is refused.
#include "app/rendercommand.h"

#include "common/paths.h"
#include "support/testsupport.h"
#include "view/display.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace oboro;

namespace {

int countColour(const QImage& img, QRgb c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == c;
    return n;
}

QRgb rgbOf(Color c) { return qRgb(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

struct ProgramFolderGuard {
    QString saved = programFolder();
    ~ProgramFolderGuard() { setProgramFolder(saved); }
};

} // namespace

TEST(RenderCommandEditions, EditionAndPreMergerViewOfNiigata)
{
    ProgramFolderGuard guard;
    QTemporaryDir dir;
    const QString folder = test::bundledDataDir();
    CollectingSink sink;
    auto render = [&](QStringList extra, const char* name) {
        const QString out = dir.path() + "/" + name;
        const int status = runRenderCommand(QStringList{"--areas", "16", "--folder", folder, "--no-names", "--out", out} + extra, sink);
        EXPECT_EQ(status, kRenderOk) << (sink.messages.empty() ? "" : sink.messages.back().text);
        return QImageReader(out).read().convertToFormat(QImage::Format_RGB32);
    };
    const QRgb town = rgbOf(DisplayState{}.TownColor), old = rgbOf(StdNTownColor);
    const QImage today = render({}, "today.png");
    const QImage of2000 = render({"--edition", "2000"}, "2000.png");
    const QImage preMerger = render({"--pre-merger"}, "premerger.png");
    ASSERT_FALSE(today.isNull());
    EXPECT_GT(countColour(of2000, town), countColour(today, town) * 3 / 2); // 112 municipalities, not 30
    EXPECT_EQ(countColour(today, old), 0);
    EXPECT_GT(countColour(preMerger, old), countColour(today, town) / 2);
    EXPECT_EQ(mapDataEdition(), QString()); // the command leaves no edition chosen

    sink.messages.clear();
    EXPECT_EQ(runRenderCommand(QStringList{"--areas", "16", "--edition", "1999", "--folder", folder, "--out",
                                           dir.path() + "/none.png"},
                               sink),
              kRenderBadArguments);
    ASSERT_FALSE(sink.messages.empty());
    EXPECT_EQ(sink.messages.back().text.rfind("行政区界データの 1999年版がありません", 0), 0u) << sink.messages.back().text;
    EXPECT_FALSE(parseRenderArguments(QStringList{"--areas", "16", "--edition", "二千", "--out", "m.png"}).options);
}
