// The TUIO service's settings file comes from the service's folder: any bytes must read without
// harm, and a file that reads must still read after the save's changes.
#include "tuio/tuiosettings.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(qMin(size, size_t(1) << 21)));
    std::optional<QDomDocument> document = parseTuioDocument(bytes);
    if (!document)
        return 0;
    const std::optional<TuioSettings> values = readTuioSettings(*document);
    if (!values)
        return 0;
    TuioSettings edits;
    edits.logLevel = QStringLiteral("2");
    edits.tuio = true;
    edits.udp = TuioEndpoint{true, QStringLiteral("127.0.0.1"), QStringLiteral("3333")};
    if (!applyTuioSettings(*document, edits))
        std::abort();
    // A save that would not read back is refused before anything is written.
    const std::optional<QByteArray> saved = serializeTuioDocument(*document);
    if (!saved)
        return 0;
    const std::optional<TuioSettings> reread = readTuioSettings(parseTuioDocument(*saved).value());
    if (!reread || reread->udp.has_value() != values->udp.has_value())
        std::abort();
    return 0;
}
