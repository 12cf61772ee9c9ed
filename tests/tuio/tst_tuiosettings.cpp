// The settings file: reading, the checks, and a save that changes only what the file has.
// Qt 5's DOM keeps attributes in a hash, so files are compared as parsed documents; the golden
// file is compared byte for byte under a fixed hash seed.

#include "heldpipe.h"
#include "hostilesettings.h"
#include "support/folderflag.h"
#include "tuio/tuiosettings.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

// Lets an optional TuioSettings be held in a QVariant, as test data and QCOMPARE values are.
Q_DECLARE_METATYPE(std::optional<TuioSettings>)

namespace {
// The folder of the reference files, from the TEST_DATA_DIR macro given at build time.
const QString dataDir = QStringLiteral(TEST_DATA_DIR "/tuio");

// Gives an empty array when the file cannot be opened, so a missing file and an empty one read the
// same.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opens for writing, which truncates it, and every byte is written.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The reference settings file: written into folders before saves, and the base that expected
// results are derived from.
QByteArray exampleFile()
{
    return readAll(dataDir + "/VantropeConfig.xml");
}

// Every element with its attributes in a fixed order, and comments: two files are the same
// document when these agree.
QStringList outline(const QByteArray &bytes)
{
    QDomDocument document;
    // Any input that does not parse gives this single line, so two unparsable inputs compare as
    // equal.
    if (!document.setContent(bytes))
        return {QStringLiteral("<not XML>")};
    QStringList lines;
    // A std::function so that the lambda can call itself for each child element.
    std::function<void(const QDomNode &, int)> walk = [&](const QDomNode &node, int depth) {
        // Only comments and elements are recorded; text, blanks and processing instructions such
        // as the declaration are skipped, so indentation and the declaration's form never affect
        // the comparison.
        for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
            const QString indent(depth * 2, QLatin1Char(' '));
            if (child.isComment()) {
                lines << indent + QStringLiteral("<!--") + child.nodeValue() +
                             QStringLiteral("-->");
            } else if (child.isElement()) {
                QStringList attributes;
                const QDomNamedNodeMap map = child.attributes();
                for (int i = 0; i < map.count(); ++i)
                    attributes << map.item(i).nodeName() + "=" + map.item(i).nodeValue();
                // Sorting removes the hash order of the attributes, so files written under
                // different hash seeds still compare equal.
                attributes.sort();
                lines << indent + child.nodeName() + " " + attributes.join(' ');
                walk(child, depth + 1);
            }
        }
    };
    walk(document, 0);
    return lines;
}

// The values every save test applies. touchSize true matches the example's 1, so no replacement
// for it is expected, and logLevel "1" against the example's 3 is what later reloads check to tell
// a saved file from an old one.
TuioSettings edits()
{
    TuioSettings values;
    values.logLevel = QStringLiteral("1");
    values.sizeInch = QStringLiteral("99"); // never written
    values.tuio = false;
    values.tuio5cm = false;
    values.touchSize = true;
    values.winTouchOff = true;
    values.udp = TuioEndpoint{false, QStringLiteral("10.0.0.7"), QStringLiteral("4444")};
    values.tcp = TuioEndpoint{true, QStringLiteral("192.168.1.20"), QStringLiteral("3000")};
    return values;
}

// A temporary folder and the settings file name inside it; the file exists only after write.
struct Folder
{
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString file() const { return dir.filePath(tuioSettingsFileName); }
    bool write(const QByteArray &bytes) const { return writeAll(file(), bytes); }
    QByteArray content() const { return readAll(file()); }
};

// Writes past this many bytes fail for the process while it lives, as on a full disk.
class FileSizeLimit
{
public:
    // Saves the old limit and the SIGXFSZ handler. Ignoring the signal makes a write past the
    // limit fail with an error instead of ending the process. Only the soft limit changes; the
    // hard limit stays.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit before the handler, so no write between them can exceed a limit while the
    // signal is handled again.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

// The service's own user, as Debian's "nobody".
constexpr uid_t serviceUser = 65534;
// The service group, with the same number as the user.
constexpr gid_t serviceGroup = 65534;

// File access checked as the service's user on this thread while it lives (root keeps its other
// rights, and the test its process).
class AsServiceUser
{
public:
    // Only the file-system ids change: permission checks on file access use the service user and
    // group, while the real and effective ids stay root's.
    AsServiceUser()
    {
        ::setfsgid(serviceGroup);
        ::setfsuid(serviceUser);
    }
    ~AsServiceUser()
    {
        ::setfsuid(0);
        ::setfsgid(0);
    }
};

// Gives a zeroed structure when stat fails, so its inode then reads as 0.
struct stat statusOf(const QString &path)
{
    struct stat status = {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

// The mode is set after the owner, so the set-group-id row keeps its bit even where a change of
// owner clears set-id bits. It returns false as soon as either call fails.
bool setOwnerAndMode(const QString &path, uid_t owner, gid_t group, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::chown(name.constData(), owner, group) == 0 && ::chmod(name.constData(), mode) == 0;
}

// A service folder of root's or the service user's, in a folder anyone may pass, holding the
// example file with the owner and mode given.
struct OwnedFolder
{
    QTemporaryDir dir;
    // Built from dir and file from folder; the members are declared in this order, so each is
    // initialized after the one it uses.
    QString folder = dir.filePath(QStringLiteral("service"));
    QString file = tuioSettingsPath(folder);

    // The outer folder lets others pass but not list or write. The service folder belongs to
    // folderOwner, with the service group when that owner is not root, and mode 0755, so only its
    // owner may add names. The file always gets the service group. The chain stops at the first
    // step that fails.
    bool make(uid_t folderOwner, uid_t fileOwner, mode_t fileMode)
    {
        return QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner | QFile::ReadOther |
                                                     QFile::ExeOther) &&
               QDir().mkdir(folder) &&
               setOwnerAndMode(folder, folderOwner, folderOwner ? serviceGroup : 0, 0755) &&
               writeAll(file, exampleFile()) &&
               setOwnerAndMode(file, fileOwner, serviceGroup, fileMode);
    }
};

// The kind of what a name is itself, a link not followed.
mode_t kindOf(const QString &path)
{
    struct stat status = {};
    // A name that does not exist gives 0, so it matches no expected kind.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & S_IFMT;
}

QStringList entriesOf(const QString &folder)
{
    // Hidden and system entries are included, so a leftover temporary file or the .swap link would
    // show up in the count.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A socket bound at a path while it lives.
class BoundSocket
{
public:
    explicit BoundSocket(const QString &path)
    {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // A path that leaves no room for the closing zero in sun_path leaves the socket unbound,
        // and isBound reports false.
        if (size_t(name.size()) >= sizeof address.sun_path)
            return;
        qstrcpy(address.sun_path, name.constData());
        m_handle = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // A socket whose bind fails is closed at once, so isBound reports only a socket that
        // exists at the path.
        if (m_handle >= 0 &&
            ::bind(m_handle, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(m_handle);
            m_handle = -1;
        }
    }
    ~BoundSocket()
    {
        if (m_handle >= 0)
            ::close(m_handle);
    }
    bool isBound() const { return m_handle >= 0; }

private:
    int m_handle = -1;
};

// Takes the save's seam away however the test ends.
struct SaveSeam
{
    // Installs the callback the save runs between its read and its write; the destructor clears it
    // even when a comparison returns early.
    explicit SaveSeam(std::function<void()> seam) { setTuioSaveSeamForTests(std::move(seam)); }
    ~SaveSeam() { setTuioSaveSeamForTests({}); }
};
} // namespace

class tst_tuiosettings : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before every test, so every QHash made afterwards, including the DOM's attribute
    // hashes, uses the same order.
    void initTestCase()
    {
        // Attribute order follows the hash: fixed here so that the golden file can be exact.
        qSetGlobalQHashSeed(0);
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("full file") << exampleFile()
                                   << QStringList{"log 3",
                                                  "size 65",
                                                  "tuio 1",
                                                  "5cm 1",
                                                  "size box 1",
                                                  "native off 0",
                                                  "udp 1 127.0.0.1 3333",
                                                  "tcp 0 127.0.0.1 3333"};
        // TUIO enabled="yes" reads as 0, and WinTouchOff without the attribute reads as 0, while
        // TUIO5CM and TCP, being missing, read as absent. The UDP element without a port gives an
        // empty port, and a root without sizeInch gives an empty size rather than an absent one.
        QTest::newRow("no TUIO5CM, UDP without port, level 5, no size")
            << QByteArray("<VantropeConfig logLevel=\"5\"><TUIO enabled=\"yes\"/>"
                          "<HasWH enabled=\"1\"/><WinTouchOff/>"
                          "<UDP enabled=\"1\" host=\"1.2.3.4\"/></VantropeConfig>")
            << QStringList{"log 5",      "size ",        "tuio 0",         "5cm -",
                           "size box 1", "native off 0", "udp 1 1.2.3.4 ", "tcp -"};
        // The first element of each name in document order counts, even nested inside another
        // element or under a root of another name. The lower-case udp is ignored, and so is the
        // later UDP element, so only host "a" and port "1" are read.
        QTest::newRow("first of each tag anywhere, case-sensitive")
            << QByteArray("<Settings><Other><UDP enabled=\"1\" host=\"a\" port=\"1\"/></Other>"
                          "<udp enabled=\"0\"/><VantropeConfig sizeInch=\"15\"/>"
                          "<UDP enabled=\"0\" host=\"b\" port=\"2\"/></Settings>")
            << QStringList{"log ",       "size 15",      "tuio -",    "5cm -",
                           "size box -", "native off -", "udp 1 a 1", "tcp -"};
        // The document parses but has no element of the exact root name, which the reader reports
        // as parsed with no values.
        QTest::newRow("no VantropeConfig")
            << QByteArray("<vantropeconfig logLevel=\"1\"><TUIO enabled=\"1\"/></vantropeconfig>")
            << QStringList{"no root"};
        QTest::newRow("not XML") << QByteArray("logLevel=3\nsizeInch=65\n") << QStringList{"none"};
        QTest::newRow("empty") << QByteArray() << QStringList{"none"};
        QByteArray deep;
        // One more level than maxTuioSettingsDepth around the root makes the whole file
        // unreadable, not only the part past the limit.
        for (int i = 0; i < maxTuioSettingsDepth + 1; ++i)
            deep += "<a>";
        deep += "<VantropeConfig sizeInch=\"1\"/>";
        for (int i = 0; i < maxTuioSettingsDepth + 1; ++i)
            deep += "</a>";
        QTest::newRow("nested deeper than any settings file") << deep << QStringList{"none"};
        QTest::newRow("larger than any settings file")
            << QByteArray("<VantropeConfig sizeInch=\"1\">") +
                   QByteArray(maxTuioSettingsBytes, ' ') + QByteArray("</VantropeConfig>")
            << QStringList{"none"};
        const QByteArray sized("<VantropeConfig sizeInch=\"1\"></VantropeConfig>");
        const QStringList onlySize{"log ",       "size 1",       "tuio -", "5cm -",
                                   "size box -", "native off -", "udp -",  "tcp -"};
        // Exactly 64 KiB is read in full, and one byte more is refused as a whole.
        QTest::newRow("64 KiB") << sized + QByteArray(64 * 1024 - sized.size(), ' ') << onlySize;
        QTest::newRow("a byte over 64 KiB")
            << sized + QByteArray(64 * 1024 + 1 - sized.size(), ' ') << QStringList{"none"};

        // Shapes that made the reader run for seconds, take gigabytes or end the program.
        const QStringList udpOnly{"log 3",
                                  "size 65",
                                  "tuio -",
                                  "5cm -",
                                  "size box -",
                                  "native off -",
                                  "udp 1 127.0.0.1 3333",
                                  "tcp -"};
        // Each of these rows is refused as a whole file, except the distinct attributes that stay
        // within maxTuioSettingsBytes, which read the UDP values as udpOnly shows.
        QTest::newRow("document type") << hostilesettings::documentType() << QStringList{"none"};
        QTest::newRow("internal entity referenced many times")
            << hostilesettings::entityReferencedManyTimes(60 * 1024, 1000) << QStringList{"none"};
        QTest::newRow("entities of entities")
            << QByteArray("<!DOCTYPE v [<!ENTITY a \"aaaaaaaaaa\">"
                          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                          "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                          "<VantropeConfig logLevel=\"&c;\" sizeInch=\"1\"/>")
            << QStringList{"none"};
        QTest::newRow("external entity")
            << QByteArray("<!DOCTYPE v [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
                          "<VantropeConfig logLevel=\"3\" sizeInch=\"1\">&x;</VantropeConfig>")
            << QStringList{"none"};
        QTest::newRow("attribute given twice")
            << QByteArray("<VantropeConfig logLevel=\"3\" sizeInch=\"65\" logLevel=\"1\"/>")
            << QStringList{"none"};
        QTest::newRow("attribute given twice among nine")
            << QByteArray("<VantropeConfig sizeInch=\"65\"><UDP enabled=\"1\" host=\"127.0.0.1\" "
                          "port=\"3333\" a=\"\" b=\"\" c=\"\" d=\"\" e=\"\" host=\"10.0.0.1\"/>"
                          "</VantropeConfig>")
            << QStringList{"none"};
        QTest::newRow("distinct attributes up to the size limit")
            << hostilesettings::manyAttributes(maxTuioSettingsBytes) << udpOnly;
        QTest::newRow("60,000 attributes")
            << hostilesettings::manyAttributes(589 * 1024) << QStringList{"none"};
    }
    void reading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        Folder folder;
        QVERIFY(folder.write(bytes));
        // Starts true, so a reader that never sets it to false counts as having parsed the file.
        bool parsed = true;
        const std::optional<TuioSettings> values = loadTuioSettings(folder.file(), &parsed);
        QStringList seen;
        if (!values) {
            // No values with parsed set means a document without the root element, and no values
            // without it means the file could not be read as XML.
            seen << (parsed ? "no root" : "none");
        } else {
            auto flag = [](const std::optional<bool> &value) {
                return value ? QString::number(int(*value)) : QStringLiteral("-");
            };
            auto endpoint = [](const std::optional<TuioEndpoint> &value) {
                return value ? QStringLiteral("%1 %2 %3")
                                   .arg(int(value->enabled))
                                   .arg(value->host, value->port)
                             : QStringLiteral("-");
            };
            // value_or("?") tells an absent text from an empty one, and flag and endpoint give "-"
            // for absent values.
            seen << "log " + values->logLevel.value_or("?")
                 << "size " + values->sizeInch.value_or("?") << "tuio " + flag(values->tuio)
                 << "5cm " + flag(values->tuio5cm) << "size box " + flag(values->touchSize)
                 << "native off " + flag(values->winTouchOff) << "udp " + endpoint(values->udp)
                 << "tcp " + endpoint(values->tcp);
        }
        QCOMPARE(seen, expected);
    }

    void missingFileOrFolderReadsNothing()
    {
        Folder folder;
        // A missing file and an empty path both read as no values.
        QVERIFY(!loadTuioSettings(folder.file()));
        QVERIFY(!loadTuioSettings(QString()));
        // An empty folder gives an empty path, and any other folder is joined with the file name,
        // blanks included.
        QCOMPARE(tuioSettingsPath(QString()), QString());
        QCOMPARE(tuioSettingsPath(QStringLiteral("/opt/Ovex Service")),
                 QStringLiteral("/opt/Ovex Service/VantropeConfig.xml"));
    }

    // Whatever else carries the name is neither read nor written, and opening it waits for
    // nothing: a link (the save's write would follow it anywhere), a named pipe (its open waited
    // for a writer), a socket, a folder, a device.
    void onlyARegularFileIsReadOrWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<uint>("type");
        QTest::newRow("link to a settings file elsewhere") << "link elsewhere" << uint(S_IFLNK);
        QTest::newRow("link to a settings file beside it") << "link beside" << uint(S_IFLNK);
        QTest::newRow("named pipe holding a settings file") << "pipe" << uint(S_IFIFO);
        QTest::newRow("socket") << "socket" << uint(S_IFSOCK);
        QTest::newRow("folder") << "folder" << uint(S_IFDIR);
        QTest::newRow("device") << "device" << uint(S_IFCHR);
    }
    // Whatever the name holds, the load reports an unparsed file and the save gives up as
    // unreadable. The name keeps its kind, the link targets keep their bytes, and the pipe gives
    // up none of its content. The folder holds nothing new: only the name, plus other.xml in the
    // row that links beside.
    void onlyARegularFileIsReadOrWritten()
    {
        QFETCH(QString, kind);
        QFETCH(uint, type);
        Folder folder;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(tuioSettingsFileName);
        QVERIFY(writeAll(target, exampleFile()));
        const QString beside = QDir(folder.path()).filePath(QStringLiteral("other.xml"));
        std::unique_ptr<HeldPipe> pipe;
        std::unique_ptr<BoundSocket> socket;
        if (kind == "link elsewhere") {
            QVERIFY(QFile::link(target, folder.file()));
        } else if (kind == "link beside") {
            QVERIFY(writeAll(beside, exampleFile()));
            QVERIFY(::symlink("other.xml", QFile::encodeName(folder.file()).constData()) == 0);
        } else if (kind == "pipe") {
            // A pipe at the name whose content is available to a reader; unread afterwards shows
            // whether any of it was taken.
            pipe = std::make_unique<HeldPipe>(folder.file(), exampleFile());
            QVERIFY(pipe->isOpen());
        } else if (kind == "socket") {
            socket = std::make_unique<BoundSocket>(folder.file());
            QVERIFY(socket->isBound());
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(folder.file()));
        } else {
            // One that reads without end, as /dev/zero. Root in a container may lack the right.
            if (::mknod(QFile::encodeName(folder.file()).constData(), S_IFCHR | 0666,
                        makedev(1, 5)) != 0)
                QSKIP("making a device needs root's right to make one");
        }
        bool parsed = true;
        QVERIFY(!loadTuioSettings(folder.file(), &parsed));
        QVERIFY(!parsed);
        const TuioSaveResult result = saveTuioSettings(folder.path(), edits());
        QCOMPARE(int(result), int(TuioSaveResult::Unreadable));
        QCOMPARE(tuioSaveMessage(result), QStringLiteral("Save VantropeConfig XML error!"));
        QCOMPARE(uint(kindOf(folder.file())), type);
        QCOMPARE(readAll(target), exampleFile());
        if (pipe)
            QCOMPARE(pipe->unread(), exampleFile()); // not a byte taken
        if (kind == "link beside")
            QCOMPARE(readAll(beside), exampleFile());
        QCOMPARE(entriesOf(folder.path()).size(), kind == "link beside" ? 2 : 1);
    }

    // The saved bytes must equal the golden file exactly, which holds only under the fixed hash
    // seed.
    void saveMatchesTheGoldenFile()
    {
        Folder folder;
        QVERIFY(folder.write(exampleFile()));
        QCOMPARE(saveTuioSettings(folder.path(), edits()), TuioSaveResult::Saved);
        const QByteArray golden = readAll(dataDir + "/VantropeConfig.saved.xml");
        QVERIFY(!golden.isEmpty());
        if (folder.content() != golden) {
            const QList<QByteArray> got = folder.content().split('\n');
            const QList<QByteArray> want = golden.split('\n');
            // Each differing line is reported with a number counted from 1; value(i) gives an
            // empty array past the end of the shorter file.
            for (int i = 0; i < qMax(got.size(), want.size()); ++i)
                if (got.value(i) != want.value(i))
                    qWarning("line %d:\n  got:  %s\n  want: %s", i + 1, got.value(i).constData(),
                             want.value(i).constData());
            QFAIL("the saved file differs from tests/data/tuio/VantropeConfig.saved.xml");
        }
    }

    void saveChangesOnlyExistingAttributes()
    {
        Folder folder;
        QVERIFY(folder.write(exampleFile()));
        QCOMPARE(saveTuioSettings(folder.path(), edits()), TuioSaveResult::Saved);
        // The example with only the attributes edits changes, replaced as text. sizeInch is not
        // among them, since it is never written, and touchSize matches already.
        QByteArray expected = exampleFile();
        expected.replace("logLevel=\"3\"", "logLevel=\"1\"")
            .replace("<TUIO enabled=\"1\"", "<TUIO enabled=\"0\"")
            .replace("<TUIO5CM enabled=\"1\"", "<TUIO5CM enabled=\"0\"")
            .replace("<WinTouchOff enabled=\"0\"", "<WinTouchOff enabled=\"1\"")
            .replace("<UDP enabled=\"1\" host=\"127.0.0.1\" port=\"3333\"",
                     "<UDP enabled=\"0\" host=\"10.0.0.7\" port=\"4444\"")
            .replace("<TCP enabled=\"0\" host=\"127.0.0.1\" port=\"3333\"",
                     "<TCP enabled=\"1\" host=\"192.168.1.20\" port=\"3000\"");
        QCOMPARE(outline(folder.content()), outline(expected));
        // Indented by 8 blanks per level.
        QVERIFY(folder.content().contains("\n        <TUIO "));
        QVERIFY(folder.content().contains("\n                <Gesture "));

        // Missing attributes and elements stay missing.
        const QByteArray sparse("<?xml version=\"1.0\"?><VantropeConfig sizeInch=\"20\">"
                                "<TUIO/><UDP host=\"1.1.1.1\"/><!-- keep --></VantropeConfig>");
        // A sparse file: the bare TUIO stays bare, UDP gets only its host changed, sizeInch keeps
        // 20 and the comment stays. No element or attribute is added.
        QVERIFY(folder.write(sparse));
        QCOMPARE(saveTuioSettings(folder.path(), edits()), TuioSaveResult::Saved);
        QCOMPARE(outline(folder.content()),
                 outline(QByteArray(
                     "<VantropeConfig sizeInch=\"20\"><TUIO/><UDP host=\"10.0.0.7\"/><!-- keep -->"
                     "</VantropeConfig>")));
    }

    void saveWritesTheDeclaredEncoding()
    {
        QTextCodec *gb2312 = QTextCodec::codecForName("GB2312");
        QVERIFY(gb2312);
        const QString text = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<VantropeConfig logLevel=\"3\" "
            "sizeInch=\"65\"><ActionMap name=\"默认手势\" enabled=\"1\"/></VantropeConfig>\n");
        Folder folder;
        // The example saved with the same encoding: its name must come back in GB2312 bytes and
        // not in UTF-8. The declaration must name GB2312 in single quotes, and the new log level
        // must read back.
        QVERIFY(folder.write(gb2312->fromUnicode(text)));
        QCOMPARE(saveTuioSettings(folder.path(), edits()), TuioSaveResult::Saved);
        const QByteArray saved = folder.content();
        QVERIFY(saved.contains(gb2312->fromUnicode(QStringLiteral("默认手势"))));
        QVERIFY(!saved.contains(QStringLiteral("默认手势").toUtf8()));
        QVERIFY(saved.contains("encoding='GB2312'"));
        QCOMPARE(loadTuioSettings(folder.file())->logLevel, QStringLiteral("1"));

        // No declaration: UTF-8.
        QVERIFY(folder.write(text.mid(text.indexOf('\n') + 1).toUtf8()));
        QCOMPARE(saveTuioSettings(folder.path(), edits()), TuioSaveResult::Saved);
        QVERIFY(folder.content().contains(QStringLiteral("默认手势").toUtf8()));
    }

    void failedSavesKeepTheFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("no root element")
            << QByteArray("<Config><TUIO enabled=\"1\"/></Config>") << true
            << int(TuioSaveResult::NoRoot) << "Write VantropeConfig error!";
        QTest::newRow("not XML") << QByteArray("<VantropeConfig") << true
                                 << int(TuioSaveResult::Unreadable)
                                 << "Save VantropeConfig XML error!";
        QTest::newRow("missing") << QByteArray() << false << int(TuioSaveResult::Unreadable)
                                 << "Save VantropeConfig XML error!";
        // Reads, but the DOM would write its declaration back as encoding=''UTF-8'.
        QTest::newRow("declaration that would not read back")
            << QByteArray("<?xml version=\"1.0\" encoding=\"'UTF-8\"?>\n"
                          "<VantropeConfig logLevel=\"3\"><UDP enabled=\"1\"/></VantropeConfig>\n")
            << true << int(TuioSaveResult::Unreadable) << "Save VantropeConfig XML error!";
        // Read as GB2312 for its look of a declaration, it would be written in UTF-8.
        QTest::newRow("instruction that reads as a declaration")
            << QTextCodec::codecForName("GB2312")->fromUnicode(QStringLiteral(
                   "<?xmlA version=\"1.0\" encoding=\"GB2312\"?>\n<VantropeConfig logLevel=\"3\" "
                   "sizeInch=\"65\"><ActionMap name=\"默认\"/><UDP "
                   "enabled=\"1\"/></VantropeConfig>\n"))
            << true << int(TuioSaveResult::Unreadable) << "Save VantropeConfig XML error!";
    }
    // Each failed save returns its result and message. The file exists afterwards only if it
    // existed before, and then it keeps every byte.
    void failedSavesKeepTheFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        QFETCH(int, result);
        QFETCH(QString, message);
        Folder folder;
        if (present)
            QVERIFY(folder.write(content));
        QCOMPARE(int(saveTuioSettings(folder.path(), edits())), result);
        QCOMPARE(tuioSaveMessage(TuioSaveResult(result)), message);
        QCOMPARE(QFileInfo::exists(folder.file()), present);
        if (present)
            QCOMPARE(folder.content(), content);
    }

    void noFolderWritesNothing()
    {
        QTemporaryDir work;
        const QString saved = QDir::currentPath();
        // The working directory holds a settings file, so a save that fell back to it would change
        // its bytes.
        QVERIFY(QDir::setCurrent(work.path()));
        QVERIFY(writeAll(tuioSettingsFileName, exampleFile()));
        const TuioSaveResult result = saveTuioSettings(QString(), edits());
        const QByteArray after = readAll(tuioSettingsFileName);
        // Restored before the comparisons, since a failing QCOMPARE returns at once and would
        // leave the working directory changed.
        QDir::setCurrent(saved);
        QCOMPARE(result, TuioSaveResult::NoFolder);
        QCOMPARE(tuioSaveMessage(result), QStringLiteral("VantropeConfig Path error!"));
        QCOMPARE(after, exampleFile()); // never the working directory's file
    }

    void aWriteThatFailsKeepsTheOldFile()
    {
        Folder folder;
        QVERIFY(folder.write(exampleFile()));
        TuioSaveResult result;
        {
            // 64 bytes is less than the example's edited output, so the save's write fails; the
            // limit is lifted at the end of the block, before the comparisons write anything.
            FileSizeLimit limit(64);
            result = saveTuioSettings(folder.path(), edits());
        }
        QCOMPARE(int(result), int(TuioSaveResult::WriteFailed));
        QCOMPARE(tuioSaveMessage(result), QStringLiteral("Save VantropeConfig XML error!"));
        QCOMPARE(folder.content(), exampleFile());
        // No file other than the settings file is left in the folder after the failed write.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{tuioSettingsFileName});
    }

    void saveKeepsOwnerAndMode_data()
    {
        QTest::addColumn<uint>("owner");
        QTest::addColumn<uint>("group");
        QTest::addColumn<uint>("mode");
        QTest::newRow("the service user's own file")
            << uint(serviceUser) << uint(serviceGroup) << 0600u;
        QTest::newRow("root's, readable by the service group") << 0u << uint(serviceGroup) << 0640u;
        QTest::newRow("set-group-id") << uint(serviceUser) << uint(serviceGroup) << 02660u;
    }
    // A save that replaces the file gives the new file the old owner, group and mode, set-group-id
    // included. The inode changes, and the new log level reads back.
    void saveKeepsOwnerAndMode()
    {
        if (::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        QFETCH(uint, owner);
        QFETCH(uint, group);
        QFETCH(uint, mode);
        Folder folder;
        QVERIFY(folder.write(exampleFile()));
        QVERIFY(setOwnerAndMode(folder.file(), owner, group, mode));
        const ino_t before = statusOf(folder.file()).st_ino;
        QCOMPARE(saveTuioSettings(folder.path(), edits()), TuioSaveResult::Saved);
        const struct stat after = statusOf(folder.file());
        QVERIFY(after.st_ino != before); // replaced, not written over
        QCOMPARE(uint(after.st_uid), owner);
        QCOMPARE(uint(after.st_gid), group);
        QCOMPARE(uint(after.st_mode & 07777), mode);
        QCOMPARE(loadTuioSettings(folder.file())->logLevel, QStringLiteral("1"));
    }

    // The folder refuses a new file to the user, or the new file could not get the old one's
    // owner, and the file itself may be written: written in place, keeping its owner. Root passes
    // every permission check, so the save runs with the service user's file access.
    void saveWritesInPlaceWhenItCannotReplace_data()
    {
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<uint>("fileOwner");
        QTest::addColumn<uint>("mode");
        QTest::addColumn<int>("result");
        QTest::newRow("folder refusing, a file the user may write")
            << false << uint(serviceUser) << 0600u << int(TuioSaveResult::Saved);
        QTest::newRow("folder refusing, a file the user may only read")
            << false << 0u << 0644u << int(TuioSaveResult::WriteFailed);
        QTest::newRow("root's file the user's group may write")
            << true << 0u << 0664u << int(TuioSaveResult::Saved);
        QTest::newRow("root's file the user may only read")
            << true << 0u << 0644u << int(TuioSaveResult::WriteFailed);
    }
    // The probe proves that the folder's write right, as seen by the service user, matches the
    // row. The file keeps its inode, owner, group and mode in every row, and nothing else is left
    // in the folder. A file the user may write is saved in place; one the user may only read keeps
    // its bytes and gives WriteFailed.
    void saveWritesInPlaceWhenItCannotReplace()
    {
        if (::geteuid() != 0)
            QSKIP("checking access as another user needs root");
        QFETCH(bool, folderWritable);
        QFETCH(uint, fileOwner);
        QFETCH(uint, mode);
        QFETCH(int, result);
        OwnedFolder owned;
        QVERIFY(owned.make(folderWritable ? serviceUser : 0, fileOwner, mode));
        const QString &folder = owned.folder;
        const QString &file = owned.file;
        const ino_t before = statusOf(file).st_ino;
        TuioSaveResult saved;
        {
            AsServiceUser user;
            QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
            // The probe is removed at once, so the folder listing checked later holds only the
            // settings file.
            QCOMPARE(probe.open(QIODevice::WriteOnly), folderWritable);
            probe.remove();
            saved = saveTuioSettings(folder, edits());
        }
        QCOMPARE(int(saved), result);
        const struct stat after = statusOf(file);
        QCOMPARE(after.st_ino, before);
        QCOMPARE(uint(after.st_uid), fileOwner);
        QCOMPARE(uint(after.st_gid), uint(serviceGroup));
        QCOMPARE(uint(after.st_mode & 07777), mode);
        QCOMPARE(entriesOf(folder), QStringList{tuioSettingsFileName});
        if (saved == TuioSaveResult::Saved)
            QCOMPARE(loadTuioSettings(file)->logLevel, QStringLiteral("1"));
        else
            QCOMPARE(readAll(file), exampleFile());
    }

    // The file carries an attribute the saving user may not give a new file (a security label
    // only an administrator sets): the save writes in place, which keeps it, instead of
    // replacing the file without it. The user is really the service's, in a child process: root
    // with another file access may still set the label.
    void aSaveKeepsAnAttributeItCannotCopy()
    {
        if (::geteuid() != 0)
            QSKIP("setting a security attribute and saving as another user need root");
        OwnedFolder owned;
        QVERIFY(owned.make(serviceUser, serviceUser, 0644));
        const QByteArray name = QFile::encodeName(owned.file);
        // The file system or its security module may refuse the attribute, and then the test is
        // skipped.
        if (::setxattr(name.constData(), "security.keep", "1", 1, 0) != 0)
            QSKIP("the file system or its security module takes no such attribute");
        const ino_t before = statusOf(owned.file).st_ino;

        const pid_t child = ::fork();
        if (child == 0) {
            // The group is set before the user, because setgid is no longer allowed once the user
            // is not root. A failed drop exits with 100, which the parent's comparison with Saved
            // catches.
            if (::setgid(serviceGroup) != 0 || ::setuid(serviceUser) != 0)
                ::_exit(100);
            ::_exit(int(saveTuioSettings(owned.folder, edits())));
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // The child must have exited normally with Saved. The file keeps its inode and its
        // attribute, with value "1", and the new log level reads back.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), int(TuioSaveResult::Saved));
        QCOMPARE(statusOf(owned.file).st_ino, before);
        char value[8] = {};
        QCOMPARE(::getxattr(name.constData(), "security.keep", value, sizeof value), ssize_t(1));
        QCOMPARE(value[0], '1');
        QCOMPARE(entriesOf(owned.folder), QStringList{tuioSettingsFileName});
        QCOMPARE(loadTuioSettings(owned.file)->logLevel, QStringLiteral("1"));
    }

    // An append-only folder takes a new file but lets it neither be renamed over the name nor be
    // removed again: the save writes in place, once and again, and leaves nothing behind.
    void saveIntoAnAppendOnlyFolderWritesInPlace()
    {
        if (::geteuid() != 0)
            QSKIP("flagging a folder append-only needs root");
        Folder folder;
        QVERIFY(folder.write(exampleFile()));
        const ino_t before = statusOf(folder.file()).st_ino;
        // The folder takes a new file but lets it be neither renamed over the name nor removed.
        // Both saves in a row must succeed in place, keep the inode and leave no other entry.
        const FolderFlag appendOnly(folder.path(), FS_APPEND_FL);
        if (!appendOnly.isSet())
            QSKIP("the file system takes no append-only flag");
        QCOMPARE(saveTuioSettings(folder.path(), edits()), TuioSaveResult::Saved);
        QCOMPARE(saveTuioSettings(folder.path(), edits()), TuioSaveResult::Saved);
        QCOMPARE(statusOf(folder.file()).st_ino, before);
        QCOMPARE(entriesOf(folder.path()), QStringList{tuioSettingsFileName});
        QCOMPARE(loadTuioSettings(folder.file())->logLevel, QStringLiteral("1"));
    }

    // Whoever may write the folder swaps the name for a link to a file elsewhere between the
    // save's read and its write: the save writes the folder's own file or nothing, and the file
    // elsewhere keeps its content, owner and mode.
    void aNameSwappedDuringTheSaveReachesNothingElsewhere_data()
    {
        QTest::addColumn<bool>("asServiceUser");
        QTest::addColumn<uint>("folderOwner");
        QTest::addColumn<uint>("fileOwner");
        QTest::addColumn<uint>("mode");
        QTest::addColumn<int>("result");
        QTest::newRow("root saving in the service user's folder")
            << false << uint(serviceUser) << uint(serviceUser) << 0644u
            << int(TuioSaveResult::Saved);
        QTest::newRow("in place, the folder refusing the user")
            << true << 0u << uint(serviceUser) << 0600u << int(TuioSaveResult::WriteFailed);
        QTest::newRow("in place, the owner to be kept")
            << true << uint(serviceUser) << 0u << 0664u << int(TuioSaveResult::WriteFailed);
    }
    // The file elsewhere belongs to root with mode 0600 and must keep its bytes, inode, owner,
    // group and mode in every row. A save that still succeeds writes a regular file at the name
    // with the old owner and mode. A save that fails leaves the name as the link.
    void aNameSwappedDuringTheSaveReachesNothingElsewhere()
    {
        if (::geteuid() != 0)
            QSKIP("saving as root, or as another user, needs root");
        QFETCH(bool, asServiceUser);
        QFETCH(uint, folderOwner);
        QFETCH(uint, fileOwner);
        QFETCH(uint, mode);
        QFETCH(int, result);
        OwnedFolder owned;
        QVERIFY(owned.make(folderOwner, fileOwner, mode));
        const QString &folder = owned.folder;
        const QString &file = owned.file;

        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("passwd"));
        const QByteArray secret("root:x:0:0:root:/root:/bin/sh\n");
        QVERIFY(writeAll(target, secret));
        QVERIFY(setOwnerAndMode(target, 0, 0, 0600));
        const struct stat targetBefore = statusOf(target);

        bool swapped = false;
        const SaveSeam seam([&] {
            // With the folder's rights, whoever saves; a new link renamed over the name.
            const int user = ::setfsuid(0);
            const int group = ::setfsgid(0);
            const QString link = QDir(folder).filePath(QStringLiteral(".swap"));
            const QByteArray from = QFile::encodeName(link);
            // The link is made under another name and renamed over the settings file, which
            // replaces the name in one step.
            swapped = QFile::link(target, link) &&
                      ::rename(from.constData(), QFile::encodeName(file).constData()) == 0;
            ::setfsgid(gid_t(group));
            ::setfsuid(uid_t(user));
        });
        TuioSaveResult saved;
        // Only the in-place rows save with the service user's file access; the first row saves as
        // root in a folder the service user owns.
        if (asServiceUser) {
            AsServiceUser user;
            saved = saveTuioSettings(folder, edits());
        } else {
            saved = saveTuioSettings(folder, edits());
        }
        // The seam must really have run and swapped the name, or the row proves nothing.
        QVERIFY(swapped);
        QCOMPARE(int(saved), result);

        QCOMPARE(readAll(target), secret);
        const struct stat targetAfter = statusOf(target);
        QCOMPARE(targetAfter.st_ino, targetBefore.st_ino);
        QCOMPARE(targetAfter.st_uid, targetBefore.st_uid);
        QCOMPARE(targetAfter.st_gid, targetBefore.st_gid);
        QCOMPARE(targetAfter.st_mode, targetBefore.st_mode);
        QCOMPARE(entriesOf(elsewhere.path()), QStringList{QStringLiteral("passwd")});

        QCOMPARE(entriesOf(folder), QStringList{tuioSettingsFileName});
        if (saved == TuioSaveResult::Saved) {
            QCOMPARE(uint(kindOf(file)), uint(S_IFREG));
            const struct stat after = statusOf(file);
            QCOMPARE(uint(after.st_uid), fileOwner);
            QCOMPARE(uint(after.st_mode & 07777), mode);
            QCOMPARE(loadTuioSettings(file)->logLevel, QStringLiteral("1"));
        } else {
            QCOMPARE(uint(kindOf(file)), uint(S_IFLNK));
        }
    }

    // The checks run in this order: size, UDP host, UDP port, TCP host, TCP port, and the first
    // failure gives the only message. Size "", 0, 15.6, -1 and x are refused. A host must be
    // exactly four dotted numbers up to 255, with no blanks or line break. Ports 1024 to 65535
    // pass, while 1023, 65536 and empty fail. An endpoint that is off skips both of its checks.
    void checks_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("udp");
        QTest::addColumn<QString>("udpHost");
        QTest::addColumn<QString>("udpPort");
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<QString>("tcpHost");
        QTest::addColumn<QString>("tcpPort");
        QTest::addColumn<QString>("message");
        const QString ok = QStringLiteral("127.0.0.1");
        const QString size = QStringLiteral("Invalid Device Size");
        const QString udpHost = QStringLiteral("Invalid UDP Host IP Address");
        const QString udpPort = QStringLiteral("UDP Port Number Select: [1024 ~ 65536]");
        const QString tcpHost = QStringLiteral("Invalid TCP Host IP Address");
        const QString tcpPort = QStringLiteral("TCP Port Number Select: [1024 ~ 65536]");
        QTest::newRow("all good") << "65" << true << ok << "3333" << true << ok << "3334"
                                  << "";
        QTest::newRow("size missing") << "" << true << ok << "3333" << false << ""
                                      << "" << size;
        QTest::newRow("size 0") << "0" << true << ok << "3333" << false << ""
                                << "" << size;
        QTest::newRow("size 15.6") << "15.6" << true << ok << "3333" << false << ""
                                   << "" << size;
        QTest::newRow("size -1") << "-1" << true << ok << "3333" << false << ""
                                 << "" << size;
        QTest::newRow("size first, before a bad host") << "x" << true << "999.1.1.1"
                                                       << "1" << true << ""
                                                       << "" << size;
        QTest::newRow("udp host before its port") << "65" << true << "1.2.3"
                                                  << "1" << true << ""
                                                  << "" << udpHost;
        QTest::newRow("udp host with text around") << "65" << true << " 1.2.3.4"
                                                   << "3333" << false << ""
                                                   << "" << udpHost;
        QTest::newRow("udp host with a final line break") << "65" << true << "127.0.0.1\n"
                                                          << "3333" << false << ""
                                                          << "" << udpHost;
        QTest::newRow("udp port 1023") << "65" << true << ok << "1023" << false << ""
                                       << "" << udpPort;
        QTest::newRow("udp port 1024") << "65" << true << ok << "1024" << false << ""
                                       << ""
                                       << "";
        QTest::newRow("udp port 65535") << "65" << true << ok << "65535" << false << ""
                                        << ""
                                        << "";
        QTest::newRow("udp port 65536") << "65" << true << ok << "65536" << false << ""
                                        << "" << udpPort;
        QTest::newRow("udp port empty") << "65" << true << ok << "" << false << ""
                                        << "" << udpPort;
        QTest::newRow("udp before tcp") << "65" << true << ok << "80" << true << "x"
                                        << "80" << udpPort;
        QTest::newRow("udp off skips its checks") << "65" << false << ""
                                                  << "" << true << ok << "3333"
                                                  << "";
        QTest::newRow("tcp host") << "65" << false << ""
                                  << "" << true << "256.0.0.1"
                                  << "3333" << tcpHost;
        QTest::newRow("tcp host with a final line break") << "65" << false << ""
                                                          << "" << true << "10.0.0.1\n"
                                                          << "3333" << tcpHost;
        QTest::newRow("tcp port 1023") << "65" << false << ""
                                       << "" << true << ok << "1023" << tcpPort;
        QTest::newRow("tcp port 1024") << "65" << false << ""
                                       << "" << true << ok << "1024"
                                       << "";
        QTest::newRow("tcp port 65535") << "65" << false << ""
                                        << "" << true << ok << "65535"
                                        << "";
        QTest::newRow("tcp port 65536") << "65" << false << ""
                                        << "" << true << ok << "65536" << tcpPort;
        QTest::newRow("tcp port empty") << "65" << false << ""
                                        << "" << true << ok << "" << tcpPort;
        QTest::newRow("tcp off skips its checks") << "65" << true << ok << "3333" << false << "bad"
                                                  << ""
                                                  << "";
    }
    void checks()
    {
        QFETCH(QString, size);
        QFETCH(bool, udp);
        QFETCH(QString, udpHost);
        QFETCH(QString, udpPort);
        QFETCH(bool, tcp);
        QFETCH(QString, tcpHost);
        QFETCH(QString, tcpPort);
        QFETCH(QString, message);
        // The braced list fills the checked fields in the order of the data columns.
        const char *result =
            validateTuioSettings({size, udp, udpHost, udpPort, tcp, tcpHost, tcpPort});
        // A null pointer and an empty text both give an empty QString, and a null QString equals
        // an empty one, so either passes the rows that expect no message.
        QCOMPARE(QString::fromLatin1(result), message);
    }
};

// Builds only a QCoreApplication: these tests make no widgets.
QTEST_GUILESS_MAIN(tst_tuiosettings)
#include "tst_tuiosettings.moc"
