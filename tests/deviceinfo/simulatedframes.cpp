/*
 * Wraps the rig's SimulatedHidBackend by reference and turns each frame number into an
 * interfaceAt(frame) call on it, so frame numbers are positions in the order frames were added.
 * The setters change what a simulated frame holds or how it answers. The readers return its stored
 * records, the record addresses from its regions, its reboot count, its protocol errors and its
 * block events. Nothing is kept here beyond the backend reference, so every answer reflects the
 * frame's state at the moment of the call.
 */
#include "simulatedframes.h"

#include "sim/framesim.h"
#include "sim/simulatedhidbackend.h"
#include "sim/wordcrc.h"

#include <QStringList>

SimulatedFrames::SimulatedFrames(SimulatedHidBackend &backend) : m_backend(backend) {}

HidBackend *SimulatedFrames::backend()
{
    return &m_backend;
}

int SimulatedFrames::addFrame()
{
    m_backend.addFrame();
    // The newest interface is last, so count - 1 is the number of the frame just added.
    return m_backend.interfaceCount() - 1;
}

QByteArray SimulatedFrames::standardDeviceInfo()
{
    return FrameSim::DeviceProfile::standard().deviceInfo;
}

void SimulatedFrames::setDeviceInfo(int frame, const QByteArray &info)
{
    m_backend.interfaceAt(frame)->setDeviceInfo(info);
}

void SimulatedFrames::setShip(int frame, const QByteArray &serial, const QByteArray &model)
{
    FrameSim::ShipInfo ship;
    ship.serial = serial;
    ship.model = model;
    m_backend.interfaceAt(frame)->setShipInfo(ship);
}

QByteArray SimulatedFrames::defaultFactoryRecord()
{
    return FrameSim::defaultFactoryRecord();
}

void SimulatedFrames::setFactoryRecord(int frame, const QByteArray &record)
{
    m_backend.interfaceAt(frame)->setFactoryRecord(record);
}

void SimulatedFrames::setUserRecord(int frame, const QByteArray &record)
{
    m_backend.interfaceAt(frame)->setUserRecord(record);
}

QByteArray SimulatedFrames::factoryRecord(int frame) const
{
    return m_backend.interfaceAt(frame)->factoryRecord();
}

QByteArray SimulatedFrames::userRecord(int frame) const
{
    return m_backend.interfaceAt(frame)->userRecord();
}

quint32 SimulatedFrames::factoryAddress(int frame) const
{
    return m_backend.interfaceAt(frame)->regions().factoryAddress;
}

quint32 SimulatedFrames::userAddress(int frame) const
{
    return m_backend.interfaceAt(frame)->regions().userAddress;
}

int SimulatedFrames::rebootCount(int frame) const
{
    return m_backend.interfaceAt(frame)->rebootCount();
}

std::vector<SimulatedBlock> SimulatedFrames::blocks(int frame) const
{
    std::vector<SimulatedBlock> blocks;
    // Only events of kind Committed are marked committed; every other kind is reported with
    // committed false and keeps its reason.
    for (const FrameSim::BlockEvent &event : m_backend.interfaceAt(frame)->blockEvents())
        blocks.push_back({event.kind == FrameSim::BlockEvent::Committed, event.type, event.address,
                          event.image, event.reason});
    return blocks;
}

QStringList SimulatedFrames::protocolErrors(int frame) const
{
    return m_backend.interfaceAt(frame)->protocolErrors();
}

void SimulatedFrames::unplug(int frame)
{
    m_backend.interfaceAt(frame)->unplug();
}

void SimulatedFrames::failNextWrites(int frame, int count)
{
    // Each of the next count writes ends with HidIoStatus::Error.
    m_backend.interfaceAt(frame)->failNextWrites(count, HidIoStatus::Error);
}

quint32 SimulatedFrames::blockCrc(const QByteArray &block)
{
    // The CRC covers size / 4 - 1 words, leaving out the last word: for a 16-byte block, the three
    // words before it. Integer division drops any trailing bytes that do not fill a whole word.
    return wordCrc32(reinterpret_cast<const quint8 *>(block.constData()),
                     int(block.size() / 4) - 1);
}
