// Replays fuzz inputs (files or folders of files) through a fuzz target's
// entry point, so the saved seeds and past crashes run in every test pass.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

// Entry point of the fuzz target this runner is linked with; each replayed input is passed to it
// once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static int replayFile(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n;
    // Reads 64 KiB chunks until fread yields 0, so a file of any size is passed whole and an empty
    // file becomes a zero-length call.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return 0;
}

// Folders are walked recursively, skipping "." and ".."; every other path counts as one input.
// Results are ORed, so one missing path makes the exit status 1 while the rest still run.
static int replay(const std::string& path, int& count)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        std::fprintf(stderr, "missing %s\n", path.c_str());
        return 1;
    }
    if (!S_ISDIR(st.st_mode)) {
        ++count;
        return replayFile(path);
    }
    DIR* d = opendir(path.c_str());
    if (!d)
        return 1;
    int rc = 0;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        rc |= replay(path + "/" + name, count);
    }
    closedir(d);
    return rc;
}

int main(int argc, char** argv)
{
    int count = 0;
    int rc = 0;
    // An empty input first, so the target runs even when no paths are given.
    LLVMFuzzerTestOneInput(nullptr, 0);
    for (int i = 1; i < argc; ++i)
        rc |= replay(argv[i], count);
    std::printf("replayed %d inputs\n", count);
    return rc;
}
