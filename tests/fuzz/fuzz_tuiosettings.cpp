// The TUIO service's settings file comes from the service's folder: any bytes go the way the
// window takes them, from a file: read, checked, changed, saved, read again. A file that reads
// must still read after the save, with the changes; a file that does not is never written.
#include "tuio/tuiosettings.h"

#include "support/filebytes.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
// One folder for the process; in memory where the system has it, so the save's sync is cheap.
const QTemporaryDir &serviceFolder()
{
    static const QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                          ? QStringLiteral("/dev/shm/fuzz_tuiosettings-XXXXXX")
                                          : QDir::tempPath() + "/fuzz_tuiosettings-XXXXXX");
    return folder;
}

// Every value the save may change, emptied: each one the file has must read back empty or off,
// whether or not its attribute was there to change.
TuioSettings emptied()
{
    TuioSettings values;
    values.logLevel = QString();
    values.tuio = false;
    values.tuio5cm = false;
    values.touchSize = false;
    values.winTouchOff = false;
    values.udp = TuioEndpoint{};
    values.tcp = TuioEndpoint{};
    return values;
}

bool emptiedAsRead(const TuioSettings &read, const TuioSettings &before)
{
    auto flagOff = [](const std::optional<bool> &now, const std::optional<bool> &was) {
        return now.has_value() == was.has_value() && !now.value_or(false);
    };
    auto endpointEmpty = [](const std::optional<TuioEndpoint> &now,
                            const std::optional<TuioEndpoint> &was) {
        return now.has_value() == was.has_value() &&
               (!now || (!now->enabled && now->host.isEmpty() && now->port.isEmpty()));
    };
    return read.logLevel.value_or(QString()).isEmpty() && read.sizeInch == before.sizeInch &&
           flagOff(read.tuio, before.tuio) && flagOff(read.tuio5cm, before.tuio5cm) &&
           flagOff(read.touchSize, before.touchSize) &&
           flagOff(read.winTouchOff, before.winTouchOff) && endpointEmpty(read.udp, before.udp) &&
           endpointEmpty(read.tcp, before.tcp);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QTemporaryDir &folder = serviceFolder();
    if (!folder.isValid())
        std::abort();
    static const QString folderPath = folder.path();
    static const QString path = tuioSettingsPath(folderPath);
    // The reader reads no further than a byte past the limit.
    const QByteArray bytes(reinterpret_cast<const char *>(data),
                           int(qMin(size, size_t(maxTuioSettingsBytes) + 1)));
    if (!writeBytes(path, bytes))
        std::abort();
    bool parsed = false;
    const std::optional<TuioSettings> values = loadTuioSettings(path, &parsed);
    if (!values) {
        // The save reads the file through the same checks again: a file they refuse would only
        // be refused again. One that passes them without its root takes the save's own way.
        if (!parsed)
            return 0;
        if (saveTuioSettings(folderPath, emptied()) != TuioSaveResult::NoRoot)
            std::abort();
        if (fileBytes(path) != bytes)
            std::abort();
        return 0;
    }
    const TuioEndpoint udp = values->udp.value_or(TuioEndpoint{});
    const TuioEndpoint tcp = values->tcp.value_or(TuioEndpoint{});
    validateTuioSettings({values->sizeInch.value_or(QString()), udp.enabled, udp.host, udp.port,
                          tcp.enabled, tcp.host, tcp.port});
    const TuioSaveResult result = saveTuioSettings(folderPath, emptied());
    // A save whose own output would not read back is refused before anything is written.
    if (result == TuioSaveResult::Unreadable) {
        if (fileBytes(path) != bytes)
            std::abort();
        return 0;
    }
    if (result != TuioSaveResult::Saved)
        std::abort();
    const std::optional<TuioSettings> reread = loadTuioSettings(path);
    if (!reread || !emptiedAsRead(*reread, *values))
        std::abort();
    return 0;
}
