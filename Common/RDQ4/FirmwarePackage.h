// Reading a firmware package: a zip archive whose file entries are handed to
// the processor by TFTP, with a manifest ("updater_contents*.xml" at the top
// level, document element "RDQ4") naming the package version.
//
// Everything that comes from the archive is distrusted: each entry is read in
// bounded chunks and its CRC checked, encrypted entries and names that do not
// fit or hold a NUL byte are refused, and reading stops as soon as the files
// would exceed what the TFTP server serves.
#pragma once

#include "RDQ4/FirmwareFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace firmwarepackage {

// The largest package file opened, and the most the files may hold in total
// (uncompressed, a later entry replacing an earlier one of the same name, as
// the TFTP server counts them).
constexpr std::uint64_t kMaxPackageBytes = 67108864;
constexpr std::uint64_t kMaxContentBytes = 67108864;
// Entry names are taken up to 511 bytes.
constexpr std::size_t kNameBufferBytes = 512;

enum class Status {
    Valid,
    Invalid,   // not a usable package: the user is told "Invalid File"
    TooLarge,  // the files exceed what the processor can be served
};

struct Result {
    Status status = Status::Invalid;
    // In archive order, folder entries left out, backslashes turned into "/".
    // Empty unless the package is valid.
    std::vector<FirmwareFile> files;
    // The manifest's UPDATE_PACKAGE_VERSION (UTF-8); empty unless valid.
    std::string version;
    // Why the package was refused, for the log; empty when valid.
    std::string reason;
};

// `path` is in the local 8-bit encoding of file names.
Result read(const std::string& path);

// The parts of a manifest that matter; `rootName` is empty when the document
// holds no element.
struct Manifest {
    std::string rootName;
    bool hasVersion = false;
    std::string version;
};
Manifest parseManifest(const std::vector<char>& bytes);
bool isManifestName(const std::string& name);
bool isFolderName(const std::string& name);

} // namespace firmwarepackage
