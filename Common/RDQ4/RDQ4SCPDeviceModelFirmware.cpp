// Firmware update: the package's entries are served over TFTP while the
// processor fetches and installs them and reports its progress on the link.
#include "RDQ4/RDQ4SCPDeviceModel.h"

#include "RDQ4/ItemPathTable.h"
#include "RDQ4/RDQ4ProtocolText.h"
#include "TFTPServer/TFTPAddress.h"
#include "TFTPServer/TFTPPacket.h"

using namespace RDQ4Protocol;

// The addresses are only copied when a server is opened. A call made during an update affects the
// next update, not the running one.
void RDQ4SCPDeviceModel::setTransferAddresses(const vsock_address& local, const vsock_address& device)
{
    std::lock_guard<std::mutex> lock(firmwareLock);
    transferLocal = local;
    transferDevice = device;
}

// The server is open and holds every entry before observers are told and before the port is sent.
// The processor can fetch as soon as the line arrives. On failure no observer hears anything.
bool RDQ4SCPDeviceModel::startFirmwareUpdate(const std::vector<FirmwareFile>& files)
{
    uint16_t port = 0;
    if (!openFirmwareServer(files, &port))
        return false;
    {
        std::lock_guard<std::recursive_mutex> report(firmwareReportLock);
        observers()->firmwareUpdate.call(&IRDQ4FirmwareUpdateObserver::firmwareUpdateEnter);
    }
    send(std::string(Event) + " " + StartToUpdate + " " + std::to_string(port));
    return true;
}

bool RDQ4SCPDeviceModel::openFirmwareServer(const std::vector<FirmwareFile>& files, uint16_t* port)
{
    // firmwareStartLock makes the running check and the start one step, so two concurrent starts
    // cannot both get past it.
    std::lock_guard<std::mutex> start(firmwareStartLock);
    if (firmwareRunning.load())
        return false;
    // TFTP block numbers do not wrap: an entry of 65535 full blocks or more
    // could never be read to its end.
    for (const FirmwareFile& file : files) {
        // An entry of exactly kMaxBlock × kBlockSize bytes is refused too. TFTP ends a file with a
        // short block, so such an entry would need one more, empty, block past the last block
        // number.
        if (file.bytes.size() >= uint64_t(tftp::kMaxBlock) * tftp::kBlockSize)
            return false;
    }
    std::unique_ptr<TFTPServer> earlier;
    vsock_address local;
    vsock_address device;
    {
        std::lock_guard<std::mutex> lock(firmwareLock);
        // The earlier server is taken out under firmwareLock but destroyed after the lock is
        // released. The failure flag it may have left is cleared so pollFirmware does not act on
        // it.
        earlier = std::move(firmwareServer);
        firmwareServerFailed = false;
        local = transferLocal;
        device = transferDevice;
    }
    earlier.reset(); // the server of an earlier, failed update

    uint32_t ip = 0;
    // Both addresses must be IPv4. ip is only scratch space and is overwritten by the second call.
    if (!tftp::ipv4Of(local, &ip) || !tftp::ipv4Of(device, &ip))
        return false;
    std::unique_ptr<TFTPServer> server =
        TFTPServer::openOnFreePort(&firmwareServerObserver, local, device, kFirmwareSizeLimit);
    if (!server)
        return false;
    // If any entry cannot be added, the local server is destroyed on return and the update never
    // counts as running.
    for (const FirmwareFile& file : files) {
        if (!server->putFile(file.name, file.bytes))
            return false;
    }
    *port = server->port();
    // The server, the armed timeout and the running flag appear together under firmwareLock, with
    // running set last.
    std::lock_guard<std::mutex> lock(firmwareLock);
    firmwareServer = std::move(server);
    os_startTimer(&firmwareTimer, kFirmwareTimeoutMs);
    firmwareRunning = true;
    return true;
}

std::string RDQ4SCPDeviceModel::getFirmwareStatus()
{
    std::lock_guard<std::mutex> lock(firmwareLock);
    return firmwareStatus;
}

void RDQ4SCPDeviceModel::onUpdateStatus(const std::vector<std::string>& t)
{
    // "NOTIFY" "event" "RDQ4:UpdateStatus" modules index main sub status:
    // the numbers are tokens 3 to 6, the status text token 7.
    if (t.size() < 8 || !firmwareRunning.load())
        return;
    const int numOfModule = readDecimal(t[3]);
    const int moduleIndex = readDecimal(t[4]);
    const int mainPercent = readDecimal(t[5]);
    const int subPercent = readDecimal(t[6]);
    {
        std::lock_guard<std::mutex> lock(firmwareLock);
        // The timeout is stopped while the status is stored and restarted at the end. Each
        // progress report gives the processor a fresh kFirmwareTimeoutMs.
        os_stopTimer(&firmwareTimer);
        firmwareStatus = t[7];
    }
    {
        std::lock_guard<std::recursive_mutex> report(firmwareReportLock);
        if (!firmwareRunning.load())
            return; // failed meanwhile (a transfer error)
        observers()->firmwareUpdate.call(&IRDQ4FirmwareUpdateObserver::firmwareUpdateProgress, numOfModule,
                                         moduleIndex, mainPercent, subPercent);
    }
    // At 100 % the model asks the processor to finish. Its answer arrives in onEndToUpdate, which
    // closes the server and reports completion.
    if (mainPercent >= 100)
        send(std::string(Event) + " " + EndToUpdate);
    std::lock_guard<std::mutex> lock(firmwareLock);
    // The timer is re-armed only if no failure or completion ended the update in the meantime.
    if (firmwareRunning.load())
        os_startTimer(&firmwareTimer, kFirmwareTimeoutMs);
}

void RDQ4SCPDeviceModel::onEndToUpdate(const std::vector<std::string>&)
{
    std::unique_ptr<TFTPServer> done;
    {
        std::lock_guard<std::mutex> lock(firmwareLock);
        os_stopTimer(&firmwareTimer);
        // exchange(false) lets completion and failure race safely. Whichever clears the flag first
        // reports, and the other returns without a word.
        if (!firmwareRunning.exchange(false))
            return;
        done = std::move(firmwareServer);
        firmwareServerFailed = false;
    }
    done.reset();
    std::lock_guard<std::recursive_mutex> report(firmwareReportLock);
    observers()->firmwareUpdate.call(&IRDQ4FirmwareUpdateObserver::firmwareUpdateComplete);
}

// The code is kept in firmwareError before observers hear of the error. This file uses 1 for a
// transfer error and 3 for a timeout.
void RDQ4SCPDeviceModel::failFirmwareUpdate(int code)
{
    std::unique_ptr<TFTPServer> failed;
    {
        std::lock_guard<std::mutex> lock(firmwareLock);
        if (!firmwareRunning.exchange(false))
            return;
        os_stopTimer(&firmwareTimer);
        failed = std::move(firmwareServer);
        firmwareServerFailed = false;
    }
    failed.reset();
    firmwareError = code;
    std::lock_guard<std::recursive_mutex> report(firmwareReportLock);
    observers()->firmwareUpdate.call(&IRDQ4FirmwareUpdateObserver::firmwareUpdateError);
}

void RDQ4SCPDeviceModel::firmwareTransferError(TFTPServer* server)
{
    // On a task of the server itself, which therefore cannot be destroyed
    // here: the update ends now, the idle task closes the server.
    {
        std::lock_guard<std::mutex> lock(firmwareLock);
        // An error from a server other than the current one, or after the update already ended, is
        // ignored.
        if (server != firmwareServer.get() || !firmwareRunning.exchange(false))
            return;
        os_stopTimer(&firmwareTimer);
        firmwareServerFailed = true;
    }
    firmwareError = 1;
    std::lock_guard<std::recursive_mutex> report(firmwareReportLock);
    observers()->firmwareUpdate.call(&IRDQ4FirmwareUpdateObserver::firmwareUpdateError);
}

// The server that firmwareTransferError marked failed is destroyed here, outside firmwareLock. An
// expired timeout becomes failure code 3 through failFirmwareUpdate.
void RDQ4SCPDeviceModel::pollFirmware()
{
    std::unique_ptr<TFTPServer> failed;
    bool expired = false;
    {
        std::lock_guard<std::mutex> lock(firmwareLock);
        if (firmwareServerFailed.exchange(false)) {
            os_stopTimer(&firmwareTimer);
            failed = std::move(firmwareServer);
        }
        if (os_pollTimer(&firmwareTimer) == OS_TIMER_EXPIRED) {
            os_stopTimer(&firmwareTimer);
            expired = true;
        }
    }
    failed.reset();
    if (expired)
        failFirmwareUpdate(3);
}
