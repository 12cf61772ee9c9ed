#pragma once
// The seam between the device link and the operating system's HID access.
// One real implementation (hidapi over hidraw) and the simulated frame plug in here.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

// One HID interface as the link needs to judge it: its shape, not its vendor.
struct HidInterfaceInfo
{
    QByteArray path; // byte-exact identity of the interface across scans
    quint16 vendorId = 0;
    quint16 productId = 0;
    quint16 usagePage = 0;
    quint8 inputReportId = 0;   // id of the first input "button" (array or 1-bit) capability
    quint8 outputReportId = 0;  // id of the first output "value" (wider than 1 bit) capability
    int inputReportLength = 0;  // bytes, report id included
    int outputReportLength = 0; // bytes, report id included
    bool hasInputButton = false;
    bool hasOutputValue = false;
};

using HidHandle = int;
constexpr HidHandle invalidHidHandle = -1;

enum class HidIoStatus { Ok, Timeout, Error };

struct HidIoResult
{
    HidIoStatus status = HidIoStatus::Error;
    int bytes = 0; // bytes transferred when status is Ok
};

// Threads: enumerate and open are called on the GUI thread, read and write on the link's I/O
// thread, close on either; never close() of a handle while a read or write on it runs (the link
// defers such a close until the call returns). Calls on different handles may overlap.
// Implementations should not block longer than the time-out given (the real backend's write is
// bounded by the kernel instead; see its header), but the link stays responsive if they do.
class HidBackend
{
public:
    virtual ~HidBackend() = default;

    virtual std::vector<HidInterfaceInfo> enumerate() = 0;
    // Returns invalidHidHandle on failure and sets *error to a reason fit for one log line.
    virtual HidHandle open(const QByteArray &path, QString *error) = 0;
    virtual void close(HidHandle handle) = 0;
    // Writes one whole output report (report id first).
    virtual HidIoResult write(HidHandle handle, const quint8 *data, int length, int timeoutMs) = 0;
    // Reads one input report; byte 0 is always the report id (0 for devices without ids).
    virtual HidIoResult read(HidHandle handle, quint8 *buffer, int capacity, int timeoutMs) = 0;
};
