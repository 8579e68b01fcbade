/*
 * Tests for MapPreload, which reads the map files for one set of areas and options ahead of time
 * and hands them out through a reader placed in front of a fallback reader. CountingReader is that
 * fallback: it reads the files through loadMapFiles as usual and counts how often it is asked. The
 * counts show whether a request took the preloaded files or went on to the fallback. Each test
 * points the program folder at the bundled data or at an empty temporary folder, and puts the
 * saved folder back afterwards.
 */
#include "app/renderpreload.h"

#include "common/paths.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace oboro;

namespace {

// A reader that counts its calls and reads as the session would.
struct CountingReader {
    // Number of requests that reached this fallback and were not answered from the preload.
    int calls = 0;
    MapSession::MapReader reader()
    {
        // The lambda captures this, so the CountingReader must outlive every copy of the returned
        // reader; the tests declare it outside the block that holds the preload.
        return [this](MapStore& target, const std::vector<int>& areas, const LoadOptions& opt, MessageSink& sink) {
            ++calls;
            return loadMapFiles(target, areas, opt, sink);
        };
    }
};

} // namespace

// Only the first request whose areas and options equal the preload's takes the preloaded files.
// Case one gets one fallback call, from the repeated request. Case two asks only {13} and case
// three asks with other options, so both of their requests fall back, for two calls.
TEST(MapPreload, TheSessionTakesThePreloadedFilesOnceForTheSameAreasAndOptions)
{
    const QString saved = programFolder();
    setProgramFolder(test::bundledDataDir());
    const LoadOptions opt{true, false};
    MapStore direct;
    CollectingSink directSink;
    // The files read straight into direct are the reference that a request served from the preload
    // must equal.
    ASSERT_TRUE(loadMapFiles(direct, {13, 14}, opt, directSink));

    struct Case {
        std::vector<int> areas;
        LoadOptions opt;
        int otherwiseCalls; // after the first and a second request
    };
    for (const Case& c : {Case{{13, 14}, opt, 1}, Case{{13}, opt, 2}, Case{{13, 14}, LoadOptions{true, true}, 2}}) {
        CountingReader otherwise;
        MapStore target;
        CollectingSink sink;
        {
            // The preload lives in this inner block, so it is gone before the fallback count and
            // the target are checked.
            MapPreload preload({13, 14}, opt);
            const MapSession::MapReader read = preload.reader(otherwise.reader());
            ASSERT_TRUE(read(target, c.areas, c.opt, sink));
            MapStore again;
            // A repeat of the same request must read the same Town line whichever reader answers
            // it.
            ASSERT_TRUE(read(again, c.areas, c.opt, sink));
            EXPECT_EQ(again.line(LineKind::Town).words(), target.line(LineKind::Town).words());
        }
        EXPECT_EQ(otherwise.calls, c.otherwiseCalls);
        EXPECT_EQ(target.selectedAreas, c.areas);
        // Full contents are compared only when the request asked for direct's own areas and did
        // not set preMergerBorders.
        if (c.areas == direct.selectedAreas && !c.opt.preMergerBorders) {
            for (int k = 0; k < kLineKindCount; ++k)
                EXPECT_EQ(target.lines[k].words(), direct.lines[k].words()) << k;
            EXPECT_EQ(target.newNames.count(), direct.newNames.count());
            EXPECT_EQ(target.municipalityCodes.size(), direct.municipalityCodes.size());
        }
    }
    setProgramFolder(saved);
}

// With no map file in the program folder, the preload's failure is reported when the session asks:
// the read returns false, one message names 13.MAP, and the fallback is never called.
TEST(MapPreload, AMissingMapFileIsToldWhenTheSessionAsks)
{
    const QString saved = programFolder();
    QTemporaryDir empty;
    setProgramFolder(empty.path());
    CountingReader otherwise;
    CollectingSink sink;
    MapStore target;
    // A value the failed read must leave as it is.
    target.selectedAreas = {5};
    {
        MapPreload preload({13}, LoadOptions{});
        EXPECT_FALSE(preload.reader(otherwise.reader())(target, {13}, LoadOptions{}, sink));
    }
    EXPECT_EQ(otherwise.calls, 0);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].title, kMapFileNotFoundTitle);
    EXPECT_NE(sink.messages[0].text.find("13.MAP"), std::string::npos);
    EXPECT_EQ(target.selectedAreas, std::vector<int>{5}); // untouched
    setProgramFolder(saved);
}

TEST(MapPreload, TheCodeListIsReadOnlyWhenAsked)
{
    // The command reads the municipality code list only for a paint that goes by it; a
    // read without it is not the session's read with it.
    const QString saved = programFolder();
    setProgramFolder(test::bundledDataDir());
    // The preload reads with the code flag of the first request, which therefore takes it without
    // a fallback call. The second request flips the flag and must fall back, and its store holds
    // codes only when it asked for them.
    for (const bool codes : {false, true}) {
        SCOPED_TRACE(codes);
        CountingReader otherwise;
        CollectingSink sink;
        MapStore target;
        {
            MapPreload preload({13}, LoadOptions{true, false, codes});
            const MapSession::MapReader read = preload.reader(otherwise.reader());
            ASSERT_TRUE(read(target, {13}, LoadOptions{true, false, codes}, sink));
            EXPECT_EQ(otherwise.calls, 0);
            MapStore other;
            ASSERT_TRUE(read(other, {13}, LoadOptions{true, false, !codes}, sink));
            EXPECT_EQ(otherwise.calls, 1);
            EXPECT_EQ(other.municipalityCodes.empty(), codes);
        }
        EXPECT_EQ(target.municipalityCodes.empty(), !codes);
        EXPECT_GT(target.line(LineKind::Town).wordCount(), 0);
    }
    setProgramFolder(saved);
}
