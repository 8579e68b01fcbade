#pragma once
// All Japan with names, decorations and 1,300 paint records, as the main window holds them
// after painting: the scene of the print benchmarks (bench/print_bench.cpp and the print
// export in its own process, bench/print/print_export_bench.cpp).
#include "bench/realdata.h"
#include "common/paths.h"
#include "mapdata/loader.h"
#include "mapdata/namelists.h"
#include "paint/paintlayer.h"
#include "view/layers.h"
#include "view/mapexport.h"
#include "view/render.h"

#include <vector>

namespace oboro::bench {

// All 52 areas with names, decorations and 1,300 paint records (every seventh hatched),
// as the main window holds them after painting.
struct PaintedJapan : DrawingScene {
    NameOptions names;
    DecorationState decorations;
    RenderHooks hooks;
    PaintRecords records;
    bool ok = false;

    PaintedJapan()
    {
        const QString dir = realDataFolder();
        if (dir.isEmpty())
            return;
        setProgramFolder(dir);
        readDesignatedCityList(store, sink);
        readDuplicateNameList(store, sink);
        std::vector<int> all;
        for (int a = 1; a <= kAreaCount; ++a)
            all.push_back(a);
        if (!loadMapFiles(store, all, LoadOptions{}, sink))
            return;
        SetUpView(view, store, kAreaCount);
        sw.drawingEnabled = true;
        sw.pleaseWait = false;
        sw.searchPaint = false;
        sw.townNames = true;
        sw.scaleBar = true;
        display.frame = true;
        installNameAndDecorationLayers(hooks, names, decorations);
        hooks.paintReplay = paintReplayLayer(records);
        tools.paintReplay = true;
        std::vector<NameEntry> anchors = store.commonNames.entries;
        anchors.insert(anchors.end(), store.newNames.entries.begin(), store.newNames.entries.end());
        for (const NameEntry& e : anchors) {
            if (records.full())
                break;
            const int k = records.count();
            const uint8_t pattern = k % 7 == 3 ? static_cast<uint8_t>(2 + k % 6) : 0;
            records.add(PaintRecord{e.x, e.y, 0x30A0F0u + 0x010305u * static_cast<Color>(k % 40), pattern});
        }
        ok = true;
    }
    MapScene scene() { return MapScene{store, view, display, sw, tools, hooks}; }
};

} // namespace oboro::bench
