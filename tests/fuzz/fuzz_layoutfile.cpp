// Layout files as the multi-area editor imports them: the reader turns the file's bytes into the
// editor's texts, and the apply step, the area coordinates and the canvas placement run on what
// it read.
#include "calibration/layoutfile.h"
#include "calibration/multiareacanvas.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The bytes go to the parser the file reader hands a file's bytes to; a file per input
    // spent most of the time in the kernel.
    if (size > (1u << 21))
        return 0;
    LayoutFileRead read =
        readLayoutBytes(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    if (read.status != LayoutFileStatus::Read)
        return 0;
    MultiAreaLayout layout;
    AreaRecords records{};
    if (!applyLayoutTexts(read.texts, layout, records))
        return 0;
    updateAreaCoordinates(layout, records, 1920, 1080);
    const CanvasScale scale = canvasScale(layout, 920, 400);
    long checksum = 0;
    for (int r = 0; r < layout.areas; ++r) {
        checksum += frameAreaGeometry(scale, records[r]).width();
        checksum += displayAreaGeometry(scale, records[r]).height();
        checksum += records[r].frameUnits[2] + records[r].screenPixels[3];
    }
    autoArrangeAreas(layout, read.texts, records);
    return checksum == -1 ? 1 : 0;
}
