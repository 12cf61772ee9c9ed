/*
 * Lists hidraw nodes through hidapi and serves I/O on them by integer handles. enumerate walks
 * hidapi's list, keeps one entry per node path and takes each node's shape from the report
 * descriptor read under the sysfs root. open stores the hidapi device, and whether its descriptor
 * uses report ids, under a new handle in a mutex-guarded map. read and write copy that entry out
 * through lookUp and then call hidapi without holding the lock. Every call on an open device goes
 * through the calls object, so a test can stand in for hidapi.
 */
#include "platform/hidapibackend.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <hidapi/hidapi.h>

#include <cerrno>
#include <cstring>

namespace {
// Only "/dev/hidrawN" names a node; the sysfs path is built from nothing else.
QByteArray hidrawNodeName(const QByteArray &path)
{
    // The anchored pattern takes the whole path or nothing: "/dev/hidraw3" gives "hidraw3", while
    // "/dev/hidraw3/../x" or a seven-digit number gives an empty name, so no other sysfs path can
    // be built from it.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("/dev/(hidraw[0-9]{1,6})")));
    const QRegularExpressionMatch match = pattern.match(QString::fromLocal8Bit(path));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}
} // namespace

hid_device *HidapiCalls::openPath(const char *path)
{
    return hid_open_path(path);
}

void HidapiCalls::close(hid_device *device)
{
    hid_close(device);
}

int HidapiCalls::write(hid_device *device, const unsigned char *data, size_t length)
{
    return hid_write(device, data, length);
}

int HidapiCalls::readTimeout(hid_device *device, unsigned char *data, size_t length, int ms)
{
    return hid_read_timeout(device, data, length, ms);
}

const wchar_t *HidapiCalls::openError()
{
    return hid_error(nullptr);
}

HidapiBackend::HidapiBackend(const QString &root, HidapiCalls *deviceCalls)
    : sysfsRoot(root), calls(deviceCalls ? deviceCalls : &realCalls)
{
    // Paired with hid_exit in the destructor, which runs after every stored device has been
    // closed.
    hid_init();
}

HidapiBackend::~HidapiBackend()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (auto &entry : devices)
        calls->close(entry.second.device);
    devices.clear();
    // The lock is dropped before hid_exit; the map is already empty by then.
    lock.unlock();
    hid_exit();
}

std::optional<ReportDescriptorInfo> HidapiBackend::describeNode(const QByteArray &path,
                                                                const QString &root)
{
    const QByteArray node = hidrawNodeName(path);
    if (node.isEmpty())
        return std::nullopt;
    QFile file(root + QLatin1Char('/') + QString::fromLatin1(node) +
               QStringLiteral("/device/report_descriptor"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than allowed, so an oversized descriptor is seen as such.
    const QByteArray bytes = file.read(maxReportDescriptorSize + 1);
    return parseReportDescriptor(reinterpret_cast<const quint8 *>(bytes.constData()), bytes.size());
}

std::vector<HidInterfaceInfo> HidapiBackend::listNodes(const hid_device_info *list,
                                                       const QString &root)
{
    std::vector<HidInterfaceInfo> result;
    QSet<QByteArray> seen;
    for (const hid_device_info *info = list; info; info = info->next) {
        if (!info->path)
            continue;
        const QByteArray path(info->path);
        if (seen.contains(path))
            continue; // one entry per top-level collection: the node counts once
        seen.insert(path);
        HidInterfaceInfo entry;
        entry.path = path;
        entry.vendorId = info->vendor_id;
        entry.productId = info->product_id;
        // When the descriptor cannot be read or parsed, the entry keeps the values it was
        // constructed with, apart from the path and ids.
        if (const auto descriptor = describeNode(path, root)) {
            const HidCollectionShape *shape = &descriptor->preferred();
            entry.usagePage = shape->usagePage;
            entry.inputReportId = shape->inputReportId;
            entry.outputReportId = shape->outputReportId;
            entry.inputReportLength = shape->inputReportLength;
            entry.outputReportLength = shape->outputReportLength;
            entry.hasInputButton = shape->hasInputButton;
            entry.hasOutputValue = shape->hasOutputValue;
        }
        result.push_back(entry);
    }
    return result;
}

std::vector<HidInterfaceInfo> HidapiBackend::enumerate()
{
    hid_device_info *list = hid_enumerate(0, 0);
    std::vector<HidInterfaceInfo> result = listNodes(list, sysfsRoot);
    hid_free_enumeration(list);
    return result;
}

HidHandle HidapiBackend::open(const QByteArray &path, QString *error)
{
    // errno is cleared so that the value saved after a failed open is the open's own, and it is
    // saved before openError runs and may change it.
    errno = 0;
    hid_device *device = calls->openPath(path.constData());
    if (!device) {
        const int openErrno = errno;
        if (error) {
            const wchar_t *text = calls->openError();
            *error = text ? QString::fromWCharArray(text)
                          : QString::fromLocal8Bit(std::strerror(openErrno));
        }
        return invalidHidHandle;
    }
    OpenDevice entry;
    entry.device = device;
    const auto shape = describeNode(path, sysfsRoot);
    // A node whose descriptor cannot be read counts as a device without report ids, so read will
    // put a 0 in front of its data.
    entry.usesReportIds = shape && shape->usesReportIds;
    std::unique_lock<std::mutex> lock(mutex);
    // Handles count up from 1 and are taken under the same lock that guards the map.
    const HidHandle handle = nextHandle++;
    devices[handle] = entry;
    return handle;
}

void HidapiBackend::close(HidHandle handle)
{
    std::unique_lock<std::mutex> lock(mutex);
    const auto it = devices.find(handle);
    if (it == devices.end())
        return;
    calls->close(it->second.device);
    devices.erase(it);
}

bool HidapiBackend::lookUp(HidHandle handle, OpenDevice *out)
{
    std::unique_lock<std::mutex> lock(mutex);
    const auto it = devices.find(handle);
    if (it == devices.end())
        return false;
    *out = it->second;
    return true;
}

HidIoResult HidapiBackend::write(HidHandle handle, const quint8 *data, int length, int)
{
    OpenDevice entry;
    if (!lookUp(handle, &entry) || !data || length <= 0)
        return {HidIoStatus::Error, 0};
    errno = 0;
    // Byte 0 is the report id, 0 for a device without ids; the kernel drops that 0 itself.
    const int written = calls->write(entry.device, data, size_t(length));
    if (written < 0)
        return {errno == ETIMEDOUT ? HidIoStatus::Timeout : HidIoStatus::Error, 0};
    return {HidIoStatus::Ok, written};
}

HidIoResult HidapiBackend::read(HidHandle handle, quint8 *buffer, int capacity, int timeoutMs)
{
    OpenDevice entry;
    // At least two bytes: one may hold the report id that read puts in front, and one holds data.
    if (!lookUp(handle, &entry) || !buffer || capacity < 2)
        return {HidIoStatus::Error, 0};
    // Without report ids hidraw gives the data alone; put the id 0 in front so that byte 0 is
    // always the report id.
    const int offset = entry.usesReportIds ? 0 : 1;
    const int got =
        calls->readTimeout(entry.device, buffer + offset, size_t(capacity - offset), timeoutMs);
    if (got < 0)
        return {HidIoStatus::Error, 0};
    // hid_read_timeout returns 0 when no report came within timeoutMs.
    if (got == 0)
        return {HidIoStatus::Timeout, 0};
    if (offset)
        buffer[0] = 0;
    return {HidIoStatus::Ok, got + offset};
}
