// The control service's data from a discovery answer: four length-prefixed strings.
#include "SCPDevice/SCPDeviceManager.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string strings[4];
    SCPDeviceManager::parseServiceData(data, size, strings);
    size_t total = 0;
    for (const std::string& s : strings)
        total += s.size() + 1;
    if (total > size + 4)
        std::abort();
    return 0;
}
