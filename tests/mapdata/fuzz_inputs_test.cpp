// The saved fuzz inputs (seed corpus and inputs that once found a fault) run through the
// same checks as the fuzz targets, so the normal and sanitizer suites keep them fixed.
#include "fuzz/targets.h"
#include "support/testsupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace oboro {
namespace {

// Pairs the folder name used under fuzz/corpus and fuzz/regressions with the function that runs
// one input through that target's checks; the name also becomes the test name.
struct Target {
    const char* name;
    void (*body)(const uint8_t*, size_t);
};

// One test instance per Target value, so each fuzz target passes or fails on its own.
class FuzzInputs : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzInputs, SavedInputsPassTheTargetChecks)
{
    const Target& t = GetParam();
    int files = 0;
    // Both folders are walked for the same target, and the file count spans them together, so a
    // target may keep its inputs in either one.
    for (const char* kind : {"corpus", "regressions"}) {
        const QDir dir(QString(OBORO_SOURCE_DIR) + "/fuzz/" + kind + "/" + t.name);
        for (const QString& f : dir.entryList(QDir::Files)) {
            SCOPED_TRACE(f.toStdString());
            // The whole file goes in as raw bytes, NULs and non-text bytes included, so the body
            // gets the same bytes a fuzzer would pass it.
            const std::string bytes = test::readFileBytes(dir.filePath(f).toStdString());
            t.body(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++files;
        }
    }
    // Without this, a renamed or empty folder would pass with nothing run; at least one saved
    // input must exist across both folders.
    EXPECT_GT(files, 0) << "no saved inputs for " << t.name;
}

// The name generator returns the folder name, so the mapfile case is reported as
// Targets/FuzzInputs.SavedInputsPassTheTargetChecks/mapfile.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs,
                         ::testing::Values(Target{"fields", fuzz::fieldsInput}, Target{"dms", fuzz::dmsInput},
                                           Target{"mapfile", fuzz::mapFileInput},
                                           Target{"namelists", fuzz::nameListsInput},
                                           Target{"history", fuzz::historyInput},
                                           Target{"readings", fuzz::readingsInput},
                                           Target{"stamps", fuzz::stampsInput},
                                           Target{"legend", fuzz::legendInput},
                                           Target{"paintfile", fuzz::paintFileInput},
                                           Target{"datapaint", fuzz::dataPaintInput},
                                           Target{"linefile", fuzz::lineFileInput},
                                           Target{"labelfile", fuzz::labelFileInput},
                                           Target{"workfile", fuzz::workFileInput},
                                           Target{"mountainfile", fuzz::mountainFileInput}),
                         [](const ::testing::TestParamInfo<Target>& i) { return std::string(i.param.name); });

} // namespace
} // namespace oboro
