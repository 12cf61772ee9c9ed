#pragma once
// Simulated frames behind the HID seam, with the few controls and checks the device window tests
// use, by frame number. The frames live in a rig's backend, on its clock.

#include "platform/hidbackend.h"

#include <QByteArray>
#include <QString>

#include <vector>

class SimulatedHidBackend;

struct SimulatedBlock
{
    bool committed = false;
    quint8 type = 0;
    quint32 address = 0;
    QByteArray image;
    QString reason;
};

class SimulatedFrames
{
public:
    explicit SimulatedFrames(SimulatedHidBackend &backend);
    SimulatedFrames(const SimulatedFrames &) = delete;
    SimulatedFrames &operator=(const SimulatedFrames &) = delete;

    HidBackend *backend();

    // Paths "sim:frame0", "sim:frame1", ... in the order added; returns the frame's number.
    int addFrame();

    // Device information as the standard frame sends it: boot code 30, 128 KiB of flash,
    // hardware 5.40, firmware 1.23.4, flash and run state normal.
    static QByteArray standardDeviceInfo();
    void setDeviceInfo(int frame, const QByteArray &info);
    void setShip(int frame, const QByteArray &serial, const QByteArray &model);
    static QByteArray defaultFactoryRecord();
    void setFactoryRecord(int frame, const QByteArray &record);
    void setUserRecord(int frame, const QByteArray &record);
    QByteArray factoryRecord(int frame) const;
    QByteArray userRecord(int frame) const;
    quint32 factoryAddress(int frame) const;
    quint32 userAddress(int frame) const;

    int rebootCount(int frame) const;
    std::vector<SimulatedBlock> blocks(int frame) const;
    QStringList protocolErrors(int frame) const;

    void unplug(int frame);
    // The next writes to the frame fail hard, as on a device that went away.
    void failNextWrites(int frame, int count);

    // The frame's own CRC of a block: the words before its last one.
    static quint32 blockCrc(const QByteArray &block);

private:
    SimulatedHidBackend &m_backend;
};
