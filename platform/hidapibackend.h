#pragma once
// HID access over hidapi's hidraw backend. hidapi lists each top-level collection of a node as
// its own entry and cannot return the report descriptor, so the node is listed once and its
// shape comes from the descriptor the kernel publishes in sysfs.
//
// Writes cannot be bounded here: hid_write blocks until the kernel's USB time-out (about 5 s),
// which then reads as a time-out. Reads honour their time-out. The link makes these calls without
// its lock, so the window thread never waits for them.

#include "platform/hidbackend.h"
#include "platform/reportdescriptor.h"

#include <map>
#include <mutex>
#include <optional>

struct hid_device_;
struct hid_device_info;

// The few hidapi calls on an open device, so that tests can stand in for one. The real ones
// pass straight through; failures leave their reason in errno, as hidapi does.
class HidapiCalls
{
public:
    virtual ~HidapiCalls() = default;
    virtual hid_device_ *openPath(const char *path);
    virtual void close(hid_device_ *device);
    virtual int write(hid_device_ *device, const unsigned char *data, size_t length);
    virtual int readTimeout(hid_device_ *device, unsigned char *data, size_t length, int ms);
    // Why the last open failed; null when hidapi has no text.
    virtual const wchar_t *openError();
};

class HidapiBackend : public HidBackend
{
public:
    // sysfsRoot: where the hidraw class folders are; tests point it at a folder of their own.
    // calls: the hidapi calls on devices (null: the real ones); must outlive the backend.
    explicit HidapiBackend(const QString &sysfsRoot = QStringLiteral("/sys/class/hidraw"),
                           HidapiCalls *calls = nullptr);
    ~HidapiBackend() override;
    HidapiBackend(const HidapiBackend &) = delete;
    HidapiBackend &operator=(const HidapiBackend &) = delete;

    std::vector<HidInterfaceInfo> enumerate() override;
    HidHandle open(const QByteArray &path, QString *error) override;
    void close(HidHandle handle) override;
    HidIoResult write(HidHandle handle, const quint8 *data, int length, int timeoutMs) override;
    HidIoResult read(HidHandle handle, quint8 *buffer, int capacity, int timeoutMs) override;

    // The report descriptor of a hidraw node path ("/dev/hidrawN"), parsed; nothing when the
    // path is not a hidraw node or the descriptor cannot be read or parsed.
    static std::optional<ReportDescriptorInfo> describeNode(const QByteArray &path,
                                                            const QString &sysfsRoot);
    // One entry per node of hidapi's list, in its order, with the node's shape.
    static std::vector<HidInterfaceInfo> listNodes(const hid_device_info *list,
                                                   const QString &sysfsRoot);

private:
    struct OpenDevice
    {
        hid_device_ *device = nullptr;
        bool usesReportIds = false;
    };
    bool lookUp(HidHandle handle, OpenDevice *out);

    const QString sysfsRoot;
    HidapiCalls realCalls;
    HidapiCalls *calls;
    std::mutex mutex; // guards devices: open and close on the GUI thread, I/O on the link's thread
    std::map<HidHandle, OpenDevice> devices;
    HidHandle nextHandle = 1;
};
