/*
 * Feeds each libFuzzer input to the mountain file reader's checks.
 */
#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    oboro::fuzz::mountainFileInput(data, size);
    return 0;
}
