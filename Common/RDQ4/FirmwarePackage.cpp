/*
 * Reads a firmware zip with minizip into its file entries and the manifest's package version. read
 * first uses stat to check that the path is a regular file within kMaxPackageBytes, then walks the
 * entries in archive order. It skips folders, checks names and encryption, reads each entry in 64
 * KiB chunks against a running total in which a later entry of a name replaces the earlier one,
 * and checks its length and CRC. Manifest-named entries go through parseManifest, and the package
 * is valid only if the last of them has root RDQ4 and a version was found. Archive closes the
 * handle on every return.
 */
#include "RDQ4/FirmwarePackage.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <unzip.h>

#include <sys/stat.h>

#include <cstring>
#include <map>
#include <regex>

namespace firmwarepackage {

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

// Lead bytes of a double-byte character of code page 932: a "/" after one
// is the character's second byte, not a folder separator.
bool isCp932LeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

Result refuse(Status status, std::string reason)
{
    Result result;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

class Archive {
public:
    // Holds the minizip handle for one read; a null handle means the file could not be opened as a
    // zip, and copies are deleted so it is closed only once.
    explicit Archive(const std::string& path) : m_file(unzOpen64(path.c_str())) {}
    ~Archive()
    {
        if (m_file != nullptr)
            unzClose(m_file);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    unzFile get() const { return m_file; }

private:
    unzFile m_file;
};

} // namespace

bool isManifestName(const std::string& name)
{
    // regex_match needs the whole name to match, so only a top-level name such as
    // updater_contents_1.xml counts; the pattern is built once.
    static const std::regex pattern("updater_contents.*\\.xml");
    return std::regex_match(name, pattern);
}

bool isFolderName(const std::string& name)
{
    // A folder name ends in a slash with at least one byte before it, so a lone slash is not a
    // folder.
    if (name.size() < 2 || name.back() != '/')
        return false;
    // A slash after a code page 932 lead byte is that character's second byte, so such a name is a
    // file.
    return !isCp932LeadByte(static_cast<unsigned char>(name[name.size() - 2]));
}

Manifest parseManifest(const std::vector<char>& bytes)
{
    Manifest manifest;
    // The first token carrying a name, normally the document element, gives rootName; malformed
    // XML makes atEnd true, so every loop ends.
    QXmlStreamReader xml(QByteArray(bytes.data(), int(bytes.size())));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.name().isEmpty()) {
            manifest.rootName = xml.name().toString().toStdString();
            break;
        }
    }
    // Skips to the first token named ATTRIBUTE; without one this runs to the end and no version is
    // set.
    while (!xml.atEnd() && xml.name() != QLatin1String("ATTRIBUTE"))
        xml.readNext();
    while (!xml.atEnd()) {
        xml.readNext();
        // Other children are skipped whole, so the next end element is ATTRIBUTE's own and ends
        // the search; only the first UPDATE_PACKAGE_VERSION child is read.
        if (xml.isEndElement())
            break;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("UPDATE_PACKAGE_VERSION")) {
            manifest.hasVersion = true;
            manifest.version = xml.attributes().value(QLatin1String("VALUE")).toString().toStdString();
            break;
        }
        xml.skipCurrentElement();
    }
    return manifest;
}

Result read(const std::string& path)
{
    // Only a regular file is opened: a FIFO or device would block the caller
    // or never end.
    struct stat info;
    // stat follows a symbolic link, so the kind and size checked are those of its target.
    if (::stat(path.c_str(), &info) != 0)
        return refuse(Status::Invalid, "the file cannot be examined");
    if (!S_ISREG(info.st_mode))
        return refuse(Status::Invalid, "not a regular file");
    if (std::uint64_t(info.st_size) > kMaxPackageBytes)
        return refuse(Status::Invalid, "the file is larger than 64 MiB");

    Archive archive(path);
    if (archive.get() == nullptr)
        return refuse(Status::Invalid, "not a zip archive");

    Result result;
    std::string rootName;
    std::string version;
    // What the TFTP server would hold: the last entry of each name counts.
    std::map<std::string, std::uint64_t> served;
    std::uint64_t servedTotal = 0;
    std::vector<char> chunk(kChunkBytes);

    int status = unzGoToFirstFile(archive.get());
    while (status != UNZ_END_OF_LIST_OF_FILE) {
        if (status != UNZ_OK)
            return refuse(Status::Invalid, "the entry list cannot be read");
        unz_file_info64 entry;
        char nameBuffer[kNameBufferBytes];
        std::memset(nameBuffer, 0, sizeof nameBuffer);
        if (unzGetCurrentFileInfo64(archive.get(), &entry, nameBuffer, sizeof nameBuffer, nullptr, 0, nullptr, 0)
            != UNZ_OK)
            return refuse(Status::Invalid, "an entry's information cannot be read");
        // A name of 512 bytes or more would not fit the buffer whole, so it is refused; the length
        // comes from size_filename, not from a terminating NUL.
        if (entry.size_filename >= kNameBufferBytes)
            return refuse(Status::Invalid, "an entry name of 512 bytes or more");
        std::string name(nameBuffer, entry.size_filename);
        if (name.find('\0') != std::string::npos)
            return refuse(Status::Invalid, "an entry name holding a NUL byte");
        for (char& c : name) {
            if (c == '\\')
                c = '/';
        }
        if (isFolderName(name)) {
            status = unzGoToNextFile(archive.get());
            continue;
        }
        // Bit 0 of the entry's general purpose flags marks encryption.
        if (entry.flag & 1u)
            return refuse(Status::Invalid, "an encrypted entry");
        if (unzOpenCurrentFile(archive.get()) != UNZ_OK)
            return refuse(Status::Invalid, "an entry cannot be opened");

        // Chunk by chunk: the declared size is the archive's claim, not a
        // size to allocate.
        FirmwareFile file;
        file.name = name;
        const auto earlier = served.find(name);
        // An earlier entry of the same name drops out of the total because this one replaces it.
        // Example: a.bin of 10 MiB, then a.bin of 5 MiB: othersTotal is 0 and servedTotal ends at
        // 5 MiB.
        const std::uint64_t othersTotal = servedTotal - (earlier == served.end() ? 0 : earlier->second);
        bool failed = false;
        bool tooLarge = false;
        for (;;) {
            const int got = unzReadCurrentFile(archive.get(), chunk.data(), unsigned(chunk.size()));
            if (got < 0) {
                failed = true;
                break;
            }
            if (got == 0)
                break;
            // Tested before appending, so the bytes held never pass kMaxContentBytes.
            if (othersTotal + file.bytes.size() + std::uint64_t(got) > kMaxContentBytes) {
                tooLarge = true;
                break;
            }
            file.bytes.insert(file.bytes.end(), chunk.data(), chunk.data() + got);
        }
        // Closing checks the CRC of what was read in full.
        const int closed = unzCloseCurrentFile(archive.get());
        // The entry is already closed when a refusal returns; too large is reported before a read
        // error, and a short read before a CRC failure.
        if (tooLarge)
            return refuse(Status::TooLarge, "the files exceed 64 MiB in total");
        if (failed)
            return refuse(Status::Invalid, "an entry cannot be read");
        if (file.bytes.size() != entry.uncompressed_size)
            return refuse(Status::Invalid, "an entry is shorter than it declares");
        if (closed != UNZ_OK)
            return refuse(Status::Invalid, "an entry fails its CRC check");

        servedTotal = othersTotal + file.bytes.size();
        served[name] = file.bytes.size();
        // rootName is taken from each manifest-named entry in turn, so the last one decides, while
        // version is replaced only by a manifest that has one.
        if (isManifestName(name)) {
            const Manifest manifest = parseManifest(file.bytes);
            rootName = manifest.rootName;
            if (manifest.hasVersion)
                version = manifest.version;
        }
        result.files.push_back(std::move(file));
        status = unzGoToNextFile(archive.get());
    }

    if (rootName != "RDQ4")
        return refuse(Status::Invalid, "no manifest of an RDQ4 package");
    if (version.empty())
        return refuse(Status::Invalid, "the manifest names no package version");
    result.status = Status::Valid;
    result.version = version;
    return result;
}

} // namespace firmwarepackage
