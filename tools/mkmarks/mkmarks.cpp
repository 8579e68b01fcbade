// mkmarks: draws the symbol bitmaps of the program's mark folder, black shapes on white,
// as 24-bit BMP files:
//   100..120  the 21 map symbols after the shapes of Japanese topographic maps, each as
//             "%d.bmp" (16 px), "%ds.bmp" (14 px) and "%dm.bmp" (18 px)
//   mark1..7  the numbered marks (a circle with its digit)
//   200..220  plain marks: dots, squares, triangles, diamonds, stars, crosses, arrows…
//   blank     an empty picture, drawn for symbols whose file is missing
// The shapes are the program's own (symbols/symbolshapes.h), sampled at the pixel centres
// of each size, so the same program always writes the same bytes.
//
//   mkmarks --out DIR
#include "symbols/symbolshapes.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// 24-bit BMP, rows bottom-up, each padded to four bytes.
std::string bmp(const oboro::SymbolShape& p)
{
    const int side = p.side();
    const int row = (side * 3 + 3) / 4 * 4;
    const uint32_t dataSize = static_cast<uint32_t>(row * side);
    std::string out;
    auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    out += "BM";
    u32(14 + 40 + dataSize);
    u32(0);
    u32(14 + 40);
    u32(40);
    u32(static_cast<uint32_t>(side));
    u32(static_cast<uint32_t>(side));
    u16(1);
    u16(24);
    u32(0);
    u32(dataSize);
    u32(3780); // 96 dpi
    u32(3780);
    u32(0);
    u32(0);
    for (int j = side - 1; j >= 0; --j) {
        for (int i = 0; i < side; ++i)
            out.append(3, p.at(i, j) ? '\0' : '\xFF');
        out.append(static_cast<size_t>(row - side * 3), '\0');
    }
    return out;
}

bool write(const std::filesystem::path& file, const oboro::SymbolShape& p)
{
    const std::string bytes = bmp(p);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::fprintf(stderr, "usage: %s --out DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    for (const auto& [name, side] : oboro::ownSymbolFiles())
        ok = write(dir / name, *oboro::drawSymbolShape(name, side)) && ok;
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], dir.string().c_str());
        return 4;
    }
    return 0;
}
