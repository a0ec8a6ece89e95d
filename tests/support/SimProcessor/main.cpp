// simprocessor: runs one simulated RDQ4 processor until interrupted, printing
// the lines the editor sends. For trying the editor by hand inside a private
// network namespace (bash scripts/netns.sh build/tests/support/SimProcessor/simprocessor).
#include "SimProcessor/SimProcessor.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void usage()
{
    std::fprintf(stderr,
                 "usage: simprocessor [--address A] [--netmask M] [--control-port N] [--discovery-port N]\n"
                 "                    [--name TEXT] [--silent] [--quiet]\n");
}

// Accepts only a whole decimal text from 0 to 65535: an empty text, trailing characters, a
// negative value or e.g. "70000" give false and leave port unchanged.
bool parsePort(const char* text, uint16_t& port)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < 0 || value > 65535)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    SimProcessorOptions options;
    bool silent = false;
    bool quiet = false;
    // An option that needs a value but comes last fails its hasValue test and falls through to the
    // usage error.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--address" && hasValue) {
            options.address = argv[++i];
        } else if (arg == "--netmask" && hasValue) {
            options.netmask = argv[++i];
        } else if (arg == "--control-port" && hasValue) {
            if (!parsePort(argv[++i], options.controlPort))
                return usage(), 2;
        } else if (arg == "--discovery-port" && hasValue) {
            if (!parsePort(argv[++i], options.discoveryPort))
                return usage(), 2;
        } else if (arg == "--name" && hasValue) {
            // One name feeds both identity fields, so discovery and devinfo devicename report the
            // same text.
            options.identity.name = argv[++i];
            options.identity.deviceName = options.identity.name;
        } else if (arg == "--silent") {
            silent = true;
        } else if (arg == "--quiet") {
            quiet = true;
        } else {
            usage();
            return 2;
        }
    }

    // Block the stop signals before the processor's thread exists, so that
    // only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    SimProcessor processor(options);
    processor.setSilent(silent);
    // With --quiet no hook is set and received lines are not printed; --silent is passed to the
    // processor separately.
    if (!quiet) {
        processor.setLineHook([](const std::string& line) {
            std::printf("< %s\n", line.c_str());
            // Flushing each line keeps the output current when stdout is a pipe rather than a
            // terminal.
            std::fflush(stdout);
        });
    }
    // A failed start exits with status 1 and the processor's own error text.
    if (!processor.start()) {
        std::fprintf(stderr, "simprocessor: %s\n", processor.lastError().c_str());
        return 1;
    }
    // The ports printed are the ones the processor reports after start.
    std::printf("simprocessor: control %s:%u, discovery port %u\n", processor.address().c_str(),
                unsigned(processor.controlPort()), unsigned(processor.discoveryPort()));
    std::fflush(stdout);

    int signal = 0;
    // Waits for SIGINT or SIGTERM, which stay blocked for every thread; the signal number is not
    // used further, and stop runs before the exit with status 0.
    sigwait(&stopSignals, &signal);
    processor.stop();
    return 0;
}
