/*
 * Cuts the link's received bytes into lines, scanning each byte only once across calls, and checks
 * an opening-exchange answer against its question.
 */
#include "SCPDevice/SCPLines.h"

void SCPLineBuffer::cut(std::vector<std::string>& lines)
{
    size_t start = 0;
    size_t from = m_scanned;
    for (;;) {
        const size_t end = m_bytes.find_first_of("\r\n", from);
        if (end == std::string::npos)
            break;
        if (end > start)
            lines.emplace_back(m_bytes, start, end - start);
        start = end + 1;
        from = start;
    }
    if (start > 0)
        m_bytes.erase(0, start);
    // What remains holds no line end, so the next cut scans only bytes appended after it.
    m_scanned = m_bytes.size();
}

void SCPLineBuffer::clear()
{
    m_bytes.clear();
    m_scanned = 0;
}

bool scpParseAnswer(const std::string& line, const std::string& question, std::string* value)
{
    const std::string prefix = "OK " + question + " ";
    if (line.compare(0, prefix.size(), prefix) != 0)
        return false;
    const size_t first = line.find('"');
    const size_t last = line.rfind('"');
    // One quote alone (first equals last) gives no value.
    if (first == std::string::npos || last == first)
        return false;
    if (value)
        value->assign(line, first + 1, last - first - 1);
    return true;
}
