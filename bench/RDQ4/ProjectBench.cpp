// Writing and reading the project file: the factory project and the largest
// one (20 scenes of 20 snapshots, about 5 MB). Beside each, the time to write
// and read back the same number of bytes as a plain file, the floor that any
// project format pays.
#include "BenchStats.h"
#include "../../tests/RDQ4/ProjectFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using namespace projectfixtures;

void rawFloor(const char* what, const std::vector<uint8_t>& bytes) {
    char path[] = "/tmp/rdq4-project-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return;
    close(fd);
    std::vector<uint8_t> back(bytes.size());
    const bench::Stats s = bench::measureNs(9, 5, [&] {
        FILE* f = std::fopen(path, "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        f = std::fopen(path, "rb");
        if (std::fread(back.data(), 1, back.size(), f) != back.size())
            std::abort();
        std::fclose(f);
    });
    std::remove(path);
    bench::report(std::string("  floor: raw file write + read, ") + what, {s.median / 1e6, s.min / 1e6, s.max / 1e6},
                  "ms");
}

void benchProject(const char* what, RDQ4MemAPI& api, double targetMs) {
    const std::vector<uint8_t> bytes = writeProject(api);
    std::printf("%s: %zu bytes\n", what, bytes.size());
    const int iterations = bytes.size() > 1000000 ? 3 : 50;
    const bench::Stats w = bench::measureNs(9, iterations, [&] {
        if (writeProject(api).size() != bytes.size())
            std::abort();
    });
    const bench::Stats r = bench::measureNs(9, iterations, [&] {
        if (!readProject(api, bytes))
            std::abort();
    });
    auto ms = [](const bench::Stats& s) { return bench::Stats{s.median / 1e6, s.min / 1e6, s.max / 1e6}; };
    bench::report(std::string("  writeProject, ") + what, ms(w), "ms", targetMs);
    bench::report(std::string("  readProject, ") + what, ms(r), "ms", targetMs);
    rawFloor(what, bytes);
}

}  // namespace

int main() {
    RDQ4MemAPI api;
    benchProject("factory project", api, 2.0);
    fillLibrary(api);
    benchProject("20 scenes x 20 snapshots", api, 50.0);
    return 0;
}
