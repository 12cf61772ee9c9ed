// Layout files as the multi-area editor imports them: the bytes go to a file, the reader turns
// them into the editor's texts, and the apply step, the area coordinates and the canvas
// placement run on what it read.
#include "calibration/layoutfile.h"
#include "calibration/multiareacanvas.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {
const QString &layoutPath()
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath("layout.txt");
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    {
        QFile file(layoutPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    LayoutFileRead read = readLayoutFile(layoutPath());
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
