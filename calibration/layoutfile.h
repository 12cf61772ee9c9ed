#pragma once
// Multi-area layout files: an INI file (QSettings' own format) with the seven layout fields under
// "Layout/" and each table row's eight cells under "Area<n>/", every value the text the editor
// shows. They live in the "calibrate" folder of the working directory. GUI thread.

#include "calibration/multiarealayout.h"

#include <QByteArray>
#include <QString>

// QDir::currentPath() + "/calibrate/"
QString layoutFolder();
// Creates the folder when it is missing; false when it cannot be created.
bool makeLayoutFolder();

enum class LayoutFileStatus {
    Read,
    Unreadable,   // missing, unreadable, over 1 MiB, or holding values QSettings would load as types
    NotALayout,   // none of the seven layout keys
    TooManyAreas, // "Layout/areas" above 25
};

struct LayoutFileRead
{
    LayoutFileStatus status = LayoutFileStatus::Unreadable;
    LayoutTexts texts; // only when Read: missing keys give empty texts
};

// Reads a layout as the file holds it now. Rows come from "Layout/areas" (not a number or
// negative: none); a missing "Area" group gives empty cells. Anything but Read leaves `texts`
// empty.
LayoutFileRead readLayoutFile(const QString &path);
// The same from the file's bytes.
LayoutFileRead readLayoutBytes(const QByteArray &bytes);

// Writes the texts as they stand, over the keys of an existing file (its other keys stay).
// False when the file was not written.
bool writeLayoutFile(const QString &path, const LayoutTexts &texts);
