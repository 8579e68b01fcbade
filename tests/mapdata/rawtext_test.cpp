/*
 * Tests that the point-line reader agrees with the general field split and the int32 parser, and
 * that a whole file is read exactly or not at all. RawFields and parseInt32 act as the reference:
 * for each line and each pair count from 1 to 5, parsePointLine must succeed exactly when the
 * reference finds enough fields and parses every one of them, and must give the same values.
 * readWholeFile is checked on an empty, a short and a file of about 300 KB, and on a missing path
 * and a folder.
 */
#include "mapdata/rawtext.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

using namespace oboro;

TEST(PointLines, ReadAsTheFieldsAndTheirNumbersWouldBe)
{
    // Numbers of up to eight digits are read eight bytes at a time where the line has
    // them: every length, sign, closing character and fault around those eight bytes
    // gives what the field split and parseInt32 give.
    const std::string lines[] = {
        "12345678,87654321,1,2,3,4,5,6,7,8",
        "1,2,3,4,5,6,7,8,9,0",
        "123456789,2147483647,-2147483648,+2147483647,00000000000000000001,7,8,9,10,11",
        "2147483648,1",
        "-2147483649,1",
        "99999999999999999999,1",
        "1234x678,1",
        "12345678x,1",
        "1234567,x",
        "1234 5678,1,2",
        " 175103, 173589 ,175126\t173533\n,175161,173496",
        "12345678",
        "1234567",
        "-12345678,-1",
        "+,1",
        "-,1",
        ",,1,2",
        "1,,2",
        "175103,173589,175126,173533,175161,173496,175160,173460,175249,173518",
        "175103,173589,175126,173533,175161,173496,175160,173460,175249,1735181234",
        "1\xff" "2345678,1",
        "",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        // The reference split of the line into fields.
        const RawFields fields(line);
        for (int pairs = 1; pairs <= 5; ++pairs) {
            SCOPED_TRACE(pairs);
            int32_t out[10] = {};
            const PointLineStatus st = parsePointLine(line, pairs, out);
            // Too few fields must fail: "12345678" has one field, so every pair count fails.
            if (fields.count() < 2 * pairs) {
                EXPECT_NE(st, PointLineStatus::Ok);
                continue;
            }
            // Only the first 2 × pairs fields matter; for the line ending in 1735181234, pairs 1
            // to 4 succeed and pairs 5 fails.
            bool numeric = true;
            for (int i = 0; i < 2 * pairs && numeric; ++i) {
                const std::optional<int32_t> v = parseInt32(fields[i]);
                numeric = v.has_value();
                if (numeric && st == PointLineStatus::Ok) {
                    EXPECT_EQ(out[i], *v) << i;
                }
            }
            EXPECT_EQ(st == PointLineStatus::Ok, numeric);
        }
    }
}

TEST(WholeFiles, AreReadWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    std::string big;
    // Numbers are appended until the text reaches 300000 bytes.
    for (int i = 0; big.size() < 300000; ++i)
        big += std::to_string(i) + ",";
    for (const std::string& bytes : {std::string(), std::string("A,1,2,町\n"), big}) {
        const std::string path = folder + "/f" + std::to_string(bytes.size());
        std::ofstream(path, std::ios::binary) << bytes;
        // An empty file gives an empty string, not nothing.
        EXPECT_EQ(readWholeFile(path), bytes);
    }
    // Both a missing path and a folder give no value.
    EXPECT_FALSE(readWholeFile(folder + "/none"));
    EXPECT_FALSE(readWholeFile(folder)); // a folder is no file
}
