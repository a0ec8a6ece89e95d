/*
 * Implements the lookups of the in-memory parameter API and cell reader declared in the header.
 * Each getter searches a map filled by the test's setters and reports through the optional ok flag
 * whether the key was present, returning 0 or an empty string on a miss. Defaults are never
 * available. The locale guard switches the whole C library to a comma-decimal locale, checks with
 * printf that the separator really is a comma, and puts the saved locale back on destruction.
 */
#include "PresentationFakes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Writes the hit flag only when the caller passed ok, and returns value only on a hit, so a miss
// yields 0 whatever the caller computed.
int found(bool* ok, bool hit, int value)
{
    if (ok)
        *ok = hit;
    return hit ? value : 0;
}

}  // namespace

int FakeMemAPI::getValue(int item, int x, int y, bool* ok)
{
    auto it = values_.find({item, x, y});
    return found(ok, it != values_.end(), it != values_.end() ? it->second : 0);
}

// Ranges are keyed by item alone; x and y are ignored, so every element of an item shares one
// minimum and maximum.
int FakeMemAPI::getMinimum(int item, int, int, bool* ok)
{
    auto it = ranges_.find(item);
    return found(ok, it != ranges_.end(), it != ranges_.end() ? it->second.first : 0);
}

int FakeMemAPI::getMaximum(int item, int, int, bool* ok)
{
    auto it = ranges_.find(item);
    return found(ok, it != ranges_.end(), it != ranges_.end() ? it->second.second : 0);
}

int FakeMemAPI::getDefault(int, int, int, bool* ok)
{
    return found(ok, false, 0);
}

std::string FakeMemAPI::getString(int item, int x, int, bool* ok)
{
    auto it = texts_.find({item, x});
    if (ok)
        *ok = it != texts_.end();
    return it != texts_.end() ? it->second : std::string();
}

std::string FakeMemAPI::getDefaultString(int, int, int, bool* ok)
{
    if (ok)
        *ok = false;
    return {};
}

// On a miss value is left untouched, so the caller's prior value survives a false return.
bool FakeCellReader::readCell(int item, int x, int y, int32_t& value)
{
    auto it = cells_.find({item, x, y});
    if (it == cells_.end())
        return false;
    value = it->second;
    return true;
}

CommaDecimalLocale::CommaDecimalLocale()
{
    // Kept as a std::string because the text setlocale returns may be overwritten by the next
    // setlocale call.
    saved_ = std::setlocale(LC_ALL, nullptr);
    const char* name = "de_DE.UTF-8";
    if (!std::setlocale(LC_ALL, name)) {
        // Not installed system-wide: use the copy compiled at build time.
        setenv("LOCPATH", RDQ4_PRESENTATION_LOCALE_DIR, 1);
        // Second attempt, now that LOCPATH points the C library at the locale directory given at
        // build time.
        if (!std::setlocale(LC_ALL, name)) {
            ADD_FAILURE() << "no comma-decimal locale: install the Debian package 'locales' "
                             "(localedef and its sources) or the de_DE.UTF-8 locale";
            // ok_ stays false here; the destructor still restores the saved locale.
            return;
        }
    }
    char buf[16];
    // One decimal of 12.0 prints "12,0" only when LC_NUMERIC uses a comma; "12.0" means a locale
    // loaded but it uses a point.
    std::snprintf(buf, sizeof buf, "%.1f", 12.0);
    ok_ = std::strcmp(buf, "12,0") == 0;
    if (!ok_)
        ADD_FAILURE() << name << " does not use a decimal comma (printf gave " << buf << ")";
}

CommaDecimalLocale::~CommaDecimalLocale()
{
    std::setlocale(LC_ALL, saved_.c_str());
}
