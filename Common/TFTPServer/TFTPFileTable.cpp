#include "TFTPServer/TFTPFileTable.h"

bool TFTPFileTable::store(const std::string& name, const std::vector<char>& bytes, bool offered)
{
    auto it = m_files.find(name);
    uint64_t old = it == m_files.end() ? 0 : it->second.bytes.size();
    uint64_t after = m_total - old + bytes.size();
    // The editor's own offers go first; a received file also leaves room for
    // the writes still running.
    uint64_t held = offered ? 0 : m_reserved;
    if (m_limit != 0 && after + held > m_limit)
        return false;
    File& f = m_files[name];
    f.bytes = bytes;
    f.offered = offered;
    m_total = after;
    return true;
}

bool TFTPFileTable::put(const std::string& name, const std::vector<char>& bytes)
{
    return store(name, bytes, true);
}

bool TFTPFileTable::receive(const std::string& name, const std::vector<char>& bytes)
{
    if (isOffered(name))
        return false;
    return store(name, bytes, false);
}

bool TFTPFileTable::reserve(uint64_t bytes)
{
    if (m_limit != 0 && m_total + m_reserved + bytes > m_limit)
        return false;
    m_reserved += bytes;
    return true;
}

void TFTPFileTable::release(uint64_t bytes)
{
    m_reserved -= bytes < m_reserved ? bytes : m_reserved;
}

bool TFTPFileTable::get(const std::string& name, std::vector<char>* bytes) const
{
    auto it = m_files.find(name);
    if (it == m_files.end())
        return false;
    if (bytes)
        *bytes = it->second.bytes;
    return true;
}

bool TFTPFileTable::isOffered(const std::string& name) const
{
    auto it = m_files.find(name);
    return it != m_files.end() && it->second.offered;
}

bool TFTPFileTable::isWritable(const std::string& name) const
{
    return m_writable.count(name) != 0 && !isOffered(name);
}

uint64_t TFTPFileTable::room(const std::string& name) const
{
    if (m_limit == 0)
        return 0;
    auto it = m_files.find(name);
    uint64_t old = it == m_files.end() ? 0 : it->second.bytes.size();
    uint64_t others = m_total - old;
    // At least one byte of room so that 0 keeps meaning "unlimited"; the
    // final store still refuses a file that does not fit.
    return others >= m_limit ? 1 : m_limit - others;
}
