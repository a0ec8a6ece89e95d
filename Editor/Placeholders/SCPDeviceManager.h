// Placeholder of the device list. The real one (discovery, links) lives with
// the device transport; the main window only keeps a pointer and hands it to
// the device-selection dialog, and main owns it for the whole run.
#pragma once

class SCPDeviceManager {
public:
    SCPDeviceManager() = default;
    ~SCPDeviceManager() = default;
    SCPDeviceManager(const SCPDeviceManager&) = delete;
    SCPDeviceManager& operator=(const SCPDeviceManager&) = delete;
};
