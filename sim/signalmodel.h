#pragma once
// The receiver samples the simulated frame streams: a level per LED of every scan row, shaped by
// the chosen signal scenario and by the shadows of the touches present. Not thread-safe; the
// owning FrameSim calls it under its lock.

#include "sim/frameencoder.h"

#include <QByteArray>

#include <vector>

enum class SignalScenario {
    Healthy,
    DeadEmitter,  // one emitter dark: every scan row of its axis loses the receiver it lights
    DeadReceiver, // one receiver dark in every scan row of its axis
    WeakLamp,     // one lamp weak in the straight scan only
    LowAxis,      // the whole axis weak (X about 50, Y about 35)
    NoSignal,     // every sample 0
    Mute,         // the AD stream sends nothing at all
    OutOfRange,   // the first third of each row below 60, the last third above 240
};

struct SignalSettings
{
    SignalScenario scenario = SignalScenario::Healthy;
    int axis = 0;  // 0 X, 1 Y: the axis the lamp or the low level is on
    int lamp = 10; // LED index of the dead or weak lamp
    int noise = 4; // samples vary by up to this much around their level
};

class SignalModel
{
public:
    using AdGeometry = FrameEncoder::AdGeometry;

    struct Contact
    {
        quint16 x = 0; // 0..32767
        quint16 y = 0;
        quint16 width = 0;
        quint16 height = 0;
    };

    static constexpr quint8 healthyLevel = 200;
    static constexpr quint8 darkLevel = 5;
    static constexpr quint8 shadowLevel = 20;

    void configure(const AdGeometry &geometry, const SignalSettings &settings);

    // Main rows (X rows then Y rows), noise-free and without shadows: the reference shape.
    const QByteArray &cleanRows() const { return m_clean; }
    // Main rows with noise and the shadows of the contacts.
    QByteArray sampleRows(const std::vector<Contact> &contacts);
    // The 4 extra X rows and 4 extra Y rows of family 0x4_ frames.
    QByteArray extraRows() const;
    // Body of a family 0x3_ partial update carrying every row in full (flags 0x04 or 0x08).
    QByteArray partialBody(const QByteArray &rows, quint8 flags) const;

private:
    quint32 nextRandom();
    void shadeAxis(QByteArray &rows, const std::vector<qint16> &offsets, int ledCount, int rowStart,
                   const std::vector<Contact> &contacts, bool xAxis) const;

    AdGeometry m_geometry;
    SignalSettings m_settings;
    QByteArray m_clean;
    quint32 m_random = 0x12345678u;
};
