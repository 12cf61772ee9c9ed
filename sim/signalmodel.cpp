/*
 * Builds and samples the receiver rows of the simulated frame. configure must run first: it stores
 * the geometry and lays out a clean reference of X scan rows, then Y scan rows, each ledCount
 * bytes. Reachable LEDs are set to the healthy level, or to the level the scenario gives the
 * chosen axis and lamp. sampleRows copies that reference, adds xorshift noise to nonzero samples
 * and draws each contact's shadow. extraRows and partialBody produce the bytes for the other frame
 * families.
 */
#include "sim/signalmodel.h"

#include <QtEndian>

#include <cstddef>
#include <cstring>

namespace {
// Receivers a scan row can use: the slanted scans lose |offset| LEDs at one end.
int firstValidLed(int offset)
{
    // For offset -3 the first usable receiver is 3. endValidLed(120, 4) is 116, so receivers
    // 116..119 of that row are unused.
    return qMax(0, -offset);
}
int endValidLed(int ledCount, int offset)
{
    return qMin(ledCount, ledCount - offset);
}
} // namespace

void SignalModel::configure(const AdGeometry &geometry, const SignalSettings &settings)
{
    m_geometry = geometry;
    m_settings = settings;
    // Zeroed first, so NoSignal and Mute return with every sample 0, and unreachable LEDs of
    // slanted rows stay 0 in every scenario.
    m_clean = QByteArray(geometry.mainRowBytes(), '\0');
    if (settings.scenario == SignalScenario::NoSignal || settings.scenario == SignalScenario::Mute)
        return;
    // Row r of an axis starts at start + r * ledCount; the rows are packed with no gaps between
    // them.
    auto fillAxis = [&](int start, const std::vector<qint16> &offsets, int ledCount, int axis) {
        for (size_t row = 0; row < offsets.size(); ++row) {
            const int offset = offsets[row];
            char *samples = m_clean.data() + start + std::ptrdiff_t(row) * ledCount;
            for (int led = firstValidLed(offset); led < endValidLed(ledCount, offset); ++led) {
                int level = healthyLevel;
                if (settings.scenario == SignalScenario::OutOfRange)
                    level = led < ledCount / 3 ? 40 : (led >= ledCount - ledCount / 3 ? 250 : 200);
                if (settings.axis == axis) {
                    if (settings.scenario == SignalScenario::LowAxis)
                        level = axis == 0 ? 50 : 35;
                    else if ((settings.scenario == SignalScenario::DeadReceiver &&
                              led == settings.lamp) ||
                             (settings.scenario == SignalScenario::DeadEmitter &&
                              led == settings.lamp - offset))
                        level = darkLevel;
                    else if (settings.scenario == SignalScenario::WeakLamp && offset == 0 &&
                             led == settings.lamp)
                        level = healthyLevel / 4 - 10;
                }
                samples[led] = char(level);
            }
        }
    };
    fillAxis(0, geometry.xOffsets, geometry.xLedCount, 0);
    // Y rows begin right after all the X rows, xScanCount * xLedCount bytes in.
    fillAxis(geometry.xScanCount() * geometry.xLedCount, geometry.yOffsets, geometry.yLedCount, 1);
}

quint32 SignalModel::nextRandom()
{
    // xorshift32: cheap and repeatable from run to run.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    return m_random;
}

QByteArray SignalModel::sampleRows(const std::vector<Contact> &contacts)
{
    QByteArray rows = m_clean;
    const int noise = qMax(0, m_settings.noise);
    if (noise > 0) {
        uchar *samples = reinterpret_cast<uchar *>(rows.data());
        const int span = 2 * noise + 1;
        for (int index = 0; index < rows.size(); ++index) {
            // Zero samples stay 0, so unreachable LEDs and NoSignal rows get no noise.
            if (samples[index] == 0)
                continue;
            // With noise 4 the span is 9, so a level moves by -4..+4. The result is clamped to
            // 1..255, so a noisy sample never turns into 0.
            const int level = int(samples[index]) + int(nextRandom() % quint32(span)) - noise;
            samples[index] = uchar(qBound(1, level, 255));
        }
    }
    // Shadows are drawn after the noise, so shaded samples are exactly shadowLevel.
    if (!contacts.empty()) {
        shadeAxis(rows, m_geometry.xOffsets, m_geometry.xLedCount, 0, contacts, true);
        shadeAxis(rows, m_geometry.yOffsets, m_geometry.yLedCount,
                  m_geometry.xScanCount() * m_geometry.xLedCount, contacts, false);
    }
    return rows;
}

void SignalModel::shadeAxis(QByteArray &rows, const std::vector<qint16> &offsets, int ledCount,
                            int rowStart, const std::vector<Contact> &contacts, bool xAxis) const
{
    for (size_t row = 0; row < offsets.size(); ++row) {
        const int offset = offsets[row];
        char *samples = rows.data() + rowStart + std::ptrdiff_t(row) * ledCount;
        for (const Contact &contact : contacts) {
            const int along = xAxis ? contact.x : contact.y;
            const int across = xAxis ? contact.y : contact.x;
            const int size = xAxis ? contact.width : contact.height;
            // A slanted path crosses the contact shifted by the part of the offset it has run.
            const int centre =
                int((qint64(along) * ledCount) / 32768) - int((qint64(offset) * across) / 32768);
            // contactSize 300 on 120 LEDs gives 300 * 120 / 32768 / 2 = 0. This is raised to 1, so
            // the shadow covers three LEDs, centre - 1 to centre + 1.
            const int half = qMax(1, int((qint64(size) * ledCount) / 32768 / 2));
            // Clamped to the usable receivers. A shadow lying wholly outside them gives from > to,
            // and no LED is shaded.
            const int from = qMax(firstValidLed(offset), centre - half);
            const int to = qMin(endValidLed(ledCount, offset) - 1, centre + half);
            for (int led = from; led <= to; ++led)
                samples[led] = char(shadowLevel);
        }
    }
}

QByteArray SignalModel::extraRows() const
{
    const int xLength = m_geometry.extraXRowLength();
    const int yLength = m_geometry.extraYRowLength();
    // Four rows per axis, each of the length the geometry gives, all at the healthy level with no
    // noise or shadows.
    return QByteArray(4 * (xLength + yLength), char(healthyLevel));
}

QByteArray SignalModel::partialBody(const QByteArray &rows, quint8 flags) const
{
    const int xScans = m_geometry.xScanCount();
    const int yScans = m_geometry.yScanCount();
    // An 11-byte header: flags; four little-endian 16-bit values 0, xLedCount - 1, 0 and yLedCount
    // - 1; the X and Y scan counts. One row number per scan follows, then the rows.
    QByteArray body(11 + xScans + yScans, '\0');
    uchar *bytes = reinterpret_cast<uchar *>(body.data());
    body[0] = char(flags);
    qToLittleEndian<qint16>(0, bytes + 1);
    qToLittleEndian<qint16>(qint16(m_geometry.xLedCount - 1), bytes + 3);
    qToLittleEndian<qint16>(0, bytes + 5);
    qToLittleEndian<qint16>(qint16(m_geometry.yLedCount - 1), bytes + 7);
    body[9] = char(xScans);
    body[10] = char(yScans);
    // With 0x04 the Y numbers count from the first Y row; with 0x08 every number counts from row 0.
    const bool fromRowZero = (flags & 0x04) == 0;
    for (int row = 0; row < xScans; ++row)
        body[11 + row] = char(row);
    for (int row = 0; row < yScans; ++row)
        body[11 + xScans + row] = char(fromRowZero ? xScans + row : row);
    body.append(rows);
    return body;
}
