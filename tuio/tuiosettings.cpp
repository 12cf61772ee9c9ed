#include "tuio/tuiosettings.h"

#include "platform/folderfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QXmlSimpleReader>

namespace {
const QString rootTag = QStringLiteral("VantropeConfig");
const QString enabledName = QStringLiteral("enabled");

// The first element of a tag anywhere in the document, as the service itself finds it.
QDomElement firstElement(const QDomDocument &document, const QString &tag)
{
    return document.elementsByTagName(tag).item(0).toElement();
}

std::optional<bool> readFlag(const QDomDocument &document, const QString &tag)
{
    const QDomElement element = firstElement(document, tag);
    if (element.isNull())
        return std::nullopt;
    return element.attribute(enabledName) == QLatin1String("1");
}

std::optional<TuioEndpoint> readEndpoint(const QDomDocument &document, const QString &tag)
{
    const QDomElement element = firstElement(document, tag);
    if (element.isNull())
        return std::nullopt;
    return TuioEndpoint{element.attribute(enabledName) == QLatin1String("1"),
                        element.attribute(QStringLiteral("host")),
                        element.attribute(QStringLiteral("port"))};
}

// setAttribute would add a missing attribute; the file keeps its own set.
void setExisting(QDomElement element, const QString &name, const QString &value)
{
    if (!element.isNull() && element.hasAttribute(name))
        element.setAttribute(name, value);
}

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

void writeFlag(QDomDocument &document, const QString &tag, const std::optional<bool> &value)
{
    if (value)
        setExisting(firstElement(document, tag), enabledName, flagText(*value));
}

void writeEndpoint(QDomDocument &document, const QString &tag,
                   const std::optional<TuioEndpoint> &value)
{
    if (!value)
        return;
    const QDomElement element = firstElement(document, tag);
    setExisting(element, enabledName, flagText(value->enabled));
    setExisting(element, QStringLiteral("host"), value->host);
    setExisting(element, QStringLiteral("port"), value->port);
}

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
// Checks the DOM lacks, run on the DOM's own reader in front of the DOM's handlers, so that one
// parse both checks and builds: a document type is refused before any of its entities is
// expanded, a nesting no settings file has before the DOM builds and saves its tree recursively,
// and an attribute given twice, in linear time beyond a settings element's few attributes (the
// stream reader's pairwise check took seconds on thousands of them). Any reader error refuses.
// Each event the checks pass goes on to the DOM's handler, when there is one.
class SettingsChecks : public QXmlContentHandler, public QXmlLexicalHandler, public QXmlErrorHandler
{
public:
    QXmlContentHandler *content = nullptr;
    QXmlLexicalHandler *lexical = nullptr;
    QXmlErrorHandler *errors = nullptr;

    void setDocumentLocator(QXmlLocator *locator) override
    {
        if (content)
            content->setDocumentLocator(locator);
    }
    bool startDocument() override { return !content || content->startDocument(); }
    bool endDocument() override { return !content || content->endDocument(); }
    bool startPrefixMapping(const QString &prefix, const QString &uri) override
    {
        return !content || content->startPrefixMapping(prefix, uri);
    }
    bool endPrefixMapping(const QString &prefix) override
    {
        return !content || content->endPrefixMapping(prefix);
    }
    bool startElement(const QString &uri, const QString &localName, const QString &qName,
                      const QXmlAttributes &attributes) override
    {
        if (++m_depth > maxTuioSettingsDepth)
            return false;
        // Pairs for the few attributes of a settings element, a set beyond them.
        const int count = attributes.count();
        if (count <= 8) {
            for (int i = 1; i < count; ++i)
                for (int j = 0; j < i; ++j)
                    if (attributes.qName(i) == attributes.qName(j))
                        return false;
        } else {
            m_names.clear();
            for (int i = 0; i < count; ++i) {
                const int before = m_names.size();
                m_names.insert(attributes.qName(i));
                if (m_names.size() == before)
                    return false;
            }
        }
        return !content || content->startElement(uri, localName, qName, attributes);
    }
    bool endElement(const QString &uri, const QString &localName, const QString &qName) override
    {
        --m_depth;
        return !content || content->endElement(uri, localName, qName);
    }
    bool characters(const QString &text) override { return !content || content->characters(text); }
    bool ignorableWhitespace(const QString &text) override
    {
        return !content || content->ignorableWhitespace(text);
    }
    bool processingInstruction(const QString &target, const QString &data) override
    {
        return !content || content->processingInstruction(target, data);
    }
    bool skippedEntity(const QString &name) override
    {
        return !content || content->skippedEntity(name);
    }

    bool startDTD(const QString &, const QString &, const QString &) override { return false; }
    bool endDTD() override { return !lexical || lexical->endDTD(); }
    bool startEntity(const QString &name) override
    {
        return !lexical || lexical->startEntity(name);
    }
    bool endEntity(const QString &name) override { return !lexical || lexical->endEntity(name); }
    bool startCDATA() override { return !lexical || lexical->startCDATA(); }
    bool endCDATA() override { return !lexical || lexical->endCDATA(); }
    bool comment(const QString &text) override { return !lexical || lexical->comment(text); }

    // Any fatal error ends the parse whatever the handler answers.
    bool warning(const QXmlParseException &exception) override
    {
        return !errors || errors->warning(exception);
    }
    bool error(const QXmlParseException &exception) override
    {
        return !errors || errors->error(exception);
    }
    bool fatalError(const QXmlParseException &exception) override
    {
        return !errors || errors->fatalError(exception);
    }

    QString errorString() const override { return content ? content->errorString() : QString(); }

private:
    int m_depth = 0;
    QSet<QString> m_names;
};

// The DOM sets its handlers on the reader it is given; this one puts the checks in front of them.
class SettingsReader : public QXmlSimpleReader
{
public:
    SettingsReader()
    {
        // As QDomDocument::setContent sets up its reader without namespace processing.
        setFeature(QStringLiteral("http://xml.org/sax/features/namespaces"), false);
        setFeature(QStringLiteral("http://xml.org/sax/features/namespace-prefixes"), true);
        setFeature(
            QStringLiteral("http://trolltech.com/xml/features/report-whitespace-only-CharData"),
            false);
        QXmlSimpleReader::setContentHandler(&m_checks);
        QXmlSimpleReader::setLexicalHandler(&m_checks);
        QXmlSimpleReader::setErrorHandler(&m_checks);
    }

    void setContentHandler(QXmlContentHandler *handler) override { m_checks.content = handler; }
    void setLexicalHandler(QXmlLexicalHandler *handler) override { m_checks.lexical = handler; }
    void setErrorHandler(QXmlErrorHandler *handler) override { m_checks.errors = handler; }

    // Checks the bytes and, given a document, builds it from them.
    bool read(const QByteArray &bytes, QDomDocument *document)
    {
        if (bytes.size() > maxTuioSettingsBytes)
            return false;
        QBuffer buffer;
        buffer.setData(bytes);
        QXmlInputSource source(&buffer);
        return document ? document->setContent(&source, this) : parse(&source, false);
    }

private:
    SettingsChecks m_checks;
};

bool passesChecks(const QByteArray &bytes)
{
    SettingsReader reader;
    return reader.read(bytes, nullptr);
}
QT_WARNING_POP

std::function<void()> &saveSeam()
{
    static std::function<void()> seam;
    return seam;
}

// Opens and reads the settings file in a folder; nothing is waited for and no link is followed.
bool readFile(FolderFile &file, const QString &folder, const QString &name, QByteArray *bytes)
{
    return file.open(folder, name) && file.read(maxTuioSettingsBytes, bytes);
}
} // namespace

QString tuioSettingsPath(const QString &serviceFolder)
{
    if (serviceFolder.isEmpty())
        return QString();
    return QDir(serviceFolder).filePath(tuioSettingsFileName);
}

std::optional<QDomDocument> parseTuioDocument(const QByteArray &bytes)
{
    QDomDocument document;
    SettingsReader reader;
    if (!reader.read(bytes, &document))
        return std::nullopt;
    return document;
}

std::optional<TuioSettings> readTuioSettings(const QDomDocument &document)
{
    const QDomElement root = firstElement(document, rootTag);
    if (root.isNull())
        return std::nullopt;
    TuioSettings values;
    values.logLevel = root.attribute(QStringLiteral("logLevel"));
    values.sizeInch = root.attribute(QStringLiteral("sizeInch"));
    values.tuio = readFlag(document, QStringLiteral("TUIO"));
    values.tuio5cm = readFlag(document, QStringLiteral("TUIO5CM"));
    values.touchSize = readFlag(document, QStringLiteral("HasWH"));
    values.winTouchOff = readFlag(document, QStringLiteral("WinTouchOff"));
    values.udp = readEndpoint(document, QStringLiteral("UDP"));
    values.tcp = readEndpoint(document, QStringLiteral("TCP"));
    return values;
}

std::optional<TuioSettings> loadTuioSettings(const QString &path, bool *parsed)
{
    if (parsed)
        *parsed = false;
    QByteArray bytes;
    FolderFile file;
    const QFileInfo info(path);
    if (path.isEmpty() || !readFile(file, info.path(), info.fileName(), &bytes))
        return std::nullopt;
    const std::optional<QDomDocument> document = parseTuioDocument(bytes);
    if (!document)
        return std::nullopt;
    if (parsed)
        *parsed = true;
    return readTuioSettings(*document);
}

bool applyTuioSettings(QDomDocument &document, const TuioSettings &values)
{
    QDomElement root = firstElement(document, rootTag);
    if (root.isNull())
        return false;
    if (values.logLevel)
        setExisting(root, QStringLiteral("logLevel"), *values.logLevel);
    writeFlag(document, QStringLiteral("TUIO"), values.tuio);
    writeFlag(document, QStringLiteral("TUIO5CM"), values.tuio5cm);
    writeFlag(document, QStringLiteral("HasWH"), values.touchSize);
    writeFlag(document, QStringLiteral("WinTouchOff"), values.winTouchOff);
    writeEndpoint(document, QStringLiteral("UDP"), values.udp);
    writeEndpoint(document, QStringLiteral("TCP"), values.tcp);
    return true;
}

std::optional<QByteArray> serializeTuioDocument(const QDomDocument &document)
{
    QByteArray bytes;
    QTextStream stream(&bytes, QIODevice::WriteOnly);
    document.save(stream, 8, QDomNode::EncodingFromDocument);
    stream.flush();
    // The DOM writes in the encoding of the declaration alone, in UTF-8 after any other first
    // node; the reader decodes in the encoding of anything that starts like a declaration
    // ("<?xmlA … encoding=…?>"): such a file would read back as other text.
    const QDomNode first = document.firstChild();
    const bool declaration =
        first.isProcessingInstruction() && first.nodeName() == QLatin1String("xml");
    const int end = bytes.indexOf('>');
    if (!declaration && bytes.startsWith("<?xml") && bytes.left(end).contains("encoding"))
        return std::nullopt;
    // The check runs the DOM's own reader over the bytes: what passes it, the DOM reads too.
    if (!passesChecks(bytes))
        return std::nullopt;
    return bytes;
}

TuioSaveResult saveTuioSettings(const QString &serviceFolder, const TuioSettings &values)
{
    // Without a folder the name alone would resolve against the working directory.
    if (serviceFolder.isEmpty())
        return TuioSaveResult::NoFolder;
    QByteArray bytes;
    FolderFile file;
    if (!readFile(file, serviceFolder, tuioSettingsFileName, &bytes))
        return TuioSaveResult::Unreadable;
    std::optional<QDomDocument> document = parseTuioDocument(bytes);
    if (!document)
        return TuioSaveResult::Unreadable;
    if (!applyTuioSettings(*document, values))
        return TuioSaveResult::NoRoot;
    const std::optional<QByteArray> serialized = serializeTuioDocument(*document);
    if (!serialized)
        return TuioSaveResult::Unreadable;
    if (saveSeam())
        saveSeam()();
    switch (file.replace(*serialized)) {
    case FolderFile::Replacement::Replaced:
        return TuioSaveResult::Saved;
    // A folder the user may not write or whose names stay (append-only, or sticky and another's),
    // a file of another owner the user may write (a group's), or an attribute the user may not
    // give a new file: written in place, it keeps its owner, group and ACL (a write clears a file
    // capability, see FolderFile::writeInPlace).
    case FolderFile::Replacement::FolderRefused:
    case FolderFile::Replacement::NameRefused:
    case FolderFile::Replacement::OwnerRefused:
    case FolderFile::Replacement::AttributesRefused:
        return file.writeInPlace(*serialized, bytes) ? TuioSaveResult::Saved
                                                     : TuioSaveResult::WriteFailed;
    case FolderFile::Replacement::Failed:
        break;
    }
    return TuioSaveResult::WriteFailed;
}

void setTuioSaveSeamForTests(std::function<void()> seam)
{
    saveSeam() = std::move(seam);
}

QString tuioSaveMessage(TuioSaveResult result)
{
    switch (result) {
    case TuioSaveResult::Saved:
        return QString();
    case TuioSaveResult::NoFolder:
        return QStringLiteral("VantropeConfig Path error!");
    case TuioSaveResult::NoRoot:
        return QStringLiteral("Write VantropeConfig error!");
    case TuioSaveResult::Unreadable:
    case TuioSaveResult::WriteFailed:
        break;
    }
    return QStringLiteral("Save VantropeConfig XML error!");
}

QString tuioHostPattern()
{
    // "$" would also match before a final line break.
    return QRegularExpression::anchoredPattern(
        QStringLiteral("((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)"));
}

namespace {
bool validPort(const QString &text)
{
    bool ok = false;
    const int port = text.toInt(&ok, 10);
    // 65535 is the last port number; the message keeps its historical text.
    return ok && port >= 1024 && port <= 65535;
}

bool validHost(const QString &text)
{
    static const QRegularExpression pattern(tuioHostPattern());
    return pattern.match(text).hasMatch();
}
} // namespace

const char *validateTuioSettings(const TuioCheckInput &input)
{
    bool ok = false;
    if (input.sizeInch.toUInt(&ok, 10) == 0 || !ok)
        return QT_TRANSLATE_NOOP("subw_tuio", "Invalid Device Size");
    if (input.udpEnabled) {
        if (!validHost(input.udpHost))
            return QT_TRANSLATE_NOOP("subw_tuio", "Invalid UDP Host IP Address");
        if (!validPort(input.udpPort))
            return QT_TRANSLATE_NOOP("subw_tuio", "UDP Port Number Select: [1024 ~ 65536]");
    }
    if (input.tcpEnabled) {
        if (!validHost(input.tcpHost))
            return QT_TRANSLATE_NOOP("subw_tuio", "Invalid TCP Host IP Address");
        if (!validPort(input.tcpPort))
            return QT_TRANSLATE_NOOP("subw_tuio", "TCP Port Number Select: [1024 ~ 65536]");
    }
    return nullptr;
}
