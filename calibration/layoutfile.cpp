#include "calibration/layoutfile.h"

#include "platform/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {
const char *const layoutKeys[LayoutFieldCount] = {
    "Layout/touchx",   "Layout/touchy",   "Layout/dispx", "Layout/dispy",
    "Layout/dispxoff", "Layout/dispyoff", "Layout/areas",
};
const char *const areaKeys[8] = {"framex0", "framey0", "framex1", "framey1",
                                 "dispx0",  "dispy0",  "dispx1",  "dispy1"};

// A value with a comma reads as a list; the field showed it as one text.
QString textValue(const IniValues &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// A layout file holds numbers and names, a few hundred bytes.
constexpr qint64 maxLayoutFileBytes = 1 << 20;

// QSettings loads a value written as @Variant(...) as whatever type the bytes name, with sizes
// taken from the file (a polygon of a billion points, say). No layout value starts with '@', so
// a file holding one, or an escape that could spell one (\x.. or an octal \100), is refused.
bool plainLayoutBytes(const QByteArray &bytes)
{
    if (bytes.contains('@'))
        return false;
    for (int i = bytes.indexOf('\\'); i >= 0 && i + 1 < bytes.size();
         i = bytes.indexOf('\\', i + 2)) {
        const char next = bytes[i + 1];
        if (next == 'x' || next == 'X' || (next >= '0' && next <= '7'))
            return false;
    }
    return true;
}

QString areaKey(int row, int column)
{
    return QStringLiteral("Area%1/%2").arg(row + 1).arg(QLatin1String(areaKeys[column]));
}
} // namespace

QString layoutFolder()
{
    return QDir::currentPath() + "/calibrate/";
}

bool makeLayoutFolder()
{
    return QDir().mkpath(layoutFolder());
}

LayoutFileRead readLayoutFile(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    // The size first: read(n) sets n bytes aside whatever the file holds.
    if (file.size() > maxLayoutFileBytes)
        return {};
    return readLayoutBytes(file.read(file.size()));
}

LayoutFileRead readLayoutBytes(const QByteArray &bytes)
{
    LayoutFileRead result;
    if (bytes.size() > maxLayoutFileBytes || !plainLayoutBytes(bytes))
        return result;
    // Parsed from the bytes just read: QSettings would answer from the file it read last while
    // size and time stamp are unchanged, and a layout edited within one tick would import stale.
    const IniValues settings(bytes);
    if (!settings.wellFormed())
        return result;

    bool anyLayoutKey = false;
    for (const char *key : layoutKeys)
        anyLayoutKey = anyLayoutKey || settings.contains(QLatin1String(key));
    if (!anyLayoutKey) {
        result.status = LayoutFileStatus::NotALayout;
        return result;
    }
    // Refused before any row is built: a file can announce any count.
    const int areas = textValue(settings, QLatin1String(layoutKeys[AreaCount])).toInt();
    if (areas > maxAreaCount) {
        result.status = LayoutFileStatus::TooManyAreas;
        return result;
    }

    for (int field = 0; field < LayoutFieldCount; ++field)
        result.texts.fields[field] = textValue(settings, QLatin1String(layoutKeys[field]));
    for (int row = 0; row < areas; ++row) {
        AreaCells cells;
        for (int column = 0; column < 8; ++column)
            cells[column] = textValue(settings, areaKey(row, column));
        result.texts.rows.append(cells);
    }
    result.status = LayoutFileStatus::Read;
    return result;
}

bool writeLayoutFile(const QString &path, const LayoutTexts &texts)
{
    QSettings settings(path, QSettings::IniFormat);
    for (int field = 0; field < LayoutFieldCount; ++field)
        settings.setValue(QLatin1String(layoutKeys[field]), texts.fields[field]);
    for (int row = 0; row < texts.rows.size(); ++row) {
        for (int column = 0; column < 8; ++column)
            settings.setValue(areaKey(row, column), texts.rows[row][column]);
    }
    settings.sync();
    return settings.status() == QSettings::NoError;
}
