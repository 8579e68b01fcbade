#!/usr/bin/env bash
# Renders a fixed set of maps with an oboro binary and writes their checksums, so that
# two builds can be compared picture for picture:
#
#   scripts/render-set.sh build/oboro /tmp/render-old
#   scripts/render-set.sh /path/to/new/oboro /tmp/render-new
#   diff /tmp/render-old/SHA256SUMS /tmp/render-new/SHA256SUMS
#
# The input files the renders need (legend, paint, data paint, label, map line and
# symbol files) are written by this script into a temporary folder, from the fixed text
# below, so every run gets the same bytes. Text files are Shift-JIS: they are written in
# UTF-8 here and converted with iconv. The map data is the bundled data/ folder of this
# checkout (RENDER_SET_DATA names another one).
#
# OUTPUT_FOLDER gets one picture per render, named after what it shows, and SHA256SUMS
# (sha256sum of every picture, sorted by name). If a render fails, the script names it,
# shows what oboro said, writes no SHA256SUMS and exits with status 1.
set -euo pipefail

usage() {
    echo "usage: $0 OBORO_BINARY OUTPUT_FOLDER" >&2
    exit 2
}
[[ $# -eq 2 ]] || usage

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
oboro=$1
out=$2
data=${RENDER_SET_DATA:-$script_dir/../data}

if [[ $oboro != */* ]]; then
    oboro=$(command -v -- "$oboro") || { echo "render-set: no program $1" >&2; exit 2; }
fi
[[ -x $oboro && -f $oboro ]] || { echo "render-set: $1 is not an executable file" >&2; exit 2; }
oboro=$(cd "$(dirname "$oboro")" && pwd)/$(basename "$oboro")
[[ -f $data/mapdata/13.MAP ]] || { echo "render-set: no map data in $data" >&2; exit 2; }
data=$(cd "$data" && pwd)

# The same environment for every run: locale (font choice, messages), time zone, and no
# platform named, so that the command draws on the window-free platform it picks itself,
# as a user's script runs it.
export LC_ALL=C.UTF-8
export TZ=UTC
unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_FONT_DPI QT_ENABLE_HIGHDPI_SCALING QT_SCREEN_SCALE_FACTORS

mkdir -p -- "$out"
out=$(cd "$out" && pwd)
rm -f -- "$out/SHA256SUMS"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/render-set.XXXXXXXX")
trap 'rm -rf -- "$tmp"' EXIT
in=$tmp/in
mkdir -p "$in" "$tmp/log"

# Writes standard input (UTF-8) as the Shift-JIS file $in/$1.
sjis() {
    iconv -f UTF-8 -t CP932 >"$in/$1"
}
# The same with CR LF line ends.
sjis_crlf() {
    sed 's/$/\r/' | iconv -f UTF-8 -t CP932 >"$in/$1"
}

# ---------------------------------------------------------------------------------------
# Input files. Positions are map units of the Tokyo datum:
#   x = (longitude - 122) * 10000, y = (latitude - 24) * 15000.
# Colours are 0x00BBGGRR (red = 0x000000ff).

# Legend: row count, sample width, sample height, gap, x, y (600-pixel units), font
# size; text, frame and fill colours; title; one "colour,pattern,description" per row.
sjis kanagawa.exp <<'EOF'
         4
        40
        15
         3
       470
        22
        10
0x00000000
0x00000080
0x00ffffff
土地利用の例
0x000000ff,0x00000000,市街地
0x0000ff00,0x00000006,農地, 畑
0x00ff0000,0x00000007,森林
0x0000ffff,0x00000002,その他
EOF

# Paint file: background, the eight slot colours, the eight slot patterns, then one
# fill a line (x, y of the clicked point, colour, pattern). The points are municipality
# name positions of Kanagawa (中区, 大和市, 鶴見区, 川崎区, 箱根町, 小田原市, 厚木市,
# 横須賀市, 相模原市緑区, 秦野市, 鎌倉市).
sjis kanagawa.pnt <<'EOF'
0x00f0fff0
0x000000ff
0x0000ff00
0x00ff0000
0x0000ffff
0x00ff00ff
0x00ffff00
0x000080ff
0x00808080
0x00000000
0x00000006
0x00000007
0x00000002
0x00000003
0x00000005
0x00000004
0x00000000
  176564,  171368,0x000000ff,0x00000000
  174566,  172259,0x0000ff00,0x00000006
  176708,  172669,0x00ff0000,0x00000007
  177160,  172751,0x0000ffff,0x00000002
  170345,  168241,0x00ff00ff,0x00000003
  171698,  169238,0x00ffff00,0x00000005
  173407,  171949,0x000080ff,0x00000004
  176697,  168565,0x00808080,0x00000000
  171925,  173614,0x0000ff00,0x00000000
  172010,  170939,0x000000ff,0x00000006
  175432,  169917,65280,0
EOF

# Statistics by local government code (6 digits, or 5 without the check digit): the
# wards of Yokohama and Sagamihara, Kawasaki as a whole city (all its wards), the towns
# and cities. 千代田区 lies outside the map, 99999 is no code, and the totals line has
# no code.
sjis 高齢化率.csv <<'EOF'
コード,市区町村名,値
141011,鶴見区,24.3
141020,神奈川区,19.6
141038,西区,31.3
141046,中区,15.4
141054,南区,20.6
141062,保土ケ谷区,25.8
141071,磯子区,21.1
141089,金沢区,32.8
141097,港北区,16.9
141101,戸塚区,19.5
141119,港南区,31.2
141127,旭区,15.3
141135,緑区,20.5
141143,瀬谷区,25.7
141151,栄区,30.9
141160,泉区,26.2
141178,青葉区,16.8
141186,都筑区,22.0
141305,川崎市,25.5
141518,緑区,26.8
141526,中央区,32.0
141534,南区,16.1
142018,横須賀市,35.3
14206,小田原市,15.7
142077,茅ヶ崎市,20.9
142034,平塚市,24.6
14204,鎌倉市,29.8
142051,藤沢市,25.1
142085,逗子市,26.1
14210,三浦市,19.3
142115,秦野市,24.5
142123,厚木市,29.7
14213,大和市,34.9
142140,伊勢原市,30.2
142158,海老名市,20.8
14216,座間市,26.0
142174,南足柄市,31.2
142182,綾瀬市,15.3
14301,葉山町,28.6
143219,寒川町,24.7
143413,大磯町,24.2
14342,二宮町,29.4
143618,中井町,20.3
143626,大井町,25.5
14363,松田町,30.7
143642,山北町,35.9
143669,開成町,21.8
14382,箱根町,15.1
143839,真鶴町,26.8
143847,湯河原町,32.0
14401,愛川町,33.1
144029,清川村,23.7
131016,千代田区,21.0
99999,不明,10.0
,合計,25.0
EOF

# Fills at points: x, y, then the name, colour and pattern columns.
sjis kanagawa-points.csv <<'EOF'
x,y,市区町村名,カラー,パターン
175405,170937,戸塚区,0x000000ff,0
174759,170028,藤沢市,0x0000ff00,6
173426,170197,平塚市,16711680,7
172869,171102,伊勢原市,0x0000ffff,2
174566,172259,大和市,0x00ff00ff,3
170780,169621,南足柄市,0x000080ff,5
EOF

# Statistics by name, told apart by the prefecture column (太子町 is in 大阪府 and in
# 兵庫県), one name written with its prefecture, values with thousands separators.
sjis 人口.csv <<'EOF'
都道府県名,市区町村名,人口
大阪府,大阪市,"2,752,412"
大阪府,堺市,"826,161"
大阪府,豊中市,"401,558"
大阪府,吹田市,"385,567"
大阪府,高槻市,"352,698"
大阪府,枚方市,"397,289"
大阪府,東大阪市,"493,940"
大阪府,八尾市,"264,642"
大阪府,岸和田市,"190,658"
大阪府,太子町,"13,009"
大阪府,千早赤阪村,"5,078"
大阪府,岬町,"15,018"
大阪府,能勢町,"9,079"
兵庫県,神戸市,"1,525,152"
兵庫県,姫路市,"530,495"
兵庫県,尼崎市,"459,593"
兵庫県,西宮市,"485,587"
兵庫県,明石市,"303,601"
兵庫県,加古川市,"260,878"
兵庫県,宝塚市,"226,432"
兵庫県,太子町,"33,438"
兵庫県,豊岡市,"77,489"
兵庫県,洲本市,"41,236"
兵庫県,淡路市,"43,977"
兵庫県,香美町,"16,064"
兵庫県,佐用町,"15,954"
,兵庫県三田市,"109,238"
奈良県,奈良市,"354,630"
奈良県,橿原市,"120,548"
奈良県,生駒市,"117,855"
奈良県,天理市,"63,889"
奈良県,川西町,"8,153"
奈良県,十津川村,"3,061"
奈良県,吉野町,"6,683"
奈良県,明日香村,"5,323"
和歌山県,和歌山市,"356,729"
和歌山県,田辺市,"70,607"
和歌山県,新宮市,"27,684"
和歌山県,橋本市,"60,818"
和歌山県,白浜町,"20,407"
和歌山県,串本町,"15,133"
和歌山県,高野町,"2,781"
和歌山県,北山村,"416"
EOF

# Labels: mark, x, y, text, size[, colour]. An empty mark draws the text alone.
sjis kanagawa.lbl <<'EOF'
○,171600,172050,丹沢山,10
●,174800,169450,江の島,12,255
◎,176250,167150,三崎港,9,0x00ff0000
△,170250,167900,芦ノ湖,11,32768
□,177300,171700,横浜港,14,0x00800080
,172200,168400,相 模 湾,20,0x00a05000
EOF
sjis_crlf kanagawa-more.lbl <<'EOF'
★,173600,173300,宮ヶ瀬湖,8,0x00ff8000
○,175100,168900,鎌倉大仏,8
EOF
sjis hokkaido.lbl <<'EOF'
●,189757,287900,小樽港,10,255
○,191200,279500,支笏湖,12,0x00ff0000
EOF

# Map lines: header K, 1, point count, colour, line type (0 solid, 1 dashed, 2 dotted,
# 3 dash-dot, 4 dash-dot-dot), width, arrow (0 none, 1 lines, 2 filled), arrow size,
# step; then one point a line. (0, 0) breaks a line; a point line of four or more
# fields holds several points.
sjis route.adl <<'EOF'
K,    1,    5,255,0,3,2,14,2//K/1/Points/Color/LineType/Size/Arrow/Asize/Step
 171698, 169238
 173426, 170197
 174759, 170028
 175432, 169917
 176564, 171368
EOF
sjis dashed.adl <<'EOF'
K,    1,   10,0x00ff0000,1,1,1,10,0//K/1/Points/Color/LineType/Size/Arrow/Asize/Step
 171925, 173614
 173407, 171949
 173922, 171191
      0,      0
 176697, 168565
 176443, 167322
      0,      0
 174300, 173000, 174800, 172600, 175000, 172100
EOF
sjis hakone.adl <<'EOF'
K,    1,    5,32768,3,2,0,12,0//K/1/Points/Color/LineType/Size/Arrow/Asize/Step
 169800, 167700
 171000, 167700
 171000, 168800
 169800, 168800
 169800, 167700
EOF
sjis hokkaido.adl <<'EOF'
K,    1,    4,0x00008000,0,2,2,16,1//K/1/Points/Color/LineType/Size/Arrow/Asize/Step
 188849, 267676
 189995, 275693
 194918, 280124
 193396, 285703
EOF
sjis kinki.adl <<'EOF'
K,    1,    4,8388736,4,2,1,20,0//K/1/Points/Color/LineType/Size/Arrow/Asize/Step
 131804, 161324
 138774, 159984
 132145, 153445
 131804, 161324
EOF

# Symbol files: symbol number (100..120 map symbols, 200..220 others, 501..507 numbered
# marks), x, y, colour, size (14, 16, 18), transparent (1) or on a square (0). The .mrk
# file starts with its count.
sjis kanagawa.mrk <<'EOF'
10,STAMP_CT
100,176564,171500,255,16,1
101,171698,169400,0,18,1
104,173407,172100,16711680,14,0
110,175432,170050,32768,16,1
115,170345,168400,8421376,18,0
200,174759,170150,255,16,1
205,176697,168700,0,16,0
501,172010,171100,255,16,1
502,172869,171250,255,16,1
507,174204,172400,16711935,16,1
EOF
sjis kanagawa.mks <<'EOF'
106,176300,169800,0x00ff00ff,18,1
212,171300,170700,0,14,1
220,175900,173700,8388608,16,0
503,173900,170600,255,16,1
EOF
sjis hokkaido.mks <<'EOF'
100,193396,285900,255,18,1
103,188849,267900,0,16,1
108,189995,275900,16711680,16,0
504,194918,280300,255,16,1
EOF

# ---------------------------------------------------------------------------------------
# The renders.

pictures=()
failed=()

# render NAME ARGS...: draws $out/NAME with the arguments (and --folder, --out).
render() {
    local name=$1
    shift
    local log=$tmp/log/$name.txt
    rm -f -- "$out/$name"
    echo "render-set: $name"
    local rc=0
    (cd "$in" && "$oboro" render --folder "$data" --out "$out/$name" "$@") >"$log" 2>&1 || rc=$?
    if [[ $rc -eq 0 && ! -s $out/$name ]]; then
        echo "oboro wrote no picture" >>"$log"
        rc=1
    fi
    if [[ $rc -ne 0 ]]; then
        echo "render-set: render $name failed (exit $rc): oboro render $*" >&2
        sed 's/^/    /' "$log" >&2
        failed+=("$name")
        return 0
    fi
    pictures+=("$name")
}

all_japan=$(seq -s, 1 52)
kinki=26,27,28,29
# shellcheck disable=SC2054  # the commas are part of the --circle values
overlays=(--paint kanagawa.pnt --legend kanagawa.exp --labels kanagawa.lbl --labels kanagawa-more.lbl
          --lines route.adl --lines dashed.adl --lines hakone.adl --marks kanagawa.mrk --marks kanagawa.mks
          --circle 139.622,35.466,10,3 --circle 139.155,35.256,5)

start=$SECONDS

# Kanagawa: sizes, reduction, datum, names.
render 13-600.png                 --areas 13 --size 600
render 13-1200.png                --areas 13 --size 1200
render 13-1800-reduce2.png        --areas 13 --size 1800 --reduce 2
render 13-3600-print.png          --areas 13 --size 3600
render 13-3600-print-dpi600.jpg   --areas 13 --size 3600 --dpi 600
render 13-3600-print-reduce2.png  --areas 13 --size 3600 --reduce 2
render 13-1200-tokyo.png          --areas 13 --size 1200 --tokyo-datum
render 13-1200-nonames.png        --areas 13 --size 1200 --no-names

# Kanagawa: one overlay at a time.
render 13-1200-circles.png        --areas 13 --size 1200 --circle 139.622,35.466,10,3 --circle 139.155,35.256,5
render 13-1200-tokyo-circles.png  --areas 13 --size 1200 --tokyo-datum --circle 139.622,35.466,10,3 --circle 139.155,35.256,5
render 13-1200-marks-mrk.png      --areas 13 --size 1200 --marks kanagawa.mrk
render 13-1200-marks-mrk-mks.png  --areas 13 --size 1200 --marks kanagawa.mrk --marks kanagawa.mks
render 13-1200-legend.png         --areas 13 --size 1200 --legend kanagawa.exp
render 13-1200-lines.png          --areas 13 --size 1200 --lines route.adl --lines dashed.adl --lines hakone.adl
render 13-1200-labels.png         --areas 13 --size 1200 --labels kanagawa.lbl --labels kanagawa-more.lbl
render 13-1200-paint.png          --areas 13 --size 1200 --paint kanagawa.pnt
render 13-1200-data-equal5.png    --areas 13 --size 1200 --no-names --data 高齢化率.csv --classes 5 --class-method equal
render 13-1200-data-quantile4.png --areas 13 --size 1200 --data 高齢化率.csv --classes 4 --class-method quantile
render 13-1200-data-points.png    --areas 13 --size 1200 --data kanagawa-points.csv

# Kanagawa: everything at once, at a screen size, a print size and as BMP.
render 13-1800-overlays.png       --areas 13 --size 1800 "${overlays[@]}"
render 13-3600-print-overlays.png --areas 13 --size 3600 "${overlays[@]}"
render 13-600-overlays.bmp        --areas 13 --size 600 --tokyo-datum "${overlays[@]}"

# Hokkaido, Kinki, the islands and all of Japan.
render 47-1200-sapporo.png        --areas 47 --size 1200 --circle 141.354,43.062,20,4 --marks hokkaido.mks --lines hokkaido.adl --labels hokkaido.lbl
render 47-48-49-1200-hokkaido.jpg --areas 47,48,49 --size 1200 --no-names
render 26-29-1200-kinki-data-quantile6.png --areas "$kinki" --size 1200 --no-names --data 人口.csv --classes 6 --class-method quantile --lines kinki.adl --circle 135.500,34.690,20,3
render 26-29-1800-kinki-reduce2.png --areas "$kinki" --size 1800 --reduce 2
render 50-1200-izu-circle.png     --areas 50 --size 1200 --circle 139.400,34.750,10
render 51-600-ogasawara.bmp       --areas 51 --size 600
render 01-52-600-japan.png        --areas "$all_japan" --size 600
render 01-52-600-japan-nonames.jpg --areas "$all_japan" --size 600 --no-names

elapsed=$((SECONDS - start))

if [[ ${#failed[@]} -gt 0 ]]; then
    echo "render-set: ${#failed[@]} of $((${#failed[@]} + ${#pictures[@]})) renders failed: ${failed[*]}" >&2
    exit 1
fi

(
    cd "$out"
    printf '%s\n' "${pictures[@]}" | LC_ALL=C sort | while IFS= read -r name; do
        sha256sum -- "$name"
    done
) >"$out/SHA256SUMS.tmp"
mv -- "$out/SHA256SUMS.tmp" "$out/SHA256SUMS"
echo "render-set: ${#pictures[@]} pictures in ${elapsed}s, checksums in $out/SHA256SUMS"
