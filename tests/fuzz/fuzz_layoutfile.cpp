// Layout files as the multi-area editor imports them: the bytes go to a file, the reader turns
// them into the editor's texts, and the apply step, the area coordinates and the canvas
// placement run on what it read.
#include "calibration/layoutfile.h"
#include "calibration/multiareacanvas.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdint>

#include <fcntl.h>
#include <unistd.h>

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
    // A new file for every input: a file truncated and written again is flushed to disk on
    // close by ext4, which took most of an input's time.
    static const QByteArray path = QFile::encodeName(layoutPath());
    ::unlink(path.constData());
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0)
        return 0;
    const bool written = ::write(file, data, size) == ssize_t(size);
    ::close(file);
    if (!written)
        return 0;
    LayoutFileRead read = readLayoutFile(layoutPath());
    // Qt's settings reader keeps the last file it read in a cache of its own, so an input would
    // end with more allocations than frees and libFuzzer would scan the heap for leaks after
    // nearly every input. Read once more with the file gone, the reader lets the cache go.
    ::unlink(path.constData());
    QSettings(layoutPath(), QSettings::IniFormat).status();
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
