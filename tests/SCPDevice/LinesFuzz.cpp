// Received bytes, cut into lines in pieces whose sizes come from the input,
// and every line read as an answer to each opening question.
#include "SCPDevice/SCPLines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const questions[] = {
        "devinfo protocolver", "devinfo paramsetver", "devinfo version", "devinfo productname", "devinfo devicename",
    };
    if (size == 0)
        return 0;
    // The piece size is 1 to 64 bytes, taken from the first byte, which is never fed: a first byte
    // of 130 gives 130 % 64 + 1 = 3, so the rest arrives 3 bytes at a time.
    const size_t piece = 1 + data[0] % 64;
    SCPLineBuffer buffer;
    std::vector<std::string> lines;
    size_t fed = 0;
    for (size_t at = 1; at < size; at += piece) {
        // The last piece takes whatever is left and may be shorter than the piece size.
        const size_t n = size - at < piece ? size - at : piece;
        buffer.append(reinterpret_cast<const char*>(data + at), n);
        fed += n;
        // Cutting after every piece checks that line ends split across pieces still give whole
        // lines.
        buffer.cut(lines);
    }
    // Bytes held back as an unfinished line count with the lines' bytes. Dropped line ends make
    // the sum smaller, never larger, than what was fed.
    size_t kept = buffer.size();
    for (const std::string& line : lines) {
        // A cut line must be non-empty and hold no CR or LF.
        if (line.empty() || line.find_first_of("\r\n") != std::string::npos)
            std::abort();
        kept += line.size();
        for (const char* q : questions) {
            std::string value;
            // A taken value leaves out at least its two surrounding quotes, so it is always at
            // least two bytes shorter than its line.
            if (scpParseAnswer(line, q, &value) && value.size() + 2 > line.size())
                std::abort();
        }
    }
    if (kept > fed)
        std::abort();
    return 0;
}
