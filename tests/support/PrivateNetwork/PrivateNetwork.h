// Discovery broadcasts on the first interface it finds, so programs that start
// it must never run in the machine's own network namespace.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace privatenet {

// True when a GoogleTest program is only asked for its list of tests, which
// CTest does at build time and which needs no namespace.
inline bool listingTests(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

// Returns true when the program already runs inside a private network
// namespace; otherwise re-runs it inside one (and does not return) or returns
// false when that cannot be done.
inline bool enter(int argc, char** argv)
{
    const char* inside = std::getenv("RDQ4_IN_NETNS");
    if (inside && std::strcmp(inside, "1") == 0)
        return true;
    std::vector<char*> args;
    args.push_back(const_cast<char*>("bash"));
    args.push_back(const_cast<char*>(RDQ4_NETNS_SCRIPT));
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("bash", args.data());
    std::perror("cannot enter a private network namespace");
    return false;
}

} // namespace privatenet
