// Firmware package reading over archives made here with Info-ZIP `zip`, some
// with bytes patched afterwards: what is handed over for a good package, and
// that every defective one is refused without being sent anywhere and without
// allocating what it merely claims to hold.
#include "RDQ4/FirmwarePackage.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using firmwarepackage::Status;

// The DEVICE element holds a version too (9.9), but the reader keeps 1.20, the
// UPDATE_PACKAGE_VERSION that is a direct child of ATTRIBUTE, as the first test expects.
const char* const kManifest =
    "<?xml version=\"1.0\"?>\n<RDQ4><HEADER/><ATTRIBUTE><DEVICE VALUE=\"x\"><UPDATE_PACKAGE_VERSION VALUE=\"9.9\"/>"
    "</DEVICE><UPDATE_PACKAGE_VERSION VALUE=\"1.20\"/></ATTRIBUTE></RDQ4>\n";

// Wraps the attribute text in a root element of the given name, after an XML declaration. An empty
// attribute gives an empty root element.
std::string manifestWith(const std::string& root, const std::string& attribute)
{
    return "<?xml version=\"1.0\"?>\n<" + root + ">" + attribute + "</" + root + ">\n";
}

// Each instance owns a temporary folder with an "in" subfolder holding the files an archive is
// made from. Archives are written beside "in", and the destructor removes the whole tree.
class PackageDir {
public:
    PackageDir()
    {
        char pattern[] = "/tmp/rdq4_fwpkg_XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        // If mkdtemp fails, the test is already marked failed and the paths fall back to /tmp.
        m_dir = made ? made : "/tmp";
        mkdir((m_dir + "/in").c_str(), 0700);
    }
    ~PackageDir() { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    // A file under the folder the archive is made from (folders made as needed).
    void add(const std::string& name, const std::string& bytes)
    {
        std::string path = m_dir + "/in";
        std::size_t from = 0;
        // Makes each parent folder of the name in turn, so "a/b/c" makes a, then a/b. For a folder
        // that already exists, mkdir just returns an error, which is ignored.
        for (std::size_t slash; (slash = name.find('/', from)) != std::string::npos; from = slash + 1)
            mkdir((path + "/" + name.substr(0, slash)).c_str(), 0700);
        // The temporary stream is flushed and closed at the end of the statement, before zip can
        // read the file.
        std::ofstream(path + "/" + name, std::ios::binary) << bytes;
    }
    // Runs zip in the input folder with the given options and entry names
    // (in archive order); returns the archive's path.
    std::string zip(const std::string& options, const std::vector<std::string>& names,
                    const std::string& archive = "package.zip")
    {
        // -q silences zip and -X leaves out extra file attributes. "../archive" puts the archive
        // beside the input folder, and a later call on the same archive name adds entries to it.
        std::string command = "cd '" + m_dir + "/in' && zip -q -X " + options + " '../" + archive + "'";
        for (const std::string& n : names)
            command += " '" + n + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return m_dir + "/" + archive;
    }
    std::string path(const std::string& name) const { return m_dir + "/" + name; }

private:
    std::string m_dir;
};

// Returns the whole file as bytes; a missing file gives an empty string.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Replaces every occurrence (local header and central directory alike).
void patchAll(const std::string& path, const std::string& from, const std::string& to)
{
    // Keeping the length equal keeps every offset and size field in the archive pointing at the
    // same places.
    ASSERT_EQ(from.size(), to.size());
    std::string bytes = readAll(path);
    std::size_t at = 0;
    int count = 0;
    // The search resumes after each replacement, so text inside the replacement is never matched
    // again.
    while ((at = bytes.find(from, at)) != std::string::npos) {
        bytes.replace(at, from.size(), to);
        at += to.size();
        ++count;
    }
    ASSERT_GT(count, 0) << "nothing to patch";
    writeAll(path, bytes);
}

// The central directory record of the entry named `name`.
std::size_t centralRecord(const std::string& bytes, const std::string& name)
{
    // "PK\1\2" is the ZIP central directory header signature. The name length is the little-endian
    // 16-bit field at offset 28, and the name itself starts at offset 46.
    const std::string signature("PK\1\2", 4);
    for (std::size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 1)) {
        const std::size_t nameLength = uint8_t(bytes[at + 28]) | uint8_t(bytes[at + 29]) << 8;
        if (bytes.compare(at + 46, nameLength, name) == 0 && nameLength == name.size())
            return at;
    }
    // With no match, a failure is recorded and 0 is returned, so the caller patches at the start
    // of the file.
    ADD_FAILURE() << "no central record of " << name;
    return 0;
}

// Writes the value little-endian, as ZIP stores its fields.
void put32(std::string& bytes, std::size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i));
}
// Reads a little-endian 32-bit field.
uint32_t get32(const std::string& bytes, std::size_t at)
{
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// Field offsets in a central directory record.
enum : std::size_t { kCompressedSize = 20, kUncompressedSize = 24 };

// Rewrites one 32-bit field in the named entry's central record only; the local header keeps its
// value. A non-zero absolute wins over delta. Otherwise the field changes by delta, so -4 on a
// compressed size of 20 writes 16.
void patchCentral(const std::string& path, const std::string& name, std::size_t field, int64_t delta,
                  uint32_t absolute = 0)
{
    std::string bytes = readAll(path);
    const std::size_t record = centralRecord(bytes, name);
    put32(bytes, record + field, absolute ? absolute : uint32_t(int64_t(get32(bytes, record + field)) + delta));
    writeAll(path, bytes);
}

// ru_maxrss is the peak resident size so far, in kilobytes on Linux. It never falls, so a
// difference shows only how far the peak grew.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

TEST(FirmwarePackageTest, ValidPackageHandsOverEveryFileInArchiveOrder)
{
    PackageDir dir;
    dir.add("updater_contents_rdq4.xml", kManifest);
    // The content has a NUL byte inside, so its length of 9 must be given explicitly.
    dir.add("fw/main.bin", std::string("\x7f" "ELF\0main", 9));
    // The stored name has a backslash, and the expected name below is fw/dsp.bin, so the reader
    // turns backslashes into slashes.
    dir.add("fw\\dsp.bin", "dsp module");
    dir.add("empty.bin", "");
    dir.add("big.bin", std::string(300000, 'z'));
    // -D adds no folder entries and -0 stores without compression. The names are given in the
    // order the entries take in the archive.
    const std::string path =
        dir.zip("-D -0", {"fw/main.bin", "updater_contents_rdq4.xml", "fw\\dsp.bin", "empty.bin"});
    // A folder entry too, and a deflated entry that needs many chunks.
    std::system(("cd '" + dir.path("in") + "' && zip -q -X ../package.zip fw/ big.bin").c_str());

    const firmwarepackage::Result result = firmwarepackage::read(path);
    ASSERT_EQ(result.status, Status::Valid) << result.reason;
    EXPECT_EQ(result.version, "1.20");
    std::vector<std::pair<std::string, std::string>> got;
    for (const FirmwareFile& f : result.files)
        got.emplace_back(f.name, std::string(f.bytes.begin(), f.bytes.end()));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"fw/main.bin", std::string("\x7f" "ELF\0main", 9)},
        {"updater_contents_rdq4.xml", kManifest},
        {"fw/dsp.bin", "dsp module"},
        {"empty.bin", ""},
        {"big.bin", std::string(300000, 'z')},
    };
    // Every file comes back in archive order with its exact bytes, the manifest included and the
    // empty file kept.
    EXPECT_EQ(got, expected);
}

TEST(FirmwarePackageTest, NamesAndFolders)
{
    using firmwarepackage::isFolderName;
    using firmwarepackage::isManifestName;
    EXPECT_TRUE(isManifestName("updater_contents.xml"));
    EXPECT_TRUE(isManifestName("updater_contents_v2.xml"));
    EXPECT_FALSE(isManifestName("fw/updater_contents.xml"));
    EXPECT_FALSE(isManifestName("Updater_contents.xml"));
    EXPECT_FALSE(isManifestName("updater_contents.xml.bak"));
    EXPECT_TRUE(isFolderName("fw/"));
    EXPECT_TRUE(isFolderName("a/b/"));
    // A lone slash is not a folder name.
    EXPECT_FALSE(isFolderName("/"));
    EXPECT_FALSE(isFolderName("fw"));
    // The second byte of a double-byte character, not a separator.
    EXPECT_FALSE(isFolderName("\x83/"));
    EXPECT_FALSE(isFolderName("\xe0/"));
    EXPECT_TRUE(isFolderName("\x7f/"));
}

// One manifest case: its test name, the entry name, the manifest text, the status expected and the
// version expected.
struct ManifestCase {
    const char* what;
    const char* name;
    std::string text;
    Status status;
    const char* version;
};

class ManifestTest : public ::testing::TestWithParam<ManifestCase> {};

// Each case archives one module followed by its manifest. An invalid package must also hand over
// no files.
TEST_P(ManifestTest, DecidesThePackage)
{
    const ManifestCase& c = GetParam();
    PackageDir dir;
    dir.add(c.name, c.text);
    dir.add("main.bin", "module");
    const firmwarepackage::Result result = firmwarepackage::read(dir.zip("", {"main.bin", c.name}));
    EXPECT_EQ(result.status, c.status) << result.reason;
    EXPECT_EQ(result.version, c.version);
    if (c.status != Status::Valid) {
        EXPECT_TRUE(result.files.empty());
    }
}

// A minimal ATTRIBUTE block whose only child sets the version to 2.0.
const std::string kVersion = "<ATTRIBUTE><UPDATE_PACKAGE_VERSION VALUE=\"2.0\"/></ATTRIBUTE>";

// The root is matched by its local name and is case sensitive. The version must be a direct child
// of the first ATTRIBUTE and have a non-empty VALUE. Character references are decoded: &#x2192;
// gives the UTF-8 bytes e2 86 92, while %2 is kept as written.
INSTANTIATE_TEST_SUITE_P(
    FirmwarePackageTest, ManifestTest,
    ::testing::Values(
        ManifestCase{"valid", "updater_contents.xml", manifestWith("RDQ4", kVersion), Status::Valid, "2.0"},
        ManifestCase{"in a folder", "pkg/updater_contents.xml", manifestWith("RDQ4", kVersion), Status::Invalid, ""},
        ManifestCase{"other name", "contents.xml", manifestWith("RDQ4", kVersion), Status::Invalid, ""},
        ManifestCase{"root case", "updater_contents.xml", manifestWith("rdq4", kVersion), Status::Invalid, ""},
        ManifestCase{"namespaced root", "updater_contents.xml",
                     "<p:RDQ4 xmlns:p=\"urn:x\">" + kVersion + "</p:RDQ4>", Status::Valid, "2.0"},
        ManifestCase{"no ATTRIBUTE", "updater_contents.xml",
                     manifestWith("RDQ4", "<UPDATE_PACKAGE_VERSION VALUE=\"2.0\"/>"), Status::Invalid, ""},
        ManifestCase{"no version", "updater_contents.xml", manifestWith("RDQ4", "<ATTRIBUTE><X/></ATTRIBUTE>"),
                     Status::Invalid, ""},
        ManifestCase{"version not a direct child", "updater_contents.xml",
                     manifestWith("RDQ4", "<ATTRIBUTE><G><UPDATE_PACKAGE_VERSION VALUE=\"2.0\"/></G></ATTRIBUTE>"),
                     Status::Invalid, ""},
        ManifestCase{"version in the second ATTRIBUTE", "updater_contents.xml",
                     manifestWith("RDQ4", "<ATTRIBUTE/><ATTRIBUTE><UPDATE_PACKAGE_VERSION VALUE=\"2\"/></ATTRIBUTE>"),
                     Status::Invalid, ""},
        ManifestCase{"no VALUE", "updater_contents.xml",
                     manifestWith("RDQ4", "<ATTRIBUTE><UPDATE_PACKAGE_VERSION V=\"2.0\"/></ATTRIBUTE>"),
                     Status::Invalid, ""},
        ManifestCase{"empty VALUE", "updater_contents.xml",
                     manifestWith("RDQ4", "<ATTRIBUTE><UPDATE_PACKAGE_VERSION VALUE=\"\"/></ATTRIBUTE>"),
                     Status::Invalid, ""},
        ManifestCase{"not XML", "updater_contents.xml", "RDQ4 2.0", Status::Invalid, ""},
        ManifestCase{"version with %2", "updater_contents.xml",
                     manifestWith("RDQ4", "<ATTRIBUTE><UPDATE_PACKAGE_VERSION VALUE=\"%2&#x2192;\"/></ATTRIBUTE>"),
                     Status::Valid, "%2\xe2\x86\x92"}),
    [](const ::testing::TestParamInfo<ManifestCase>& info) {
        // gtest test names may hold only letters, digits and underscores, so every other character
        // becomes an underscore; "in a folder" becomes in_a_folder.
        std::string n = info.param.what;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

TEST(FirmwarePackageTest, ALaterManifestOverridesAnEarlierOne)
{
    struct Case {
        std::string first, second;
        Status status;
        const char* version;
    } cases[] = {
        {manifestWith("RDQ4", kVersion), manifestWith("RDQ4", "<ATTRIBUTE><UPDATE_PACKAGE_VERSION VALUE=\"3\"/></ATTRIBUTE>"),
         Status::Valid, "3"},
        // The root name always comes from the last; the version only when it has one.
        {manifestWith("RDQ4", kVersion), manifestWith("RDQ4", ""), Status::Valid, "2.0"},
        {manifestWith("RDQ4", kVersion), manifestWith("OTHER", ""), Status::Invalid, ""},
        {manifestWith("RDQ4", kVersion), "", Status::Invalid, ""},
        {manifestWith("OTHER", kVersion), manifestWith("RDQ4", ""), Status::Valid, "2.0"},
    };
    // Each case builds its own folder, so the archives never gather entries from an earlier case.
    // In the fourth case the empty second manifest is not XML, which refuses the package even
    // though the first one is valid.
    for (const Case& c : cases) {
        PackageDir dir;
        dir.add("updater_contents_a.xml", c.first);
        dir.add("updater_contents_b.xml", c.second);
        const firmwarepackage::Result result =
            firmwarepackage::read(dir.zip("", {"updater_contents_a.xml", "updater_contents_b.xml"}));
        EXPECT_EQ(result.status, c.status) << c.second << result.reason;
        EXPECT_EQ(result.version, c.version) << c.second;
    }
}

class DefectivePackageTest : public ::testing::Test {
protected:
    // A valid package of a stored module and its manifest, to be spoiled.
    std::string validPackage(const std::string& options = "-0")
    {
        dir.add("updater_contents.xml", kManifest);
        dir.add("module.bin", "0123456789abcdef0123456789abcdef");
        const std::string path = dir.zip(options, {"updater_contents.xml", "module.bin"});
        // The unspoiled package must read as valid, so any later refusal comes from the patch.
        EXPECT_EQ(firmwarepackage::read(path).status, Status::Valid);
        return path;
    }
    // `why`: a word of the reason, where another check might refuse the
    // package for a different reason first.
    void expectRefused(const std::string& path, Status status = Status::Invalid, const std::string& why = "")
    {
        // An empty why matches any reason, since finding an empty string returns 0. A refused
        // package must still carry some reason, and it must carry no files and no version.
        const firmwarepackage::Result result = firmwarepackage::read(path);
        EXPECT_EQ(result.status, status) << result.reason;
        EXPECT_NE(result.reason.find(why), std::string::npos) << result.reason;
        EXPECT_TRUE(result.files.empty());
        EXPECT_TRUE(result.version.empty());
        EXPECT_FALSE(result.reason.empty());
    }
    PackageDir dir;
};

TEST_F(DefectivePackageTest, CorruptedContentFailsItsCrc)
{
    const std::string path = validPackage();
    // Stored with -0, the content appears as is. Changing one byte leaves every size intact, so
    // only the CRC check can catch it.
    patchAll(path, "0123456789abcdef0123", "0123456789abcdeX0123");
    expectRefused(path, Status::Invalid, "CRC");
}

TEST_F(DefectivePackageTest, TruncatedEntries)
{
    // -0 stores the module and -9 deflates it at the highest level, so each patch is tried on both
    // kinds of entry.
    for (const char* options : {"-0", "-9"}) {
        SCOPED_TRACE(options);
        // Fewer bytes than the entry declares.
        std::string path = validPackage(options);
        // The central record claims one byte more than the entry holds.
        patchCentral(path, "module.bin", kUncompressedSize, +1);
        expectRefused(path);
        // Its compressed bytes cut short.
        path = validPackage(options);
        // The central record claims four compressed bytes fewer than were written.
        patchCentral(path, "module.bin", kCompressedSize, -4);
        expectRefused(path);
    }
    // The archive itself cut short.
    std::string bytes = readAll(validPackage());
    // Cutting the last 30 bytes removes the whole 22-byte end record of the central directory and
    // the tail of the central directory itself.
    writeAll(dir.path("cut.zip"), bytes.substr(0, bytes.size() - 30));
    expectRefused(dir.path("cut.zip"));
}

TEST_F(DefectivePackageTest, HugeDeclaredSizeIsNeverAllocated)
{
    const std::string path = validPackage("-9");
    // The central record declares 0xFFFFFFF0 bytes uncompressed, just under 4 GiB.
    patchCentral(path, "module.bin", kUncompressedSize, 0, 0xFFFFFFF0u);
    const long before = peakKilobytes();
    expectRefused(path);
    // The peak may grow by less than 32 MiB (32 * 1024 kilobytes), far below the declared size.
    EXPECT_LT(peakKilobytes() - before, 32 * 1024) << "kilobytes more at the peak";
}

TEST_F(DefectivePackageTest, EncryptedEntry)
{
    dir.add("updater_contents.xml", kManifest);
    dir.add("secret.bin", "module");
    // The manifest goes in unencrypted first. The second call adds secret.bin to the same archive
    // with a password.
    dir.zip("", {"updater_contents.xml"});
    expectRefused(dir.zip("-P secret", {"secret.bin"}), Status::Invalid, "encrypted");
}

TEST_F(DefectivePackageTest, NameLengthsAndNulBytes)
{
    // Names up to 511 bytes fit; 512 do not. Long names need nested folders.
    for (std::size_t length : {511u, 512u}) {
        PackageDir d;
        const std::string folder(200, 'd');
        // Each folder name is 200 bytes, so both folders and their slashes take 402. The file name
        // fills the rest: 511 - 402 = 109 letters, or 110 for 512.
        const std::string name = folder + "/" + folder + "/" + std::string(length - 402, 'f');
        d.add(name, "x");
        d.add("updater_contents.xml", kManifest);
        const firmwarepackage::Result result = firmwarepackage::read(d.zip("", {"updater_contents.xml", name}));
        EXPECT_EQ(result.status, length < 512 ? Status::Valid : Status::Invalid) << length;
        if (result.status == Status::Valid) {
            EXPECT_EQ(result.files.back().name, name);
        }
    }
    const std::string path = validPackage();
    // The length stays the same, and the NUL replaces one byte of the name in both the local
    // header and the central record.
    patchAll(path, "module.bin", std::string("mod\0le.bin", 10));
    expectRefused(path, Status::Invalid, "NUL");
}

TEST_F(DefectivePackageTest, ContentBeyondTheServedLimitStopsReading)
{
    // Two entries of 40 MiB that compress to almost nothing.
    dir.add("updater_contents.xml", kManifest);
    // 40u << 20 is 40 MiB, so the two entries together hold 80 MiB, past the 64 MiB limit.
    dir.add("a.bin", std::string(40u << 20, '\0'));
    dir.add("b.bin", std::string(40u << 20, '\0'));
    const std::string path = dir.zip("-9", {"updater_contents.xml", "a.bin", "b.bin"});
    expectRefused(path, Status::TooLarge, "64 MiB");

    // With one name twice, the later entry replaces the earlier, as served.
    patchAll(path, "b.bin", "a.bin");
    const firmwarepackage::Result result = firmwarepackage::read(path);
    EXPECT_EQ(result.status, Status::Valid) << result.reason;
    EXPECT_EQ(result.files.size(), 3u);
}

TEST_F(DefectivePackageTest, FileSizeLimitAndFileKinds)
{
    // Exactly 64 MiB: an archive behind a sparse prefix (zip -A puts the
    // offsets right) is read; one byte more is refused unopened.
    const std::string zipped = readAll(validPackage());
    // 67108864 bytes is exactly 64 MiB.
    for (uint64_t total : {uint64_t(67108864), uint64_t(67108865)}) {
        const std::string path = dir.path("sized.zip");
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            // Seeking past the end of an empty file leaves a gap of zeros, so the archive ends
            // exactly at total.
            out.seekp(std::streamoff(total - zipped.size()));
            out << zipped;
        }
        // zip -A adjusts the offsets for the prepended bytes, so the archive reads as it did
        // before.
        ASSERT_EQ(std::system(("zip -q -A '" + path + "'").c_str()), 0);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        ASSERT_EQ(uint64_t(st.st_size), total);
        const firmwarepackage::Result result = firmwarepackage::read(path);
        EXPECT_EQ(result.status, total == 67108864 ? Status::Valid : Status::Invalid) << result.reason;
    }
    // A FIFO would block the reader; a folder, a missing file and plain text are no packages.
    ASSERT_EQ(mkfifo(dir.path("fifo.zip").c_str(), 0600), 0);
    expectRefused(dir.path("fifo.zip"), Status::Invalid, "regular");
    // The input folder is a directory, not a regular file.
    expectRefused(dir.path("in"));
    expectRefused(dir.path("missing.zip"));
    writeAll(dir.path("text.zip"), "not an archive");
    // Plain text has no ZIP structure at all.
    expectRefused(dir.path("text.zip"));
}
