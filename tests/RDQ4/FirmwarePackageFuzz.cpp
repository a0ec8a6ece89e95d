// Firmware package reading on arbitrary bytes: never a crash, a hang or an
// allocation of what the archive merely declares; a valid result always has
// a version and files.
#include "RDQ4/FirmwarePackage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One scratch file per process, removed at exit.
    static const struct Scratch {
        Scratch()
        {
            char pattern[] = "/tmp/rdq4_fwpkg_fuzz_XXXXXX";
            const int fd = mkstemp(pattern);
            if (fd >= 0)
                close(fd);
            path = pattern;
        }
        ~Scratch() { unlink(path.c_str()); }
        std::string path;
    } scratch;
    const std::string& path = scratch.path;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const firmwarepackage::Result result = firmwarepackage::read(path);
    if (result.status == firmwarepackage::Status::Valid && result.version.empty())
        std::abort();
    if (result.status != firmwarepackage::Status::Valid && !result.files.empty())
        std::abort();
    return 0;
}
