// Throughput of an 8 MiB read on loopback: our server against Debian's
// tftpd-hpa (in.tftpd), both read by the same tftp-hpa client in the same
// run, and the CPU our server used per transfer (the benchmark process
// holds only our server; the client's time is its own).
//
// Runs itself inside a private network namespace (in.tftpd needs an address
// besides loopback to start; 10.99.99.1 is added to lo there, nothing leaves).
#include "TFTPServer/TFTPServer.h"

#include "OSLayer/OSLayer.h"
#include "BenchStats.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kFileSize = 8u << 20;
constexpr int kSamples = 7;
constexpr const char* kPeerPort = "6969";

double cpuSeconds()
{
    rusage u;
    ::getrusage(RUSAGE_SELF, &u);
    // RUSAGE_SELF counts only this process, user plus system time. Clients started through
    // std::system are its children and are not counted.
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Seconds one read with the tftp-hpa client took; negative when it failed.
double readOnce(const std::string& port, const std::string& out)
{
    ::unlink(out.c_str());
    // The client's output is discarded; only its exit status and the file it writes are checked.
    std::string command = "tftp 127.0.0.1 " + port + " -m octet -c get big " + out + " > /dev/null 2>&1";
    // The timing includes starting the shell and the client, the same overhead for both servers.
    double t0 = bench::nowSeconds();
    int rc = std::system(command.c_str());
    double t1 = bench::nowSeconds();
    struct stat st;
    // Fails on a non-zero exit, a missing file, or a size other than 8 MiB. The earlier unlink
    // keeps a file from a previous read from passing this check.
    if (rc != 0 || ::stat(out.c_str(), &st) != 0 || size_t(st.st_size) != kFileSize)
        return -1;
    return t1 - t0;
}

int enterNamespace(int argc, char** argv)
{
    // Without root, -r maps the user to root in a new user namespace, so the new network namespace
    // can be created.
    std::vector<std::string> args = {"unshare"};
    if (::getuid() != 0)
        args.push_back("-r");
    // RDQ4_IN_NETNS=1 makes the re-run skip this step. "bench" becomes $0, and exec "$@" runs this
    // program's own arguments inside the namespace.
    args.insert(args.end(), {"-n", "env", "RDQ4_IN_NETNS=1", "bash", "-c",
                             "ip link set lo up && ip addr add 10.99.99.1/32 dev lo && exec \"$@\"", "bench"});
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    std::vector<char*> cargs;
    // cargs points into the strings of args, which must outlive the execvp call.
    for (auto& a : args)
        cargs.push_back(&a[0]);
    cargs.push_back(nullptr);
    ::execvp("unshare", cargs.data());
    // Reached only when execvp failed.
    std::perror("unshare");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const char* inNs = std::getenv("RDQ4_IN_NETNS");
    if (!inNs || std::strcmp(inNs, "1") != 0)
        return enterNamespace(argc, argv);

    if (::access("/usr/sbin/in.tftpd", X_OK) != 0) {
        std::fprintf(stderr, "in.tftpd not found: apt-get install tftpd-hpa\n");
        return 1;
    }
    char tmpl[] = "/tmp/tftpbenchXXXXXX";
    std::string dir = ::mkdtemp(tmpl);
    std::vector<char> file(kFileSize);
    // Fills the file with a varied byte pattern, so a misplaced block changes the content while
    // the size check still passes.
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = char(i * 131 + (i >> 9));
    {
        // The stream closes at the end of this scope, so the file is fully written before in.tftpd
        // is started.
        std::ofstream f(dir + "/big", std::ios::binary);
        f.write(file.data(), std::streamsize(file.size()));
    }

    pid_t peer = ::fork();
    if (peer == 0) {
        std::string address = std::string("127.0.0.1:") + kPeerPort;
        ::execl("/usr/sbin/in.tftpd", "in.tftpd", "-4", "-L", "-a", address.c_str(), "-u", "root", "-s", dir.c_str(),
                static_cast<char*>(nullptr));
        std::perror("in.tftpd");
        // _exit skips the parent's exit handlers in the forked child.
        _exit(127);
    }

    os_init();
    auto server = TFTPServer::openOnFreePort(nullptr, tftp::ipv4Address(0x7f000001), tftp::ipv4Address(0x7f000001), 0);
    // Our server serves the same bytes from memory under the name "big" that in.tftpd reads from
    // dir.
    if (!server || !server->putFile("big", file)) {
        std::fprintf(stderr, "our server did not open\n");
        return 1;
    }
    std::string ours = std::to_string(server->port());
    std::string out = dir + "/out";

    // One warm-up read each; in.tftpd may still be starting.
    for (int i = 0; i < 50 && readOnce(kPeerPort, out) < 0; ++i)
        ::usleep(100000);
    readOnce(ours, out);

    std::vector<double> oursMiB, peerMiB, oursCpuMs;
    bool failed = false;
    const double mib = double(kFileSize) / double(1 << 20);
    // Reads alternate between the servers in each sample, so both see the same conditions. A
    // failed read stops the loop, but cleanup still runs.
    for (int s = 0; s < kSamples; ++s) {
        double c0 = cpuSeconds();
        double t = readOnce(ours, out);
        double c1 = cpuSeconds();
        double tp = readOnce(kPeerPort, out);
        if (t <= 0 || tp <= 0) {
            failed = true;
            break;
        }
        // With kFileSize at 8 MiB, a read of 0.04 s gives 200 MiB/s.
        oursMiB.push_back(mib / t);
        peerMiB.push_back(mib / tp);
        // Taken only around our read, when our server is the only part of this process doing work.
        oursCpuMs.push_back((c1 - c0) * 1000);
    }

    ::kill(peer, SIGTERM);
    ::waitpid(peer, nullptr, 0);
    // The server is destroyed before os_shutdown.
    server.reset();
    os_shutdown();
    std::system(("rm -rf '" + dir + "'").c_str());
    if (failed) {
        std::fprintf(stderr, "a transfer failed\n");
        return 1;
    }

    bench::Stats a = bench::summarize(oursMiB);
    bench::Stats b = bench::summarize(peerMiB);
    bench::report("8 MiB read, our server (tftp-hpa client)", a, "MiB/s");
    bench::report("8 MiB read, in.tftpd (tftp-hpa client)", b, "MiB/s");
    bench::report("CPU of our server per 8 MiB read", bench::summarize(oursCpuMs), "ms");
    // A ratio of medians. 1.05 means our median throughput was 5 % higher than in.tftpd's.
    double ratio = a.median / b.median;
    std::printf("throughput ratio ours / in.tftpd: %.3f  target >= 1.000: %s\n", ratio, ratio >= 1.0 ? "met" : "MISSED");
    return 0;
}
