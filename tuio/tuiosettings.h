#pragma once
// The TUIO service's settings file "VantropeConfig.xml": the values the TUIO window shows, their
// checks, and a save that changes only attributes the file already has. Free of widgets.

#include <QByteArray>
#include <QDomDocument>
#include <QString>

#include <functional>
#include <optional>

inline const QString tuioSettingsFileName = QStringLiteral("VantropeConfig.xml");

// Larger or deeper files are no settings file of the service (a real one is well under 4 KiB);
// refused before the DOM sees them.
constexpr int maxTuioSettingsBytes = 64 * 1024;
constexpr int maxTuioSettingsDepth = 64;

struct TuioEndpoint
{
    bool enabled = false;
    QString host;
    QString port;
};

// One field per value the window binds. A value whose element the file lacks stays empty
// (std::nullopt) on reading; on writing, a missing element or attribute is never created.
struct TuioSettings
{
    std::optional<QString> logLevel; // the root's, empty text when the attribute is missing
    std::optional<QString> sizeInch;
    std::optional<bool> tuio;        // TUIO
    std::optional<bool> tuio5cm;     // TUIO5CM
    std::optional<bool> touchSize;   // HasWH
    std::optional<bool> winTouchOff; // WinTouchOff
    std::optional<TuioEndpoint> udp;
    std::optional<TuioEndpoint> tcp;
};

// The settings file in a service folder; empty for an empty folder.
QString tuioSettingsPath(const QString &serviceFolder);

// Parses the bytes of a settings file, in the encoding its declaration names. Refuses a file over
// the size limit, one with a document type (its entities could expand without bound), nesting
// deeper than the limit or an attribute given twice in an element.
std::optional<QDomDocument> parseTuioDocument(const QByteArray &bytes);
// The values of a parsed file; nothing without a VantropeConfig element.
std::optional<TuioSettings> readTuioSettings(const QDomDocument &document);
// Reads, parses and reads the values of a file; nothing when any step fails, and for a symbolic
// link or a file that is no regular one, which is never waited for. `parsed`, when given, says
// whether the file was read and passed the checks: a refusal then means no root.
std::optional<TuioSettings> loadTuioSettings(const QString &path, bool *parsed = nullptr);

// Sets the attributes the file has to the given values, adding none. False without a
// VantropeConfig element.
bool applyTuioSettings(QDomDocument &document, const TuioSettings &values);
// The document as the save writes it: 8 blanks per level, in the declared encoding. Nothing when
// those bytes would not parse again: the DOM accepts some declarations (an encoding holding a
// quote) that it writes back in a form it refuses, and the service could no longer read the file.
std::optional<QByteArray> serializeTuioDocument(const QDomDocument &document);

enum class TuioSaveResult { Saved, NoFolder, Unreadable, NoRoot, WriteFailed };
// Reads the file anew, changes it and replaces it whole within its folder: a failed write keeps
// the old file. The new file gets the old one's owner, group and mode. In a folder the user may
// not write, or when the owner cannot be kept, a file the user may write is written in place and
// read back. A settings file that is a symbolic link or no regular file is neither read nor
// written (Unreadable).
TuioSaveResult saveTuioSettings(const QString &serviceFolder, const TuioSettings &values);
// Runs in each save between the read and the write, on the saving thread; empty for none.
void setTuioSaveSeamForTests(std::function<void()> seam);
// The box text of a failed save (shown untranslated); empty for Saved.
QString tuioSaveMessage(TuioSaveResult result);

// The checks before a save, in order, stopping at the first failure: the device size, then UDP
// and TCP while enabled. The source text of the message (context "subw_tuio"), or nullptr.
struct TuioCheckInput
{
    QString sizeInch;
    bool udpEnabled = false;
    QString udpHost, udpPort;
    bool tcpEnabled = false;
    QString tcpHost, tcpPort;
};
const char *validateTuioSettings(const TuioCheckInput &input);

// The pattern of a dotted IPv4 address, anchored at both true ends (a final line break does not
// pass); also the host fields' validator.
QString tuioHostPattern();
