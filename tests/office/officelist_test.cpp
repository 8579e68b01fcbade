// Office lists: reading (bad lines told and passed over), the edits that keep every other
// byte, the refusals that leave the file as it was, and the saved fuzz inputs.
#include "office/officelist.h"

#include "common/textfile.h"
#include "fuzz/officetargets.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace oboro {
namespace {

// Dereferences the conversion result without a check, so each string passed to it must be writable
// in Shift JIS.
std::string sjis(const std::string& utf8) { return *utf8ToSjis(utf8); }

// Three offices, Windows and Unix line ends mixed, a blank line, no line end at the end.
const std::string kList = sjis("141305,川崎市,かわさきし,,,,https://www.city.kawasaki.jp/,,\r\n"
                               "142042,鎌倉市,かまくらし,,,,https://www.city.kamakura.kanagawa.jp/,,\n"
                               "\n"
                               "142051,藤沢市,ふじさわし,251-8601,藤沢市朝日町1-1,0466-25-1111,https://www.city.fujisawa.kanagawa.jp/,,");

TEST(OfficeList, RecordsAreReadWithEmptyFieldsEmpty)
{
    const OfficeList list = parseOfficeList(kList, "13神奈川県役所.csv");
    ASSERT_EQ(list.records.size(), 3u);
    EXPECT_TRUE(list.problems.empty());
    const OfficeRecord& kamakura = list.records[1].record;
    EXPECT_EQ(list.records[1].line, 2);
    EXPECT_EQ(kamakura[OfficeField::Name], "鎌倉市");
    EXPECT_EQ(kamakura[OfficeField::PostalCode], "");
    EXPECT_EQ(kamakura[OfficeField::Telephone], "");
    EXPECT_EQ(kamakura[OfficeField::HomePage], "https://www.city.kamakura.kanagawa.jp/");
    EXPECT_EQ(list.records[2].record[OfficeField::Address], "藤沢市朝日町1-1");
    // Codes shorter than six digits are padded with leading zeros, for example "1100" becomes
    // "001100", while an empty code stays empty.
    EXPECT_EQ(officeCodeText("1100"), "001100");
    EXPECT_EQ(officeCodeText(""), "");
}

TEST(OfficeList, BadLinesAreToldWithFileAndLineAndPassedOver)
{
    const struct {
        std::string line;
        const char* why;
    } cases[] = {
        {"\x81\x20,x", "はシフトJISではない"},
        {std::string(260, 'a'), "が長すぎる"},
        {sjis("141305,,かわさきし"), "に団体名がない"},
        {"141305", "に団体名がない"},
    };
    for (const auto& c : cases) {
        const OfficeList list = parseOfficeList(kList.substr(0, kList.find('\n') + 1) + c.line + "\n", "13神奈川県役所.csv");
        ASSERT_EQ(list.records.size(), 1u) << c.why;
        ASSERT_EQ(list.problems.size(), 1u) << c.why;
        // Every message names the file, the line number and the reason, then says the line was
        // skipped.
        EXPECT_EQ(list.problems[0], std::string("市町村情報ファイル 13神奈川県役所.csv の 2 行目") + c.why + "ので読み飛ばしました");
    }
}

TEST(OfficeList, AChangedRecordIsWrittenReadBackAndEveryOtherByteKept)
{
    QTemporaryDir dir;
    const std::string path = test::writeFile(dir.path(), "13神奈川県役所.csv", kList);
    OfficeEdit e;
    e.kind = OfficeEdit::Kind::Change;
    e.name = "鎌倉市";
    e.record.fields = {"142042", "鎌倉市", "かまくらし", "248-8686", "鎌倉市御成町18-10", "0467-23-3000",
                       "https://www.city.kamakura.kanagawa.jp/", "", ""};
    std::string error;
    ASSERT_TRUE(rewriteOfficeList(path, e, error)) << error;
    const std::string after = test::readFileBytes(path);
    const std::string line2 = sjis("142042,鎌倉市,かまくらし,248-8686,鎌倉市御成町18-10,0467-23-3000,"
                                   "https://www.city.kamakura.kanagawa.jp/,,\n");
    // start and end bound the 鎌倉市 line together with its '\n', leaving the CRLF first line and the
    // unterminated last line outside the swapped span.
    const size_t start = kList.find('\n') + 1;
    const size_t end = kList.find('\n', start) + 1;
    EXPECT_EQ(after, kList.substr(0, start) + line2 + kList.substr(end));
    const OfficeList back = readOfficeList(path);
    ASSERT_EQ(back.records.size(), 3u);
    // Reading the file back must give the same nine fields that were written.
    EXPECT_EQ(back.records[1].record, e.record);
    // No temporary file is left beside the list.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(OfficeList, AddedAndDeletedRecords)
{
    OfficeEdit add;
    add.kind = OfficeEdit::Kind::Add;
    add.record.fields = {"143821", "箱根町", "はこねまち", "250-0398", "足柄下郡箱根町湯本256", "0460-85-7111", "", "", ""};
    const std::string added = applyOfficeEdit(kList, add);
    // kList does not end in a line end, so an added record is preceded by "\n" and then gets its
    // own.
    EXPECT_EQ(added, kList + "\n" + sjis(officeRecordLine(add.record)) + "\n");
    OfficeEdit del;
    del.kind = OfficeEdit::Kind::Delete;
    del.code = "142042";
    del.telephone = "";
    int touched = 0;
    // A delete picks its line by code and telephone, and touched reports that one line was
    // removed; the 鎌倉市 line goes together with its '\n'.
    const std::string deleted = applyOfficeEdit(kList, del, &touched);
    EXPECT_EQ(touched, 1);
    const size_t start = kList.find('\n') + 1;
    EXPECT_EQ(deleted, kList.substr(0, start) + kList.substr(kList.find('\n', start) + 1));
}

TEST(OfficeList, ARecordTheListCannotHoldIsRefusedAndTheFileKept)
{
    QTemporaryDir dir;
    const std::string path = test::writeFile(dir.path(), "13神奈川県役所.csv", kList);
    const struct {
        int field;
        std::string value;
        const char* why;
    } cases[] = {
        {4, "鎌倉市御成町 18-10", "所在地 にコンマ・スペースなどの使えない文字があります"},
        {5, "0467,23", "電話番号 にコンマ・スペースなどの使えない文字があります"},
        {2, "かまくら🏯", "ふりがな にシフトJISで書けない文字があります"},
    };
    for (const auto& c : cases) {
        OfficeEdit e;
        e.kind = OfficeEdit::Kind::Change;
        e.name = "鎌倉市";
        e.record.fields = {"142042", "鎌倉市", "かまくらし", "248-8686", "鎌倉市御成町18-10", "0467-23-3000", "", "", ""};
        // Fields 4, 5 and 2 are the address, the telephone and the reading: a space or comma
        // breaks a CSV line, and the emoji has no Shift JIS form.
        e.record.fields[static_cast<size_t>(c.field)] = c.value;
        std::string error;
        EXPECT_FALSE(rewriteOfficeList(path, e, error)) << c.why;
        // The reason and the note that the file was left alone are joined by "。\n".
        EXPECT_EQ(error, std::string(c.why) + "。\n市町村情報ファイル 13神奈川県役所.csv は書き換えていません");
        EXPECT_EQ(test::readFileBytes(path), kList);
    }
}

TEST(OfficeList, AListThatCannotBeWrittenStaysAsItWas)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into a read-only folder";
    QTemporaryDir dir;
    const std::string path = test::writeFile(dir.path(), "13神奈川県役所.csv", kList);
    // The folder loses its write permission while the list file itself is not touched, so the
    // rewrite fails and must leave the file as it was.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    OfficeEdit e;
    e.kind = OfficeEdit::Kind::Delete;
    e.code = "142042";
    std::string error;
    EXPECT_FALSE(rewriteOfficeList(path, e, error));
    // Write permission comes back right after the call, so the temporary folder can still be
    // removed when the test ends.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(error, "市町村情報ファイル 13神奈川県役所.csv を書き込めません。ファイルは元のままです");
    EXPECT_EQ(test::readFileBytes(path), kList);
}

TEST(OfficeList, SavedFuzzInputsPassTheTargetChecks)
{
    const QDir dir(QStringLiteral(OBORO_SOURCE_DIR "/fuzz/corpus/officelist"));
    int files = 0;
    for (const QString& f : dir.entryList(QDir::Files)) {
        // Each failure is tagged with the name of the corpus file that caused it.
        SCOPED_TRACE(f.toStdString());
        const std::string bytes = test::readFileBytes(dir.filePath(f).toStdString());
        fuzz::officeListInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++files;
    }
    // At least one file must be found, so an empty or misplaced corpus folder does not let the
    // test pass with nothing checked.
    EXPECT_GT(files, 0);
}

} // namespace
} // namespace oboro
