/*
 * Reads the map files on a side thread started by the constructor, collecting its messages, and
 * gives the session a reader closure that hands those files over at most once. `taken_` marks the
 * preload as used, and `thrown_` or a failed thread start send every request to the fallback
 * reader.
 */
#include "app/renderpreload.h"

namespace oboro {

MapPreload::MapPreload(std::vector<int> areas, const LoadOptions& opt) : areas_(std::move(areas)), opt_(opt)
{
    try {
        thread_ = std::make_unique<SideThread>([this] {
            try {
                files_ = readMapFiles(areas_, opt_, messages_);
            } catch (...) {
                thrown_ = true; // the session reads for itself, and meets the fault there
            }
        });
    } catch (const std::exception&) {
        taken_ = true; // no thread to be had: the session reads for itself
    }
}

MapPreload::~MapPreload()
{
    if (thread_)
        thread_->join();
}

bool MapPreload::matches(const std::vector<int>& areas, const LoadOptions& opt) const
{
    // Only these three option fields are compared, so a request that differs in any other
    // `LoadOptions` field still takes the preloaded files.
    return areas == areas_ && opt.hokkaidoSubprefBorders == opt_.hokkaidoSubprefBorders &&
           opt.preMergerBorders == opt_.preMergerBorders && opt.municipalityCodes == opt_.municipalityCodes;
}

MapSession::MapReader MapPreload::reader(MapSession::MapReader otherwise)
{
    // The closure captures `this`, so the preload must outlive every call the session makes
    // through this reader.
    return [this, otherwise = std::move(otherwise)](MapStore& target, const std::vector<int>& areas,
                                                    const LoadOptions& opt, MessageSink& sink) {
        if (taken_ || !matches(areas, opt))
            return otherwise(target, areas, opt, sink);
        // Set before the join, so any later request, even a matching one, reads with `otherwise`,
        // because the files are moved out below.
        taken_ = true;
        thread_->join();
        if (thrown_)
            return otherwise(target, areas, opt, sink);
        // The thread's messages are replayed here, on the calling thread, before the result is
        // judged.
        for (const Message& m : messages_.messages)
            sink.show(m);
        if (!files_.ok) {
            sink.show(std::string(kMapFileNotFoundText) + "\n" + files_.missingFile, kMapFileNotFoundTitle,
                      MessageIcon::Exclamation);
            return false;
        }
        takeMapFiles(target, std::move(files_));
        return true;
    };
}

} // namespace oboro
