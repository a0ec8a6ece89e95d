// Lookups and erasures on the model's nested keyed maps (item → x → y), where
// an emptied inner map is removed so the caches never keep hollow rows.
#pragma once

#include <map>

namespace rdq4maps {

template <typename T>
bool has3(const std::map<int, std::map<int, std::map<int, T>>>& m, int a, int b, int c)
{
    auto i = m.find(a);
    if (i == m.end())
        return false;
    auto j = i->second.find(b);
    return j != i->second.end() && j->second.count(c) != 0;
}

template <typename T>
bool has2(const std::map<int, std::map<int, T>>& m, int a, int b)
{
    auto i = m.find(a);
    return i != m.end() && i->second.count(b) != 0;
}

template <typename T>
void erase3(std::map<int, std::map<int, std::map<int, T>>>& m, int a, int b, int c)
{
    auto i = m.find(a);
    if (i == m.end())
        return;
    auto j = i->second.find(b);
    if (j == i->second.end())
        return;
    j->second.erase(c);
    if (j->second.empty())
        i->second.erase(j);
    if (i->second.empty())
        m.erase(i);
}

template <typename T>
void erase2(std::map<int, std::map<int, T>>& m, int a, int b)
{
    auto i = m.find(a);
    if (i == m.end())
        return;
    i->second.erase(b);
    if (i->second.empty())
        m.erase(i);
}

} // namespace rdq4maps
