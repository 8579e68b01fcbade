// mkmapdata --out DIR [--folder NAME] [--pre-merger OLD] [--readings FILE] [--kana FILE] [--datum wgs84|tokyo] [--fill SHARE]
//           [--date YYYY/MM/DD] [--note TEXT]... [--credit TEXT] [--terms TEXT]
//           [--readings-source TEXT] [--kana-source TEXT] [--mountains CSV] [--islands CSV]
//           [--offices FILE] [--pref-offices FILE] [--pref-homepages FILE] INPUT
// Builds a program folder of map data from municipality or prefecture polygons.
#include "mkmapdata.h"

#include "mapdata/datasource.h"

#include <QCoreApplication>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>

using namespace oboro::mkmap;

// Prints the help text to stderr and returns 2, which every caller that rejects an argument passes
// straight back from main as the exit status; only -h and --help exit with 0 after printing it.
static int usage()
{
    std::fprintf(stderr,
                 "使い方: mkmapdata --out DIR [--folder mapdata/2000mapdata] [--pre-merger OLD] [--readings codes.json] [--kana city-kana.json] [--datum wgs84|tokyo] [--fill 0.9]\n"
                 "                  [--date YYYY/MM/DD] [--note 文] [--credit 文] [--terms 文]\n"
                 "                  [--readings-source 文] [--kana-source 文]\n"
                 "                  [--offices localgovjp.csv] [--pref-offices geoshape-pref.csv] [--pref-homepages prefjp.csv] INPUT\n"
                 "  INPUT    行政区域データ (N03) の TopoJSON / GeoJSON / Shapefile / GML、\n"
                 "           または都道府県ポリゴン (属性 N03_001 か name_en)\n"
                 "  --out    作るプログラムフォルダ (DIR/mapdata を作るか置き換える)\n"
                 "  --folder DIR の中の地図データフォルダ (既定 mapdata、旧年版は mapdata/2000mapdata など)\n"
                 "  --pre-merger  旧市町村界と旧市町村名を取る古い年版の行政区域データ (2000年版など)\n"
                 "  --readings  読みがなと団体コードの codes.json\n"
                 "  --kana   団体コードと半角カナの読みの city-kana.json (codes.json と違う読みはこちらを採用)\n"
                 "  --datum  入力の測地系 (既定 wgs84: 旧日本測地系へ変換する)\n"
                 "  --fill   全52地域で各線テーブルに使ってよい割合 (既定 0.9)\n"
                 "  --date   境界の基準日 (既定: 入力のファイル名 N03-21_210101 などから)\n"
                 "  --note   SOURCE.txt に書く加工の説明 (繰り返し可)\n"
                 "  --credit 地図に描く出典 (既定: 市区町村データでは国土数値情報の出典、空で無し)\n"
                 "  --terms  SOURCE.txt に書く利用条件 (既定: 市区町村データでは国土数値情報の規約)\n"
                 "  --readings-source  SOURCE.txt に書く読みがなの出典とライセンス\n"
                 "  --kana-source  SOURCE.txt に書くカナの一覧の出典とライセンス\n"
                 "  --mountains  山の一覧 JapanMountain.csv (名前,かな,緯度,経度,標高): Mountain/NN地域名山.txt\n"
                 "  --islands    地名集日本 gazetteer-2007.csv の島 (Island): Islands/NN地域名島.lbl\n"
                 "  --offices  市区町村役所の一覧 (団体コード、経緯度、ホームページ)\n"
                 "  --pref-offices  都道府県庁の一覧 (所在地、電話番号、経緯度)\n"
                 "  --pref-homepages  都道府県のホームページの一覧\n");
    return 2;
}

int main(int argc, char** argv)
{
    // The Qt application object is made first and lives until main returns, so the Qt types used
    // while parsing dates, building and writing all run under it.
    QCoreApplication app(argc, argv);
    BuildOptions opt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as this option's value and moves i past it, or returns nullptr
        // when the option is last. The next argument is taken whatever it is, so "--out --folder"
        // makes "--folder" the output folder.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--out") {
            const char* v = value();
            if (!v) return usage();
            opt.outDir = v;
        } else if (a == "--folder") {
            const char* v = value();
            // Only --folder and --pre-merger refuse an empty value; the others take "" as given,
            // which for the file options is the same as leaving them unset.
            if (!v || !*v) return usage();
            opt.folder = v;
        } else if (a == "--pre-merger") {
            const char* v = value();
            if (!v || !*v) return usage();
            opt.preMerger = v;
        } else if (a == "--readings") {
            const char* v = value();
            if (!v) return usage();
            opt.readings = v;
        } else if (a == "--kana") {
            const char* v = value();
            if (!v) return usage();
            opt.kana = v;
        } else if (a == "--offices" || a == "--pref-offices" || a == "--pref-homepages") {
            const char* v = value();
            if (!v) return usage();
            (a == "--offices" ? opt.offices : a == "--pref-offices" ? opt.prefOffices : opt.prefHomePages) = v;
        } else if (a == "--datum") {
            const char* v = value();
            if (!v) return usage();
            const std::string d = v;
            if (d == "wgs84") opt.datum = Datum::Wgs84;
            else if (d == "tokyo") opt.datum = Datum::Tokyo;
            else return usage();
        } else if (a == "--fill") {
            const char* v = value();
            if (!v) return usage();
            opt.fill = std::atof(v);
            // atof gives 0 for text that is not a number, so "--fill abc" fails here; the negated
            // test also rejects NaN. The accepted range is greater than 0 up to 1, so 0.9 passes
            // and 1.5 does not.
            if (!(opt.fill > 0 && opt.fill <= 1)) return usage();
        } else if (a == "--mountains" || a == "--islands") {
            const char* v = value();
            if (!v) return usage();
            (a == "--mountains" ? opt.mountains : opt.islands) = v;
        } else if (a == "--date") {
            const char* v = value();
            // A missing value and a date that parseReferenceDate rejects both end in usage; an
            // accepted date is stored in the yyyy/MM/dd form that the options expect.
            const std::optional<QDate> d = v ? oboro::parseReferenceDate(v) : std::nullopt;
            if (!d)
                return usage();
            opt.date = d->toString(QStringLiteral("yyyy/MM/dd")).toStdString();
        } else if (a == "--note" || a == "--credit" || a == "--terms" || a == "--readings-source" ||
                   a == "--kana-source") {
            const char* v = value();
            if (!v) return usage();
            // --note may repeat and each one is appended; the other text options keep the last
            // value given. --credit "" sets an empty credit, which the options treat as no credit
            // at all.
            if (a == "--note") opt.notes.push_back(v);
            else if (a == "--credit") opt.credit = v;
            else if (a == "--terms") opt.terms = v;
            else if (a == "--kana-source") opt.kanaSource = v;
            else opt.readingsSource = v;
        } else if (a == "-h" || a == "--help") {
            usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else if (opt.input.empty()) {
            opt.input = a;
        } else {
            return usage();
        }
    }
    if (opt.input.empty() || opt.outDir.empty())
        return usage();

    MapModel model;
    std::string error;
    // On failure only the error is shown and the run ends with 1; the model's warnings are printed
    // only after a successful build.
    if (!buildModel(opt, model, error)) {
        std::fprintf(stderr, "mkmapdata: %s\n", error.c_str());
        return 1;
    }
    for (const std::string& w : model.warnings)
        std::fprintf(stderr, "mkmapdata: 警告: %s\n", w.c_str());
    if (!opt.preMerger.empty()) {
        // The older edition is built with a copy of every option except the input, so datum,
        // readings and the other settings apply to it as well.
        BuildOptions older = opt;
        older.input = opt.preMerger;
        MapModel old;
        if (!buildModel(older, old, error)) {
            std::fprintf(stderr, "mkmapdata: %s: %s\n", opt.preMerger.c_str(), error.c_str());
            return 1;
        }
        const PreMergerOptions pm;
        // Default PreMergerOptions are used; their tolerance (40 map units) is the one named in
        // the note written to SOURCE.txt.
        const PreMergerStats st = addPreMerger(model, old, pm);
        // snprintf cuts the note at 160 bytes, so a long file name shortens the note instead of
        // running past the buffer.
        char note[160];
        std::snprintf(note, sizeof note, "旧市町村界・旧町村名は %s から (今の境界から %g 以内は除く)",
                      std::filesystem::path(opt.preMerger).filename().string().c_str(), pm.tolerance);
        model.preMergerNote = note;
        std::printf("旧市町村界 %zu 本 (%ld 語、簡略化の許容幅 %g)、今の線に加えた点 %zu、旧町村名 %zu、新しい名称 %zu\n",
                    st.borders, st.words, st.tolerance, st.inserted, st.oldNames, st.newNames);
    }
    std::vector<std::string> written;
    if (!writeModel(opt, model, error, &written)) {
        std::fprintf(stderr, "mkmapdata: %s\n", error.c_str());
        return 1;
    }
    int named = 0;
    // A region counts as named when its name is non-empty; land without a name record adds 0.
    for (const Region& r : model.regions)
        named += !r.name.empty();
    std::printf("地域 %zu (名称 %d)、弧 %zu、政令指定都市 %zu、重複名 %zu\n", model.regions.size(), named,
                model.arcs.size(), model.cities.size(), model.duplicates.size());
    std::printf("全52地域の線データ語数 (簡略化の許容幅、地図単位):\n");
    for (size_t i = 0; i < model.tables.size(); ++i) {
        const TableUse& t = model.tables[i];
        // Table use as a percentage, e.g. 48600 of 54000 words prints 90.0%. Tolerances are
        // matched to tables by index, and a table with no tolerance entry shows 0.
        std::printf("  %-11s %7ld / %7ld (%4.1f%%)  許容幅 %g\n", t.name.c_str(), t.words, t.capacity,
                    100.0 * t.words / t.capacity, i < model.tolerances.size() ? model.tolerances[i] : 0.0);
    }
    // Entries of written that begin with 警告 are warnings and go to stderr; every other entry is a
    // path below outDir.
    for (const std::string& w : written)
        if (w.rfind("警告", 0) == 0)
            std::fprintf(stderr, "mkmapdata: %s\n", w.c_str());
        else
            std::printf("%s/%s\n", opt.outDir.c_str(), w.c_str()); // w starts with the folder
    return 0;
}
