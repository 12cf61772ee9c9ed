#pragma once
// A test-only HID backend whose device does what the test scripts: write outcomes, reports to
// read, nodes that refuse to open. It records every write. Safe to use from the link's thread.

#include "platform/hidbackend.h"

#include <QSet>

#include <algorithm>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

// The shape of a frame's interface: vendor usage page, 63-byte output reports with an id.
inline HidInterfaceInfo frameInterface(const QByteArray &path, quint8 inputId = 2,
                                       quint8 outputId = 3)
{
    HidInterfaceInfo info;
    info.path = path;
    info.vendorId = 0x1234;
    info.productId = 0x5678;
    info.usagePage = 0xFF00;
    info.inputReportId = inputId;
    info.outputReportId = outputId;
    info.inputReportLength = 64;
    info.outputReportLength = 63;
    info.hasInputButton = true;
    info.hasOutputValue = true;
    return info;
}

class ScriptedHidBackend : public HidBackend
{
public:
    struct WriteOutcome
    {
        HidIoStatus status = HidIoStatus::Ok;
        int bytes = -1; // -1: the whole report
    };

    std::vector<HidInterfaceInfo> enumerate() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        return interfaces;
    }

    HidHandle open(const QByteArray &path, QString *error) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++openAttempts;
        if (refuseOpen.contains(path)) {
            if (error)
                *error = QStringLiteral("Permission denied");
            return invalidHidHandle;
        }
        const HidHandle handle = nextHandle++;
        openHandles.insert(handle);
        return handle;
    }

    void close(HidHandle handle) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        openHandles.erase(handle);
        closedHandles.push_back(handle);
    }

    HidIoResult write(HidHandle handle, const quint8 *data, int length, int) override
    {
        std::function<void(int)> callback;
        int count = 0;
        HidIoResult result{HidIoStatus::Ok, length};
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!openHandles.count(handle))
                return {HidIoStatus::Error, 0};
            writes.emplace_back(data, data + length);
            if (!writeScript.empty()) {
                const WriteOutcome outcome = writeScript.front();
                writeScript.pop_front();
                result = {outcome.status, outcome.status == HidIoStatus::Ok
                                              ? (outcome.bytes < 0 ? length : outcome.bytes)
                                              : 0};
            } else if (!defaultWriteOk) {
                result = {HidIoStatus::Timeout, 0};
            }
            callback = afterWrite;
            count = int(writes.size());
        }
        if (callback)
            callback(count);
        return result;
    }

    HidIoResult read(HidHandle handle, quint8 *buffer, int capacity, int) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++readCalls;
        if (!openHandles.count(handle))
            return {HidIoStatus::Error, 0};
        if (reads.empty())
            return {HidIoStatus::Timeout, 0};
        const std::vector<quint8> report = reads.front();
        reads.pop_front();
        // A device may hand back more than asked for; the backend contract caps it.
        const int n = std::min(int(report.size()), capacity);
        std::copy(report.begin(), report.begin() + n, buffer);
        return {HidIoStatus::Ok, n};
    }

    std::vector<std::vector<quint8>> takeWrites()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::vector<quint8>> taken;
        taken.swap(writes);
        return taken;
    }

    std::mutex mutex;
    std::vector<HidInterfaceInfo> interfaces;
    QSet<QByteArray> refuseOpen;
    std::deque<WriteOutcome> writeScript; // outcomes of the next writes, then defaultWriteOk
    bool defaultWriteOk = true;
    std::function<void(int)> afterWrite; // called with the number of writes so far
    std::deque<std::vector<quint8>> reads;
    std::vector<std::vector<quint8>> writes;
    std::set<HidHandle> openHandles;
    std::vector<HidHandle> closedHandles;
    int openAttempts = 0;
    int readCalls = 0;
    HidHandle nextHandle = 10;
};
