#pragma once
// The map files of the areas the render command draws, read on a thread of their own
// while the command sets up its session, name lists and fonts. The session's map reader
// takes them when it asks for those areas with those options (the messages of the read
// told then, on the command's thread, as a read of its own would tell them); any other
// read is left to the reader the session had.
#include "common/sidethread.h"
#include "mapdata/loader.h"
#include "session/mapsession.h"

#include <memory>
#include <vector>

namespace oboro {

class MapPreload {
public:
    // Starts reading; the program folder and the edition must be set.
    MapPreload(std::vector<int> areas, const LoadOptions& opt);
    ~MapPreload();
    MapPreload(const MapPreload&) = delete;
    MapPreload& operator=(const MapPreload&) = delete;

    // A reader for the session that takes the preloaded files once, and reads with
    // `otherwise` for every other request.
    MapSession::MapReader reader(MapSession::MapReader otherwise);

private:
    bool matches(const std::vector<int>& areas, const LoadOptions& opt) const;

    std::vector<int> areas_;
    LoadOptions opt_;
    CollectingSink messages_;
    MapFiles files_;
    std::unique_ptr<SideThread> thread_;
    bool taken_ = false;
    bool thrown_ = false;
};

} // namespace oboro
