// Small timing helpers shared by the benchmarks: every figure is printed as the
// median of several runs with its spread (min..max), never a single sample.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Stats {
    double median = 0;
    double min = 0;
    double max = 0;
};

inline Stats summarize(std::vector<double> samples)
{
    Stats s;
    if (samples.empty())
        return s;
    std::sort(samples.begin(), samples.end());
    size_t n = samples.size();
    s.median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    s.min = samples.front();
    s.max = samples.back();
    return s;
}

inline double nowSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Runs `body` `iterations` times per sample, `samples` times, and returns the
// time of one iteration in nanoseconds.
inline Stats measureNs(int samples, long iterations, const std::function<void()>& body)
{
    std::vector<double> out;
    for (int s = 0; s < samples; ++s) {
        double t0 = nowSeconds();
        for (long i = 0; i < iterations; ++i)
            body();
        double t1 = nowSeconds();
        out.push_back((t1 - t0) * 1e9 / double(iterations));
    }
    return summarize(out);
}

// Prints "name: median unit (min..max), target ..., PASS/MISS".
inline void report(const std::string& name, const Stats& s, const char* unit, double target = 0)
{
    std::printf("%-56s median %10.3f %s  spread %.3f..%.3f", name.c_str(), s.median, unit, s.min, s.max);
    if (target > 0)
        std::printf("  target < %.3f %s: %s", target, unit, s.median < target ? "met" : "MISSED");
    std::printf("\n");
    std::fflush(stdout);
}

// The sample below which a share p (0..1) of the samples lies, nearest rank.
inline double percentile(std::vector<double> samples, double p)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const double at = p * double(samples.size() - 1) + 0.5;
    return samples[std::min(samples.size() - 1, size_t(at))];
}

inline const char* verdict(bool met)
{
    return met ? "met" : "MISSED";
}

// Prints "name: median (spread), floor median, ratio, target <= maxRatio x the
// floor: met/MISSED" and returns whether the target is met. A maxRatio of 0
// prints the ratio without a target.
inline bool reportRatio(const std::string& name, const Stats& s, const Stats& floor, const char* unit,
                        double maxRatio)
{
    const double ratio = floor.median > 0 ? s.median / floor.median : 0;
    std::printf("%-56s median %10.3f %s  spread %.3f..%.3f  floor %.3f %s  ratio %.2fx", name.c_str(), s.median,
                unit, s.min, s.max, floor.median, unit, ratio);
    const bool met = maxRatio <= 0 || (floor.median > 0 && ratio <= maxRatio);
    if (maxRatio > 0)
        std::printf("  target <= %.1fx: %s", maxRatio, verdict(met));
    std::printf("\n");
    std::fflush(stdout);
    return met;
}

// Prints "name: value unit, target <= bound: met/MISSED" for a figure that is
// not a median (a percentile, a difference of medians).
inline bool reportBound(const std::string& name, double value, const char* unit, double bound)
{
    const bool met = value <= bound;
    std::printf("%-56s %10.3f %s  target <= %.3f %s: %s\n", name.c_str(), value, unit, bound, unit, verdict(met));
    std::fflush(stdout);
    return met;
}

} // namespace bench
