#pragma once
// INI text read as QSettings' IniFormat reads it, from bytes the caller holds. QSettings keeps a
// file it parsed while the file's size and modification time stay the same, so a file rewritten
// within one time stamp tick at the same size reads back as it was; readers that must see a file
// as it is now parse its bytes here. Any thread.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

class IniValues
{
public:
    // Values are Latin-1, as QSettings reads them without an INI codec, or UTF-8, as after
    // setIniCodec("UTF-8"); a UTF-8 byte order mark at the start selects UTF-8 either way.
    enum class Codec { Latin1, Utf8 };

    explicit IniValues(const QByteArray &bytes, Codec codec = Codec::Latin1);
    // The file's bytes now; a missing or unreadable file has no keys.
    static IniValues fromFile(const QString &path, Codec codec = Codec::Latin1);

    // False when a group header has no ']' on its line (QSettings' FormatError).
    bool wellFormed() const { return m_wellFormed; }
    bool contains(const QString &key) const { return m_values.contains(key); }
    // "Group/key" as QSettings names it: a QString, or a QStringList where unquoted commas split
    // the value; invalid when absent. A leading "@@" reads as "@"; any other value starting
    // with '@' stays text, never a type loaded from the bytes.
    QVariant value(const QString &key) const { return m_values.value(key); }

private:
    QHash<QString, QVariant> m_values;
    bool m_wellFormed = true;
};
