// One entry of a firmware package: its name in the package (served unchanged
// as the TFTP file name) and its bytes. The GUI reads the package; the
// processor model only serves the entries.
#pragma once

#include <string>
#include <vector>

struct FirmwareFile {
    std::string name;
    std::vector<char> bytes;
};
