// Child processes, their CPU time and memory, and a private X server, for the
// benchmarks that measure whole programs from outside or run a part of
// themselves again on another platform. Linux only (/proc).
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// CLOCK_MONOTONIC in seconds: the same clock in every process, so a child can
// stamp a moment that the parent compares with its own.
inline double monotonicSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

inline pid_t currentThreadId()
{
    return pid_t(syscall(SYS_gettid));
}

inline std::string executablePath()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return std::string();
    path[n] = '\0';
    return path;
}

// A folder of its own under /tmp, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        char name[] = "/tmp/rdq4-bench-XXXXXX";
        if (mkdtemp(name) != nullptr)
            m_path = name;
    }
    ~TempFolder()
    {
        if (!m_path.empty())
            removeTree(m_path);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return m_path; }
    // A sub-folder (mode 0700, as a runtime folder must be).
    std::string folder(const std::string& name) const
    {
        const std::string p = m_path + "/" + name;
        mkdir(p.c_str(), 0700);
        return p;
    }

private:
    static void removeTree(const std::string& path)
    {
        if (DIR* dir = opendir(path.c_str())) {
            while (dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name == "." || name == "..")
                    continue;
                const std::string child = path + "/" + name;
                struct stat info {};
                if (lstat(child.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                    removeTree(child);
                else
                    unlink(child.c_str());
            }
            closedir(dir);
        }
        rmdir(path.c_str());
    }
    std::string m_path;
};

// Points XDG_RUNTIME_DIR of this process (and its children) at a folder of
// `home`, so Qt neither warns about a missing one nor shares the user's.
inline void usePrivateRuntimeFolder(const TempFolder& home)
{
    setenv("XDG_RUNTIME_DIR", home.folder("runtime").c_str(), 1);
}

// Starts `argv` with the environment of this process, changed by `env`
// ("NAME=value" sets, "NAME" alone removes). `keepFd` (or -1) stays open in
// the child under the same number; every other descriptor above 2 is closed.
inline pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int keepFd = -1)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& change : env)
            if (change.substr(0, change.find('=')) == name)
                replaced = true;
        if (!replaced)
            environment.push_back(entry);
    }
    for (const std::string& change : env)
        if (change.find('=') != std::string::npos)
            environment.push_back(change);
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        const long maxFd = sysconf(_SC_OPEN_MAX);
        for (int fd = 3; fd < (maxFd > 0 && maxFd < 65536 ? maxFd : 1024); ++fd)
            if (fd != keepFd)
                close(fd);
        execve(args[0], args.data(), envp.data());
        std::fprintf(stderr, "cannot start %s: %s\n", args[0], std::strerror(errno));
        _exit(127);
    }
    return pid;
}

// Ends a child this program started and reaps it.
inline void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Reads one line from `fd` within `timeoutMs`; false on time-out or end.
inline bool readLine(int fd, std::string& line, int timeoutMs)
{
    line.clear();
    const double deadline = monotonicSeconds() + timeoutMs / 1000.0;
    for (;;) {
        const int left = int((deadline - monotonicSeconds()) * 1000);
        if (left <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        const int n = poll(&p, 1, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        char c = 0;
        const ssize_t got = read(fd, &c, 1);
        if (got <= 0)
            return false;
        if (c == '\n')
            return true;
        line += c;
    }
}

// A field of /proc/PID/status in kB ("VmHWM", "VmRSS"), -1 when missing.
inline long statusKiB(pid_t pid, const char* field)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr)
        return -1;
    char line[256];
    long value = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::strncmp(line, field, n) == 0 && line[n] == ':')
            value = std::strtol(line + n + 1, nullptr, 10);
    std::fclose(f);
    return value;
}

// Time spent on a CPU by one thread, in ns (the scheduler's own count, exact
// to the nanosecond, unlike the 10 ms ticks of /proc/PID/stat).
inline double threadCpuNs(pid_t pid, pid_t tid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/schedstat";
    FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr)
        return 0;
    unsigned long long ns = 0;
    if (std::fscanf(f, "%llu", &ns) != 1)
        ns = 0;
    std::fclose(f);
    return double(ns);
}

// CPU time of every thread of `pid` in ns, except the threads in `excluded`.
// Threads that ended are not counted: measure processes whose threads live
// through the interval.
inline double processCpuNs(pid_t pid, const std::set<pid_t>& excluded = {})
{
    double total = 0;
    const std::string path = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const pid_t tid = pid_t(std::atoi(entry->d_name));
            if (tid > 0 && excluded.count(tid) == 0)
                total += threadCpuNs(pid, tid);
        }
        closedir(dir);
    }
    return total;
}

// A private X server (Debian's Xvfb) on a display number it picks itself.
class XvfbServer {
public:
    ~XvfbServer() { stop(m_pid); }
    // False when Xvfb is missing or does not come up within 20 s.
    bool start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        const std::string displayFd = std::to_string(fds[1]);
        m_pid = spawn({"/usr/bin/Xvfb", "-displayfd", displayFd, "-screen", "0", "1400x800x24", "-nolisten", "tcp"},
                      {}, fds[1]);
        close(fds[1]);
        std::string line;
        const bool ok = m_pid > 0 && readLine(fds[0], line, 20000) && !line.empty();
        close(fds[0]);
        if (!ok) {
            stop(m_pid);
            m_pid = -1;
            return false;
        }
        m_display = ":" + line;
        return true;
    }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

} // namespace bench
