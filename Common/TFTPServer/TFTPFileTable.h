// The server's files: names are only keys of this table, never paths.
// Files the editor offers (put) and files a peer wrote (received) share the
// size limit; a received file never replaces an offered one. The bytes of
// writes still in progress count against the limit too (reserve), so that
// concurrent writes cannot hold more than the limit in memory between them.
// Not locked: the server guards it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class TFTPFileTable {
public:
    explicit TFTPFileTable(uint32_t sizeLimit) : m_limit(sizeLimit) {}

    // Stores or replaces an offered file. Refused (false) when the total would
    // pass the limit; a refused replacement keeps the file it would replace.
    bool put(const std::string& name, const std::vector<char>& bytes);
    // Stores a file a peer wrote; refused when the name is offered or the
    // total, with the bytes still reserved by other writes, would pass the
    // limit. Release the write's own reservation first.
    bool receive(const std::string& name, const std::vector<char>& bytes);
    // Bytes a write in progress has received and holds: refused (false) when
    // the stored total, everything reserved and `bytes` would pass the limit.
    bool reserve(uint64_t bytes);
    void release(uint64_t bytes);
    uint64_t reserved() const { return m_reserved; }
    bool get(const std::string& name, std::vector<char>* bytes) const;
    bool contains(const std::string& name) const { return m_files.count(name) != 0; }
    bool isOffered(const std::string& name) const;

    // Names a peer may write; empty: none.
    void setWritable(std::set<std::string> names) { m_writable = std::move(names); }
    bool isWritable(const std::string& name) const;
    // Bytes a new file under `name` could hold without passing the limit;
    // 0 when unlimited.
    uint64_t room(const std::string& name) const;

    uint64_t total() const { return m_total; }
    uint32_t limit() const { return m_limit; }
    size_t count() const { return m_files.size(); }

private:
    struct File {
        std::vector<char> bytes;
        bool offered = false;
    };
    bool store(const std::string& name, const std::vector<char>& bytes, bool offered);

    uint32_t m_limit;
    uint64_t m_total = 0;
    uint64_t m_reserved = 0;
    std::map<std::string, File> m_files;
    std::set<std::string> m_writable;
};
