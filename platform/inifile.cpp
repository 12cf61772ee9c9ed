#include "platform/inifile.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTextCodec>

#include <cstring>

// The steps and their quirks follow QSettings' own INI reader, so that a file reads here as it
// reads through QSettings: groups are gathered first (a group named twice is one group, its
// parts joined by a line end), then each group's lines are read.
namespace {
bool isSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

bool isSpecial(char ch)
{
    return ch == '\n' || ch == '\r' || ch == '"' || ch == ';' || ch == '=' || ch == '\\';
}

// 0 to 15, or -1 for a byte that is no hexadecimal digit.
int digitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// One line from `pos`: a quoted part may run over line ends, a ';' outside quotes ends the line
// and a line starting with ';' is a comment. False at the end of the data.
bool readLine(const QByteArray &data, int &pos, int &lineStart, int &lineLength, int &equalsPos)
{
    const char *const bytes = data.constData();
    const int size = data.size();
    bool inQuotes = false;
    equalsPos = -1;
    lineStart = pos;
    while (lineStart < size && isSpace(bytes[lineStart]))
        ++lineStart;
    int i = lineStart;
    while (i < size) {
        const char ch = bytes[i++];
        if (!isSpecial(ch))
            continue;
        if (ch == '=') {
            if (!inQuotes && equalsPos == -1)
                equalsPos = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            if (i < size) {
                const char escaped = bytes[i++];
                if (i < size) {
                    const char next = bytes[i];
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (i == lineStart + 1) { // ';' starting a comment line
            while (i < size && bytes[i] != '\n' && bytes[i] != '\r')
                ++i;
            while (i < size && isSpace(bytes[i]))
                ++i;
            lineStart = i;
        } else if (!inQuotes) {
            --i;
            break;
        }
    }
    pos = i;
    lineLength = i - lineStart;
    return lineLength > 0;
}

// Key bytes are Latin-1 with %XX and %UXXXX escapes; '\' stands for '/'.
void appendKey(const QByteArray &data, int from, int to, QString &key)
{
    const char *const bytes = data.constData();
    key.reserve(key.size() + (to - from));
    int i = from;
    while (i < to) {
        int plain = i;
        while (plain < to && bytes[plain] != '\\' && bytes[plain] != '%')
            ++plain;
        key += QLatin1String(bytes + i, plain - i);
        i = plain;
        if (i == to)
            break;
        if (bytes[i] == '\\') {
            key += QLatin1Char('/');
            ++i;
            continue;
        }
        int first = i + 1;
        int digits = 2;
        if (first < to && bytes[first] == 'U') {
            ++first;
            digits = 4;
        }
        bool ok = false;
        const int code = first + digits <= to ? data.mid(first, digits).toInt(&ok, 16) : 0;
        if (!ok) {
            key += QLatin1Char('%');
            ++i;
            continue;
        }
        key += QChar(ushort(code));
        i = first + digits;
    }
}

void chopTrailingSpaces(QString &text, int limit)
{
    int n = text.size();
    while (n > limit && (text[n - 1] == QLatin1Char(' ') || text[n - 1] == QLatin1Char('\t')))
        --n;
    text.truncate(n);
}

// The character an escape of one letter stands for; 0 for any other.
char simpleEscape(char ch)
{
    static const char letters[] = "abfnrtv\"?'\\";
    static const char meanings[] = "\a\b\f\n\r\t\v\"?'\\";
    const char *found = ch ? std::strchr(letters, ch) : nullptr;
    return found ? meanings[found - letters] : 0;
}

// The value bytes [from, to): escapes, quotes, and unquoted commas that make it a list. True
// when it is a list (`list`), false when it is one text (`text`).
bool readValue(const QByteArray &data, int from, int to, QTextCodec *codec, QString &text,
               QStringList &list)
{
    const char *const bytes = data.constData();
    text.reserve(to - from);
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    bool skipSpaces = true;
    int i = from;
    for (;;) {
        if (skipSpaces) {
            while (i < to && (bytes[i] == ' ' || bytes[i] == '\t'))
                ++i;
            skipSpaces = false;
        }
        // Spaces before this point are kept: they came from an escape or a quote.
        int chopLimit = text.size();
        bool restart = false;
        bool endedInEscape = false;
        while (i < to && !restart) {
            const char ch = bytes[i];
            if (ch == '\\') {
                if (++i >= to) {
                    endedInEscape = true;
                    break;
                }
                const char escaped = bytes[i++];
                if (const char plain = simpleEscape(escaped)) {
                    text += QLatin1Char(plain);
                    restart = true;
                } else if ((escaped == 'x' && i < to && digitValue(bytes[i]) >= 0) ||
                           (escaped >= '0' && escaped <= '7')) {
                    // \x with hexadecimal or \ with octal digits, as many as follow.
                    const int base = escaped == 'x' ? 16 : 8;
                    uint code = escaped == 'x' ? 0 : uint(escaped - '0');
                    for (int digit; i < to && (digit = digitValue(bytes[i])) >= 0 && digit < base;
                         ++i)
                        code = code * uint(base) + uint(digit);
                    text += QChar(ushort(code));
                    endedInEscape = i >= to;
                    restart = !endedInEscape;
                    if (endedInEscape)
                        break;
                } else if (escaped == 'x' && i >= to) {
                    endedInEscape = true;
                    break;
                } else {
                    if ((escaped == '\n' || escaped == '\r') && i < to) {
                        const char next = bytes[i];
                        if ((next == '\n' || next == '\r') && next != escaped)
                            ++i;
                    }
                    // Anything else after '\' is dropped.
                    chopLimit = text.size();
                }
            } else if (ch == '"') {
                ++i;
                quoted = true;
                inQuotes = !inQuotes;
                if (!inQuotes)
                    skipSpaces = restart = true;
            } else if (ch == ',' && !inQuotes) {
                if (!quoted)
                    chopTrailingSpaces(text, chopLimit);
                if (!isList) {
                    isList = true;
                    list.clear();
                }
                list.append(text);
                text.clear();
                quoted = false;
                ++i;
                skipSpaces = restart = true;
            } else {
                int j = i + 1;
                while (j < to && bytes[j] != '\\' && bytes[j] != '"' && bytes[j] != ',')
                    ++j;
                if (codec)
                    text += codec->toUnicode(bytes + i, j - i);
                else
                    text += QLatin1String(bytes + i, j - i);
                i = j;
            }
        }
        if (restart)
            continue;
        if (!endedInEscape && !quoted)
            chopTrailingSpaces(text, chopLimit);
        break;
    }
    if (isList)
        list.append(text);
    return isList;
}

// QSettings writes a text starting with '@' as "@@..."; other '@' forms name types, which a
// reader of texts has no use for.
QString plainText(const QString &text)
{
    return text.startsWith(QLatin1String("@@")) ? text.mid(1) : text;
}
} // namespace

IniValues::IniValues(const QByteArray &data, Codec codec)
{
    int pos = 0;
    if (data.startsWith("\xef\xbb\xbf")) {
        codec = Codec::Utf8;
        pos = 3;
    }
    QTextCodec *const textCodec =
        codec == Codec::Utf8 ? QTextCodec::codecForName("UTF-8") : nullptr;

    // The groups' lines, in QSettings' order of groups; the lines before the first header (the
    // byte order mark included, as QSettings has it) belong to the unnamed group.
    QMap<QString, QByteArray> groups;
    QString group;
    int groupStart = 0;
    int lineStart = 0;
    int lineLength = 0;
    int equalsPos = 0;
    const auto closeGroup = [&] {
        QByteArray &lines = groups[group];
        if (!lines.isEmpty())
            lines.append('\n');
        lines += data.mid(groupStart, lineStart - groupStart);
    };
    while (readLine(data, pos, lineStart, lineLength, equalsPos)) {
        if (data[lineStart] != '[')
            continue;
        closeGroup();
        // Only a ']' on the header's own line closes it.
        const char *const start = data.constData() + lineStart;
        const auto *close = static_cast<const char *>(std::memchr(start, ']', lineLength));
        if (!close)
            m_wellFormed = false;
        QByteArray name = data.mid(lineStart + 1, (close ? close - start : lineLength) - 1);
        name = name.trimmed();
        group.clear();
        if (name.compare("general", Qt::CaseInsensitive) != 0) {
            if (name.compare("%general", Qt::CaseInsensitive) == 0)
                group = QLatin1String(name.constData() + 1);
            else
                appendKey(name, 0, name.size(), group);
            group += QLatin1Char('/');
        }
        groupStart = pos;
    }
    closeGroup();

    QString text;
    QStringList list;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const QByteArray &lines = it.value();
        int linePos = 0;
        while (readLine(lines, linePos, lineStart, lineLength, equalsPos)) {
            if (equalsPos == -1)
                continue;
            int keyEnd = equalsPos;
            while (keyEnd > lineStart && (lines[keyEnd - 1] == ' ' || lines[keyEnd - 1] == '\t'))
                --keyEnd;
            QString key = it.key();
            appendKey(lines, lineStart, keyEnd, key);
            text.clear();
            if (readValue(lines, equalsPos + 1, lineStart + lineLength, textCodec, text, list)) {
                for (QString &part : list)
                    part = plainText(part);
                m_values.insert(key, list);
            } else {
                m_values.insert(key, plainText(text));
            }
        }
    }
}

IniValues IniValues::fromFile(const QString &path, Codec codec)
{
    QFile file(path);
    return IniValues(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), codec);
}
