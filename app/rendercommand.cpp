/*
 * Turns the arguments of the render command into checked RenderOptions, has a drawer make the
 * picture, writes it as an image file and returns an exit status. parseRenderArguments matches
 * each option against the kRenderOptions table and checks its value. prepareRenderCommand makes
 * the paths absolute, checks the folder and edition and sets both as the program's.
 * runRenderCommand runs preparing, the ready hook and drawing in that order, then restores the
 * edition. renderCommandMain supplies a console sink, a workspace that starts reading map files
 * early, and a GUI application built only once the arguments pass.
 */
#include "app/rendercommand.h"

#include "common/canvas.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "view/mapexport.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace oboro {

namespace {

std::string str(const QString& s) { return s.toStdString(); }

std::optional<ImageFormat> formatOfName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return ImageFormat::Png;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return ImageFormat::Jpeg;
    if (suffix == QLatin1String("bmp"))
        return ImageFormat::Bmp;
    return std::nullopt;
}

// The options of the command and whether each takes a value: a new option is a row
// here and a branch in parseRenderArguments.
struct RenderOptionSpec {
    const char* name;
    bool takesValue;
};
// parseRenderArguments uses this table only to learn whether a name is known and whether it
// consumes a value; the name must still match a branch there, or it is refused as unknown.
constexpr RenderOptionSpec kRenderOptions[] = {
    {"--help", false},   {"-h", false},          {"--areas", true},   {"--size", true},
    {"--reduce", true},  {"--dpi", true},        {"--tokyo-datum", false}, {"--no-names", false}, {"--prefecture-names", false},
    {"--circle", true},  {"--marks", true},      {"--legend", true},  {"--lines", true},
    {"--labels", true},  {"--paint", true},      {"--data", true},    {"--classes", true},
    {"--class-method", true}, {"--folder", true}, {"--out", true}, {"--work", true},
    {"--mountains", false}, {"--islands", false},
    {"--railways", false}, {"--stations", false}, {"--main-stations", false},
    {"--edition", true}, {"--pre-merger", false},
};

// Exact, case-sensitive match by linear search; an inline value has already been cut off, so
// --size=1200 is looked up as --size.
const RenderOptionSpec* renderOption(const QString& name)
{
    for (const RenderOptionSpec& o : kRenderOptions)
        if (name == QLatin1String(o.name))
            return &o;
    return nullptr;
}

} // namespace

std::optional<CircleRequest> parseCircleRequest(const QString& value, std::string& why)
{
    // Empty parts are kept so the number of commas decides the shape: 139.7,35.7,10 is three
    // parts, 139.7,35.7,10,3 is four, and any other count is refused before a number is read.
    const QStringList parts = value.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() != 3 && parts.size() != 4) {
        why = "--circle は 経度,緯度,半径[,個数] の形で指定してください: " + str(value);
        return std::nullopt;
    }
    CircleRequest c;
    const std::optional<double> lon = strictReal(str(parts[0]));
    const std::optional<double> lat = strictReal(str(parts[1]));
    // The test is negated, so a NaN, for which every comparison is false, would be refused along
    // with out-of-range degrees.
    if (!lon || !(*lon >= -180.0 && *lon <= 180.0)) {
        why = "--circle の経度は -180 から 180 までの度で指定してください: " + str(parts[0].trimmed());
        return std::nullopt;
    }
    if (!lat || !(*lat >= -90.0 && *lat <= 90.0)) {
        why = "--circle の緯度は -90 から 90 までの度で指定してください: " + str(parts[1].trimmed());
        return std::nullopt;
    }
    c.lon = *lon;
    c.lat = *lat;
    const std::optional<int> km = strictInt(str(parts[2]));
    if (!km || *km < 1 || *km > 20000) {
        why = "--circle の半径は 1 から 20000 までの整数 (km) です: " + str(parts[2].trimmed());
        return std::nullopt;
    }
    c.km = *km;
    // Without a fourth part count keeps its default of one; 139.7,35.7,10,3 asks for circles at
    // 10, 20 and 30 km.
    if (parts.size() == 4) {
        const std::optional<int> count = strictInt(str(parts[3]));
        if (!count || *count < 1 || *count > kMaxCircleCount) {
            why = "--circle の円の数は 1 から " + std::to_string(kMaxCircleCount) + " までの整数です: " +
                  str(parts[3].trimmed());
            return std::nullopt;
        }
        c.count = *count;
    }
    return c;
}

// Shown for --help with no icon, so renderCommandMain's sink prints it on standard output rather
// than standard error.
std::string renderUsage()
{
    return "使い方: oboro render --work 作業.obr [--size 600|1200|...|7200] [--tokyo-datum] [--folder フォルダ] --out 地図.png\n"
           "       oboro render --areas 13,14 [--size 600|1200|...|7200] [--reduce 1..5] [--dpi 96|300|600]\n"
           "                    [--tokyo-datum] [--no-names] [--prefecture-names]\n"
           "                    [--edition 2000|2005|2010] [--pre-merger] [--circle 経度,緯度,半径[,個数]]...\n"
           "                    [--marks 記号.mrk|記号.mks]...\n"
           "                    [--legend 凡例.exp]\n"
           "                    [--paint ファイル.pnt] [--data ファイル.csv [--classes 2～8] [--class-method equal|quantile]]\n"
           "                    [--lines 地図線ファイル.adl]...\n"
           "                    [--labels ラベル.lbl]...\n"
           "                    [--mountains] [--islands]\n"
           "                    [--railways [--stations | --main-stations]]\n"
           "                    [--folder フォルダ] --out 地図.png|.jpg|.bmp\n"
           "  --areas        描く地域の番号 (1～52) をコンマで区切って指定\n"
           "  --work         作業ファイル (.obr) の地図を画面と同じに描く (--areas の代わり)\n"
           "  --size         画像サイズ: 600 の倍数で 7200 まで (既定 600)。1800 を超えると印刷用で、\n"
           "                 線の幅や文字も 1800 の画像と同じ割合で大きく描く\n"
           "  --reduce       縮小 (画像の一辺 = サイズ ÷ 縮小, 既定 1)\n"
           "  --dpi          ファイルに書く解像度 (既定は 1800 を超えるサイズで 300, ほかは 96)\n"
           "  --tokyo-datum  日本測地系で描く (既定は世界測地系)\n"
           "  --no-names     市区町村名を描かない\n"
           "  --prefecture-names  都道府県名と県庁所在地を描く\n"
           "  --edition      古い年版の行政区界で描く (mapdata の中の 2000mapdata などから読む)\n"
           "  --pre-merger   旧市町村界と旧市町村名を描く (メイン画面の 旧 と 旧市町村)\n"
           "  --circle       距離円 (何度でも指定可): 中心の経度,緯度 (度, 描く測地系の値),\n"
           "                 半径 (km, 整数), 同心円の数 (既定 1)\n"
           "  --marks        地図記号ファイル (.mrk, .mks) の記号を描く (何度でも指定可)\n"
           "  --legend       凡例ファイル (.exp) の地図凡例を描く\n"
           "  --paint        ペイントファイルの塗りを描く\n"
           "  --data         データファイルで塗る: x,y と「カラー」「パターン」の列, または\n"
           "                 「コード」か「市区町村名」と値の列 (値の階級ごとに塗り色 1, 2, … で塗る)\n"
           "  --classes      値の階級の数 (2～8, 既定 5)\n"
           "  --class-method 階級の分け方: equal (等間隔, 既定) か quantile (分位数)\n"
           "  --lines        地図線ファイル (.adl) を描く (何度でも指定可)\n"
           "  --labels       ラベルファイル (.lbl) のラベルを描く (何度でも指定可)\n"
           "  --mountains    山名を描く (Mapdata/Mountain の山名ファイルから)\n"
           "  --islands      島名を描く (Mapdata/Islands の島名ファイルから)\n"
           "  --railways     鉄道路線を描く (プログラムフォルダの 鉄道路線 から)\n"
           "  --stations     すべての駅名を描く (--railways と一緒に)\n"
           "  --main-stations 主要駅名を描く (--railways と一緒に)\n"
           "  --folder       地図データのあるプログラムフォルダ (既定は現在のフォルダ)\n"
           "  --out          出力ファイル (拡張子で PNG, JPEG, BMP を選ぶ)";
}

// Reads the arguments left to right; each option is either a flag or a name whose value follows in
// the next argument or after = in the same one. The first bad argument ends parsing with its
// Japanese reason in error and no options; --help ends it at once with help set. The rules that
// join options (areas or work, out, stations with railways, classes with data) are checked only
// after the loop, so option order does not matter to them.
RenderArguments parseRenderArguments(const QStringList& args)
{
    RenderArguments result;
    RenderOptions o;
    bool haveAreas = false;
    bool classesGiven = false; // --classes or --class-method
    // Every refusal goes through here; options is never set before the end, so a caller tells a
    // refusal by its missing options and non-empty error.
    const auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };

    for (qsizetype i = 0; i < args.size(); ++i) {
        QString name = args[i];
        std::optional<QString> inlineValue;
        // Only long options take an inline value, split at the first =: --out=a=b.png gives --out
        // and a=b.png, while -h=1 stays whole and is refused as unknown.
        if (name.startsWith(QLatin1String("--")) && name.contains(QLatin1Char('='))) {
            inlineValue = name.mid(name.indexOf(QLatin1Char('=')) + 1);
            name = name.left(name.indexOf(QLatin1Char('=')));
        }
        const RenderOptionSpec* spec = renderOption(name);
        // A word without a leading dash passes here and reaches the extra-argument refusal at the
        // end of the chain.
        if (!spec && name.startsWith(QLatin1Char('-')))
            return fail("不明なオプションです: " + str(name));
        const bool takesValue = spec && spec->takesValue;
        QString value;
        if (takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else {
                if (i + 1 >= args.size())
                    return fail(str(name) + " の値がありません");
                // A value taken from the next argument is never looked up as an option, so
                // --circle -70.5,35,10 reads -70.5,35,10 as its value.
                value = args[++i];
            }
        } else if (inlineValue) {
            // A flag given a value, as --railways=1, is refused rather than ignored.
            return fail(str(name) + " は値をとりません");
        }

        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            // Arguments after --help are not read, so a bad one there does not stop the usage
            // text; bad ones before it have already failed.
            result.help = true;
            return result;
        } else if (name == QLatin1String("--areas")) {
            // A later --areas replaces an earlier one; 14,13,14 becomes 13,14 after sorting and
            // dropping repeats.
            o.areas.clear();
            const QStringList parts = value.split(QLatin1Char(','), Qt::KeepEmptyParts);
            for (const QString& part : parts) {
                const std::optional<int> code = strictInt(str(part));
                if (!code || *code < 1 || *code > 52)
                    return fail("地域番号は 1 から 52 までの整数です: " + str(part.trimmed()));
                o.areas.push_back(*code);
            }
            std::sort(o.areas.begin(), o.areas.end());
            o.areas.erase(std::unique(o.areas.begin(), o.areas.end()), o.areas.end());
            haveAreas = true;
        } else if (name == QLatin1String("--size")) {
            const std::optional<int> size = strictInt(str(value));
            if (!size || !isPrintSide(*size))
                return fail("--size は 600 から 7200 までの 600 の倍数です: " + str(value));
            o.size = *size;
            // Marks an explicit size, so a work file's saved image size is overridden only when
            // --size was given.
            o.sizeGiven = true;
        } else if (name == QLatin1String("--dpi")) {
            const std::optional<int> dpi = strictInt(str(value));
            // A dpi of 0, left when --dpi is absent, lets dpiInEffect choose: kPrintDpi for sizes
            // above 1800, kScreenDpi otherwise.
            if (!dpi || !(*dpi == kScreenDpi || isPrintDpi(*dpi)))
                return fail("--dpi は 96, 300, 600 のいずれかです: " + str(value));
            o.dpi = *dpi;
        } else if (name == QLatin1String("--reduce")) {
            const std::optional<int> reduce = strictInt(str(value));
            if (!reduce || *reduce < 1 || *reduce > 5)
                return fail("--reduce は 1 から 5 までの整数です: " + str(value));
            // The image side is 600 × (size / 600) / reduce, so --size 1200 --reduce 3 gives 400
            // pixels.
            o.reduce = *reduce;
        } else if (name == QLatin1String("--tokyo-datum")) {
            o.tokyoDatum = true;
        } else if (name == QLatin1String("--prefecture-names")) {
            o.prefectureNames = true;
        } else if (name == QLatin1String("--no-names")) {
            o.noNames = true;
        } else if (name == QLatin1String("--mountains")) {
            o.mountains = true;
        } else if (name == QLatin1String("--islands")) {
            o.islands = true;
        } else if (name == QLatin1String("--edition")) {
            const std::optional<int> year = strictInt(str(value));
            // Only the range of the year is checked here; whether its folder exists is checked in
            // prepareRenderCommand.
            if (!year || *year < 1900 || *year > 2999)
                return fail("--edition は行政区界データの年 (2000, 2005, 2010 など) です: " + str(value));
            o.edition = *year;
        } else if (name == QLatin1String("--pre-merger")) {
            o.preMerger = true;
        } else if (name == QLatin1String("--circle")) {
            std::string why;
            const std::optional<CircleRequest> circle = parseCircleRequest(value, why);
            if (!circle)
                return fail(why);
            // Each --circle adds one request, kept in the order given.
            o.circles.push_back(*circle);
        } else if (name == QLatin1String("--marks")) {
            const QString suffix = QFileInfo(value).suffix().toLower();
            // The suffix is lowercased first, so .MRK and .Mks pass too.
            if (suffix != QLatin1String("mrk") && suffix != QLatin1String("mks"))
                return fail("--marks の地図記号ファイルの拡張子は .mrk か .mks です: " + str(value));
            o.marks << value;
        } else if (name == QLatin1String("--legend")) {
            if (value.isEmpty())
                return fail("--legend の凡例ファイル名が空です");
            o.legend = value;
        } else if (name == QLatin1String("--paint") || name == QLatin1String("--data")) {
            if (value.isEmpty())
                return fail(str(name) + " のファイル名が空です");
            (name == QLatin1String("--paint") ? o.paintFile : o.dataFile) = value;
        } else if (name == QLatin1String("--classes")) {
            const std::optional<int> classes = strictInt(str(value));
            if (!classes || *classes < 2 || *classes > 8)
                return fail("--classes は 2 から 8 までの整数です: " + str(value));
            o.classes = *classes;
            // classesGiven lets the check after the loop refuse --classes or --class-method
            // without --data, whichever comes first.
            classesGiven = true;
        } else if (name == QLatin1String("--class-method")) {
            if (value != QLatin1String("equal") && value != QLatin1String("quantile"))
                return fail("--class-method は equal か quantile です: " + str(value));
            o.quantiles = value == QLatin1String("quantile");
            classesGiven = true;
        } else if (name == QLatin1String("--lines")) {
            if (value.isEmpty())
                return fail("--lines のファイル名が空です");
            o.lines << value;
        } else if (name == QLatin1String("--labels")) {
            if (value.isEmpty())
                return fail("--labels のファイル名が空です");
            o.labelFiles.push_back(value);
        } else if (name == QLatin1String("--railways")) {
            o.railways = true;
        } else if (name == QLatin1String("--stations") || name == QLatin1String("--main-stations")) {
            // Any second station option is refused, even the same one repeated.
            if (o.stations != RenderStations::None)
                return fail("--stations と --main-stations はどちらか一つを指定してください");
            o.stations = name == QLatin1String("--stations") ? RenderStations::All : RenderStations::Main;
        } else if (name == QLatin1String("--work")) {
            if (value.isEmpty())
                return fail("--work の作業ファイル名が空です");
            o.workFile = value;
        } else if (name == QLatin1String("--folder")) {
            if (value.isEmpty())
                return fail("--folder のフォルダ名が空です");
            o.folder = value;
        } else if (name == QLatin1String("--out")) {
            const std::optional<ImageFormat> format = formatOfName(value);
            if (!format)
                return fail("出力ファイルの拡張子は .png, .jpg, .bmp のいずれかにしてください: " + str(value));
            o.out = value;
            o.format = *format;
        } else if (name.startsWith(QLatin1Char('-'))) {
            return fail("不明なオプションです: " + str(name));
        } else {
            return fail("余分な引数があります: " + str(name));
        }
    }
    // Exactly one source is required: --areas or --work, not both and not neither.
    if (haveAreas && !o.workFile.isEmpty())
        return fail("--areas と --work は同時に指定できません");
    if (!haveAreas && o.workFile.isEmpty())
        return fail("--areas で描く地域の番号を指定してください");
    if (o.out.isEmpty())
        return fail("--out で出力ファイルを指定してください");
    if (o.stations != RenderStations::None && !o.railways)
        return fail("--stations と --main-stations は --railways と一緒に指定してください");
    if (classesGiven && o.dataFile.isEmpty())
        return fail("--classes と --class-method は --data と一緒に指定してください");
    result.options = std::move(o);
    return result;
}

namespace {

// The options to draw, or the exit status to end with (kRenderOk after --help).
struct PreparedRender {
    std::optional<RenderOptions> options;
    int status = kRenderOk;
};

// Parses the arguments, makes the paths absolute, checks the folder and the edition and
// sets them as the program's.
PreparedRender prepareRenderCommand(const QStringList& args, MessageSink& sink)
{
    PreparedRender result;
    const RenderArguments parsed = parseRenderArguments(args);
    if (parsed.help) {
        sink.show(renderUsage(), "render");
        return result;
    }
    if (!parsed.options) {
        sink.show(parsed.error + "\n" + kRenderHelpHint, "引数エラー", MessageIcon::Exclamation);
        result.status = kRenderBadArguments;
        return result;
    }
    RenderOptions options = *parsed.options;
    // The output is named relative to where the command was started, whatever --folder says.
    options.out = QFileInfo(options.out).absoluteFilePath();
    // Every input file is resolved the same way, against the current directory, before the program
    // folder is set.
    for (QString& marks : options.marks)
        marks = QFileInfo(marks).absoluteFilePath();
    for (QString* file : {&options.paintFile, &options.dataFile, &options.workFile})
        if (!file->isEmpty())
            *file = QFileInfo(*file).absoluteFilePath();
    for (QString& line : options.lines)
        line = QFileInfo(line).absoluteFilePath();
    for (QString& file : options.labelFiles)
        file = QFileInfo(file).absoluteFilePath();
    // With no --folder the current directory is the program folder; either way it must be an
    // existing directory.
    const QString folder = options.folder.isEmpty() ? QDir::currentPath() : options.folder;
    if (!QFileInfo(folder).isDir()) {
        sink.show("フォルダがありません: " + str(QDir::toNativeSeparators(folder)), "引数エラー", MessageIcon::Exclamation);
        result.status = kRenderBadArguments;
        return result;
    }
    options.folder = QFileInfo(folder).absoluteFilePath();
    // An older edition is read from its own year folder; the map data folder is left as it is.
    const QString edition = options.edition ? QStringLiteral("%1mapdata").arg(options.edition) : QString();
    if (!edition.isEmpty() && !QFileInfo(resolvePath(options.folder, ("mapdata/" + edition).toStdString())).isDir()) {
        sink.show("行政区界データの " + std::to_string(options.edition) + "年版がありません: " +
                      str(QDir::toNativeSeparators(resolvePath(options.folder, ("mapdata/" + edition).toStdString()))),
                  "引数エラー", MessageIcon::Exclamation);
        result.status = kRenderBadArguments;
        return result;
    }
    // Both are program-wide state and are set before returning, so the ready hook and the drawer
    // see them.
    setProgramFolder(options.folder);
    setMapDataEdition(edition);
    result.options = std::move(options);
    return result;
}

int drawAndWriteRender(const RenderOptions& options, MessageSink& sink, const RenderDrawer& draw)
{
    // No drawer, no picture or a null image all count as no data, and nothing is written.
    const std::optional<QImage> picture = draw ? draw(options, sink) : std::nullopt;
    if (!picture || picture->isNull())
        return kRenderNoData;
    EncodeOptions encode;
    // An explicit --dpi wins; otherwise a --size of 2400 is written at kPrintDpi and one of 1800
    // at kScreenDpi.
    encode.dpi = options.dpiInEffect();
    // Any outcome but Written becomes kRenderWriteFailed.
    if (writeImage(*picture, options.format, options.out, encode, sink) != WriteOutcome::Written)
        return kRenderWriteFailed;
    return kRenderOk;
}

} // namespace

// Runs prepare, ready and draw in that order; ready and the drawer run only when preparing
// produced options, so neither runs after --help or a refusal. The edition is put back on every
// path, since nothing here returns early.
int runRenderCommand(const QStringList& args, MessageSink& sink, const RenderDrawer& draw, const RenderReady& ready)
{
    // The edition is the command's while it runs, then given back.
    const QString editionBefore = mapDataEdition();
    const PreparedRender prepared = prepareRenderCommand(args, sink);
    int status = prepared.status;
    if (prepared.options) {
        if (ready)
            ready(*prepared.options);
        status = drawAndWriteRender(*prepared.options, sink, draw);
    }
    setMapDataEdition(editionBefore);
    return status;
}

int renderCommandMain(int argc, char** argv, const QStringList& args)
{
    // Messages without an icon, such as the usage text and the class rows, go whole to standard
    // output; any other is split into lines on standard error, each with the command's prefix and
    // in the local encoding.
    FunctionSink sink([](const Message& m) {
        if (m.icon == MessageIcon::None)
            std::fprintf(stdout, "%s\n", m.text.c_str());
        else
            for (const QString& line : QString::fromStdString(m.text).split(QLatin1Char('\n')))
                std::fprintf(stderr, "oboro render: %s\n", line.toLocal8Bit().constData());
    });
    // The application would set the locale on its own while the map files are already
    // being read: it is set before any second thread exists.
    std::setlocale(LC_ALL, "");
    // Once the arguments are checked, the map files are read while the application, its
    // fonts and the name lists start. The workspace and the application are never taken
    // down: the process ends as soon as the picture is written and every message told.
    auto* workspace = new RenderWorkspace;
    // Constructed only in the ready hook, so --help and refused arguments are answered without
    // starting a GUI application.
    std::optional<QGuiApplication> app;
    // The drawer draws in the same workspace the ready hook started reading into, so the early
    // reading is used.
    const int status = runRenderCommand(
        args, sink, [workspace](const RenderOptions& o, MessageSink& s) { return drawRenderPictureIn(o, s, *workspace); },
        [&](const RenderOptions& options) {
            // Reading starts before the application is built, so the map files load while Qt
            // starts up.
            workspace->startReading(options);
            // No display is needed: text drawing only wants a GUI application. The
            // minimal platform with the system's fonts draws the same pictures as the
            // offscreen one and starts in half its time (no screens, no GL probing).
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
            // Scripts read the standard error stream: only the command's own messages and
            // Qt's serious ones go there, not its notes about the desktop session.
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                // Only critical and fatal Qt messages reach standard error; all lower levels are
                // dropped.
                if (type == QtCriticalMsg || type == QtFatalMsg)
                    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
            });
            // The platform variable and the message handler are set before this, since the
            // application reads QT_QPA_PLATFORM while it is constructed.
            app.emplace(argc, argv);
            // Installed once the application exists and before any drawing.
            Canvas::installFontSubstitutions();
        });
    // The picture has been written and every message told: the process ends here rather
    // than taking the session, the application and its font caches down piece by piece.
    std::fflush(stdout);
    std::fflush(stderr);
    // std::_Exit runs no destructors or atexit handlers and need not flush C streams, so both
    // streams are flushed just before; the function never returns normally.
    std::_Exit(status);
}

} // namespace oboro
