/*
 * Feeds each libFuzzer input to the office list reader's checks.
 */
#include "fuzz/officetargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    oboro::fuzz::officeListInput(data, size);
    return 0;
}
