/*
 * Helpers for program start: the map data's date as text and as a packed number, the program
 * folder chosen from `--folder`, and the start screen. `startScreenTexts` builds the positioned
 * lines, and `drawStartScreen` writes them with one font after sizing the canvas.
 * `missingMapDataMessage` gives the single message shown when the data folder holds no map file.
 */
#include "app/startup.h"

#include "common/paths.h"
#include "mapdata/datasource.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace oboro {

std::optional<QDate> scanDataDate(const QString& folder)
{
    return newestMapFileDate(folder);
}

int packDataDate(const QDate& date)
{
    // An invalid date packs as 0.
    if (!date.isValid())
        return 0;
    // Month and day fill the last four decimal digits, so each year after 1980 adds 10000, and
    // years before 1980 give negative values.
    return (date.year() - 1980) * 10000 + date.month() * 100 + date.day();
}

std::string formatDate(const QDate& date)
{
    char buf[32];
    // `snprintf` truncates instead of overrunning if the text outgrows the 32 bytes.
    std::snprintf(buf, sizeof buf, "%d/%02d/%02d", date.year(), date.month(), date.day());
    return buf;
}

std::string fileDateText(const QString& path)
{
    const QFileInfo info(path);
    // A missing file gives an empty string, not a date.
    if (!info.exists())
        return {};
    return formatDate(info.lastModified().date());
}

FolderChoice chooseProgramFolder(const QString& named, const QString& currentDir)
{
    if (named.isEmpty())
        return {QDir(currentDir).absolutePath(), {}};
    // A relative name is resolved against `currentDir`, and an absolute name is kept as it is.
    const QString folder = QDir(currentDir).absoluteFilePath(named);
    // A missing path or a plain file both count as no folder; the error quotes the name as given.
    if (!QFileInfo(folder).isDir())
        return {QString(), "フォルダがありません: " + named.toStdString()};
    return {QDir(folder).absolutePath(), {}};
}

std::vector<StartText> startScreenTexts(const std::optional<QDate>& dataDate, const std::optional<QDate>& railDate)
{
    std::vector<StartText> texts = {
        {20, 225, "←　都道府県名一覧から選択して描くときはこちらです"},
        {20, 430, "←　市区町村名から検索して描くときはこちらです"},
        {20, 35, "　　ウオッちず"},
        {20, 55, "←　国土地理院地図閲覧"},
        {20, 75, "　　サービスへ接続"},
        {70, 270, "範囲指定ボタンをクリックし，地図上でマウスをドラッグして"},
        {70, 310, "指定した範囲の拡大地図を描くことができます"},
        {20, 370, "←　鉄道路線図を描くときは，鉄道路線図にチェックを入れます"},
        {200, 40, "　　　マウスによる地図画像の操作"},
        {200, 65, "　　　 （600×600ピクセル以下）"},
        {200, 100, "ダブルクリック：　　      　中心設定"},
        {200, 125, "マウスホイール：     　 　地図範囲の拡大・縮小"},
        {200, 150, "Shift+マウスホイール：　地図範囲の上下移動"},
        {200, 175, "Ctrl + マウスホイール： 地図範囲の左右移動"},
    };
    // A date that is present but invalid is treated like no date, giving the two-line notice
    // instead.
    if (dataDate && dataDate->isValid()) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "使用している行政区界データの最終更新日は %d/%02d/%02d です", dataDate->year(),
                      dataDate->month(), dataDate->day());
        texts.push_back({143, 480, buf});
    } else {
        // Two lines from the left edge: the whole message fits the 600-pixel screen.
        texts.push_back({20, 480, "行政区界データ（mapdata フォルダの地図ファイル）が見つかりません"});
        texts.push_back({20, 500, "地図データのあるフォルダを oboro --folder フォルダ で指定してください"});
    }
    // Without a valid railway date, no railway line is added at all.
    if (railDate && railDate->isValid()) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "　　　　 　　鉄道路線データの最終更新日は %d/%02d/%02d です", railDate->year(),
                      railDate->month(), railDate->day());
        // Under the boundary data's date, as far left: further right its end would be cut off.
        texts.push_back({143, 520, buf});
    }
    return texts;
}

void drawStartScreen(Canvas& canvas, Color background, const std::optional<QDate>& dataDate,
                     const std::optional<QDate>& railDate)
{
    canvas.resize(1800, 1800, background);
    canvas.resize(600, 600, background);
    canvas.clear(background);
    canvas.setBrush(background, BrushStyle::Clear);
    canvas.setFont(kStartTextSize, kStartTextColor);
    for (const StartText& t : startScreenTexts(dataDate, railDate))
        canvas.textOut(t.x, t.y, t.text);
}

Message missingMapDataMessage(const QString& folder)
{
    // The message names the `mapdata` folder under the given folder, the place the user is told to
    // fill.
    const std::string where = QDir(folder).filePath(QStringLiteral("mapdata")).toStdString();
    return Message{"地図データが見つかりません。\n" + where +
                       " に地図ファイル（01.MAP など）がありません。\n"
                       "地図データのあるフォルダを oboro --folder フォルダ で指定してください。",
                   "地図データがありません", MessageIcon::Exclamation};
}

} // namespace oboro
