/*
 * Converts numbers to and from text independently of the process locale: formatting uses
 * std::to_chars, parsing uses strtod_l/strtol_l with one shared C locale, and the remaining
 * helpers round, clamp and lower-case without consulting any locale.
 */
#include "RDQ4/NumberText.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

// One "C" locale object for the process; strtod_l/strtol_l with it ignore
// whatever setlocale() the application has done.
locale_t cLocale()
{
    // A function-local static, so newlocale runs once on first use and the C++ runtime serialises
    // that first initialisation across threads.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

}  // namespace

namespace NumberText {

std::string formatInt(int64_t value)
{
    // 32 bytes exceed the 20 characters of INT64_MIN with its sign, the longest int64_t, so
    // to_chars cannot run out of room here.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string formatFixed(double value, int decimals)
{
    // to_chars with a precision is printf("%.*f") in the C locale, exact
    // decimal rounding included. 400 covers the widest finite double.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return std::string();
    return std::string(buf, res.ptr);
}

bool parseDecimal(const std::string& text, double& value, size_t* consumed)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // Cleared first because strtod_l sets errno only on failure; a stale ERANGE would reject a
    // valid number.
    errno = 0;
    double v = strtod_l(begin, &end, cLocale());
    if (end == begin || errno == ERANGE)
        return false;
    value = v;
    if (consumed)
        *consumed = static_cast<size_t>(end - begin);
    return true;
}

bool parseInt(const std::string& text, int32_t& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    long v = strtol_l(begin, &end, 10, cLocale());
    // long may be 64-bit, where strtol_l accepts 3000000000 without error; the explicit bounds
    // still reject it.
    if (end == begin || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

int32_t roundToInt32(double value)
{
    // Example: 2.5 gives 3, -2.5 gives -3, 1e12 saturates to INT32_MAX. NaN is tested first
    // because every comparison with it is false.
    if (std::isnan(value))
        return INT32_MIN;
    double r = std::round(value);
    if (r > static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (r < static_cast<double>(INT32_MIN))
        return INT32_MIN;
    return static_cast<int32_t>(r);
}

int32_t saturate(int64_t value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

std::string toLower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace NumberText
