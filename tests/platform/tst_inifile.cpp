/*
 * Checks that IniValues reads INI bytes the way QSettings does, with QSettings as the reference.
 * readsAsQSettings writes each row's bytes to a file of its own and compares the QSettings status,
 * every key QSettings lists and each key that must be missing against an IniValues built from the
 * same bytes and codec. readsWhatQSettingsWrote goes the other way: QSettings writes a text under
 * a grouped key and a top-level key, and IniValues::fromFile must give back exactly that text.
 * fileReadsAsItIsNow checks that fromFile reads the disk again after the file is rewritten. All
 * value comparisons go through shown(), so a failure prints the type and content of both sides.
 */
#include "platform/inifile.h"
#include "support/filebytes.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Registers the enum with the meta-type system so that it can be a QTest data column read back
// with QFETCH.
Q_DECLARE_METATYPE(IniValues::Codec)

namespace {
// A value as a readable text, so that a failure shows both sides.
QString shown(const QVariant &value)
{
    // An invalid QVariant, which QSettings::value gives for a key it does not have, shows as
    // <absent>, so a missing key and an empty text never compare equal.
    if (!value.isValid())
        return QStringLiteral("<absent>");
    // Lists are joined on '|', so a comparison catches a difference in where elements split as
    // well as in their texts.
    if (value.type() == QVariant::StringList)
        return "list [" + value.toStringList().join(QLatin1Char('|')) + "]";
    if (value.type() == QVariant::String)
        return "text [" + value.toString() + "]";
    // Any other type shows only its type name: two values of different non-text types still
    // differ, but their contents are not compared.
    return QStringLiteral("<type %1>").arg(value.typeName());
}

} // namespace

// The reader must read every file as QSettings does: QSettings is the reference here, each case
// in a file of its own, so that Qt's cache of parsed files cannot answer for it.
class tst_inifile : public QObject
{
    Q_OBJECT
private:
    // One folder for the whole test object; each case writes its own file inside it, and the files
    // go when the folder is removed.
    QTemporaryDir m_folder;

    QString caseFile() const
    {
        // The name joins the test function and the data tag, e.g. "readsAsQSettings-empty.ini";
        // slashes in a tag become underscores so that a tag cannot point into a subfolder.
        return m_folder.filePath(QString::fromLatin1(QTest::currentTestFunction()) + '-' +
                                 QString::fromLatin1(QTest::currentDataTag()).replace('/', '_') +
                                 ".ini");
    }

private slots:
    // Each row gives raw bytes, the codec IniValues reads them with, and keys that must be missing
    // on both sides; the keys that must be present are taken from QSettings::allKeys() at run
    // time.
    void readsAsQSettings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<IniValues::Codec>("codec");
        QTest::addColumn<QStringList>("absentKeys"); // besides every key QSettings finds
        const auto latin1 = IniValues::Codec::Latin1;
        const auto utf8 = IniValues::Codec::Utf8;
        // A key in a group that is never declared, a key that exists only inside [Layout], and the
        // bare group name are all expected to be missing.
        QTest::newRow("groups") << QByteArray(
                                       "[Layout]\nareas=3\ntouchx=9200.0\n[Area1]\nframex0=1\n")
                                << latin1 << QStringList{"Area2/framex0", "areas", "Layout"};
        // Unquoted commas, quoted commas, a quote followed by more text, and values that are only
        // a comma or end in one; whether each becomes a list or a text is whatever QSettings
        // reports.
        QTest::newRow("commas") << QByteArray(
                                       "[a]\nk=1, 2 ,3\nq=\"x, y\"\nm=\"a\" , b\ne=,\nf=x,\n")
                                << latin1 << QStringList();
        // Named escapes, hexadecimal escapes of one, two and three digits plus one with no digit,
        // octal escapes with a digit 9 and with a fourth digit, a code above Latin-1, \0, and a
        // backslash as the last byte of the file.
        QTest::newRow("escapes")
            << QByteArray("[a]\nt=tab\\there\nn=\\n\nq=\\\"\\?\\'\\\\\nx=\\x41\\x4a0 \\xg\n"
                          "o=\\101\\9\\1017\nu=\\x263a\nz=\\0\nend=abc\\")
            << latin1 << QStringList();
        // The file ends straight after \x, with no digits and no line break.
        QTest::newRow("escape at the very end")
            << QByteArray("[a]\nk=ab \\x") << latin1 << QStringList();
        QTest::newRow("hexadecimal escape at the end")
            << QByteArray("[a]\nk=a\\x41") << latin1 << QStringList();
        // Blanks around the group name, the key, the equals sign and the value; the key with its
        // trailing blanks kept must exist on neither side.
        QTest::newRow("spaces")
            << QByteArray("[ a ]\n  k  =  v  \nq=\"  v  \"  \nr= a\\t \ns=\\  x\\ \n\tt\t=\tw\t\n")
            << latin1 << QStringList{"a/k  "};
        // Whole-line comments, indented ones, one after a value, and a semicolon inside quotes; x
        // and y appear only on comment lines and must not become keys.
        QTest::newRow("comments") << QByteArray(
                                         "; top\n[a]\nk=v ; tail\nq=\"v;w\"\n;x=1\n  ; y=2\nz=3;\n")
                                  << latin1 << QStringList{"a/x", "a/y"};
        // A quoted value that runs over a line break, and a quote left open until the end of the
        // file.
        QTest::newRow("quoted line ends")
            << QByteArray("[a]\nk=\"one\ntwo\"\nnext=1\nl=\"open\n") << latin1 << QStringList();
        // Backslash continuations before \n and before \r\n, and lines ended by \r\n, by a lone \r
        // and by \n\r.
        QTest::newRow("line continuations")
            << QByteArray("[a]\nk=one\\\ntwo\nn=1\r\nm=2\r\np=3\\\r\n4\rq=5\n\r") << latin1
            << QStringList();
        // QSettings files the keys of [General] at the top level, so General/g must not exist;
        // [%General] and [general] are different names.
        QTest::newRow("general groups")
            << QByteArray("top=1\n[General]\ng=2\n[%General]\nh=3\n[general]\ni=4\n") << latin1
            << QStringList{"General/g"};
        QTest::newRow("group named twice")
            << QByteArray("[a]\nk=1\n[b]\nk=2\n[a]\nk=3\nl=4\n") << latin1 << QStringList();
        // The open quote may swallow the following headers, so which groups exist at all comes
        // from QSettings.
        QTest::newRow("group named twice, quote left open")
            << QByteArray("[a]\nk=\"1\n[b]\nk=2\n[a]\nl=4\"\n") << latin1 << QStringList();
        QTest::newRow("escaped names")
            << QByteArray("[a%20b]\nc%2Fd=1\ne\\f=2\n%U0041=3\n%zz=4\n%=5\n%4=6\n[x\\y]\nz=7\n")
            << latin1 << QStringList();
        QTest::newRow("header without bracket")
            << QByteArray("[a\nk=1\n[b] tail\nl=2\n") << latin1 << QStringList();
        QTest::newRow("header bracket on a later line")
            << QByteArray("[a\nk=1]\n[b]\nl=2\n") << latin1 << QStringList();
        QTest::newRow("lines without equals")
            << QByteArray("[a]\njunk\nk=1\n") << latin1 << QStringList();
        // The key right after the byte order mark must not be found as plain "k"; the é is read as
        // two Latin-1 characters.
        QTest::newRow("byte order mark, key first")
            << QByteArray("\xEF\xBB\xBFk=1\n[a]\nl=\xC3\xA9\n") << latin1 << QStringList{"k"};
        QTest::newRow("byte order mark, group first")
            << QByteArray("\xEF\xBB\xBF[Default]\nLanguage=2\n") << latin1 << QStringList();
        // Read as UTF-8, including a key that is a CJK character and a value whose bytes are not
        // valid UTF-8.
        QTest::newRow("UTF-8 values")
            << QByteArray("[1]\nLabel16=深圳 公司\nq=\"網, 址\"\n\xE6\xB7\xB1=1\nbad=\xFF\xC3\n")
            << utf8 << QStringList();
        // The same multi-byte text as in the UTF-8 row, here read byte by byte as Latin-1.
        QTest::newRow("Latin-1 values")
            << QByteArray("[1]\nLabel16=深圳 公司\nq=\"網, 址\"\n") << latin1 << QStringList();
        QTest::newRow("byte order mark inside a value") << QByteArray("[1]\nk=a\\t\xEF\xBB\xBF"
                                                                      "b\n")
                                                        << utf8 << QStringList();
        // A leading @ is special to QSettings' encoding of typed values, so doubled and single @
        // signs in plain and quoted values are compared.
        QTest::newRow("values starting with @@")
            << QByteArray("[a]\nk=@@x\nl=@@a, b, @@@c\nm=@\nn=\"@@q\"\n") << latin1
            << QStringList();
        // The explicit length keeps the NUL bytes; without it the array would stop at the first
        // byte.
        QTest::newRow("binary junk")
            << QByteArray("\x00\xff\x13[\x80\x01=\n\x00\x00", 10) << latin1 << QStringList();
        // No bytes at all: no keys, and any key asked for is missing.
        QTest::newRow("empty") << QByteArray() << latin1 << QStringList{"k"};
    }

    void readsAsQSettings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(IniValues::Codec, codec);
        QFETCH(QStringList, absentKeys);
        const QString name = caseFile();
        // writeBytes stores the row's bytes unchanged, so QSettings parses exactly what IniValues
        // gets.
        QVERIFY(writeBytes(name, bytes));
        QSettings settings(name, QSettings::IniFormat);
        // Taken before any key is read; values.wellFormed() must agree with it.
        const bool wellFormed = settings.status() == QSettings::NoError;
        // Only UTF-8 rows set a codec; Latin-1 rows leave QSettings at its default.
        if (codec == IniValues::Codec::Utf8)
            settings.setIniCodec("UTF-8");
        // Every group read first: QSettings looks a key up only in the group its name points to.
        const QStringList keys = settings.allKeys();

        // Built from the bytes in memory, not from the file QSettings read.
        const IniValues values(bytes, codec);
        QCOMPARE(values.wellFormed(), wellFormed);
        for (const QString &key : keys) {
            // A key QSettings lists but IniValues lacks fails here with the key's name, before
            // values are compared.
            QVERIFY2(values.contains(key), qPrintable(key));
            QCOMPARE(shown(values.value(key)), shown(settings.value(key)));
        }
        for (const QString &key : absentKeys) {
            // The row's own list of missing keys is checked against QSettings too, so a wrong row
            // fails instead of passing silently.
            QVERIFY2(!settings.contains(key), qPrintable(key));
            QVERIFY2(!values.contains(key), qPrintable(key));
            QCOMPARE(shown(values.value(key)), shown(QVariant()));
        }
    }

    // Texts QSettings wrote, with and without an INI codec, read back as they were.
    void readsWhatQSettingsWrote_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<IniValues::Codec>("codec");
        // "\x01\x1f" and "0f" are separate literals because a hexadecimal escape takes every
        // hexadecimal digit that follows, so "\x1f0f" would be one escape.
        const QStringList texts{
            "9200.0",
            "",
            "  both ends  ",
            "a,b",
            "x;y=z",
            "quote \" and \\ backslash",
            "tab\tline\nend",
            "\x01\x1f"
            "0f",
            "深圳市某某科技有限公司",
            "café",
            "@at start",
            "@@two",
            "trailing ",
            "\"quoted\"",
        };
        for (const QString &text : texts) {
            // Control characters in a text become '?' so the row name prints on one line; each
            // text gives two rows, one for each codec.
            const QString tag = QString(text).replace(QRegularExpression("[\\x00-\\x1f]"), "?");
            QTest::addRow("Latin-1: %s", qPrintable(tag)) << text << IniValues::Codec::Latin1;
            QTest::addRow("UTF-8: %s", qPrintable(tag)) << text << IniValues::Codec::Utf8;
        }
    }

    void readsWhatQSettingsWrote()
    {
        QFETCH(QString, text);
        QFETCH(IniValues::Codec, codec);
        const QString name = caseFile();
        {
            // The inner block ends the QSettings object, so the file is written and closed before
            // IniValues reads it.
            QSettings settings(name, QSettings::IniFormat);
            if (codec == IniValues::Codec::Utf8)
                settings.setIniCodec("UTF-8");
            // One key inside a group and one at the top level, which QSettings writes under
            // [General]; both must read back unchanged.
            settings.setValue("Group/key", text);
            settings.setValue("top", text);
            // sync() writes the file now and sets status(), so a write error fails here instead of
            // showing up as a wrong value later.
            settings.sync();
            QCOMPARE(settings.status(), QSettings::NoError);
        }
        // Reads the file from disk with the same codec QSettings wrote with.
        const IniValues values = IniValues::fromFile(name, codec);
        QVERIFY(values.wellFormed());
        QCOMPARE(shown(values.value("Group/key")), shown(text));
        QCOMPARE(shown(values.value("top")), shown(text));
    }

    // Read from the disk every time: a file changed at the same size and time stamp reads new.
    void fileReadsAsItIsNow()
    {
        const QString name = caseFile();
        QVERIFY(writeBytes(name, "[a]\nk=one\n"));
        // The first read sees "one".
        QCOMPARE(shown(IniValues::fromFile(name).value("a/k")), shown(QString("one")));
        QVERIFY(rewriteWithinOneTick(name, "[a]\nk=two\n"));
        // Reading "two" here means fromFile does not answer from an earlier read of the same path.
        QCOMPARE(shown(IniValues::fromFile(name).value("a/k")), shown(QString("two")));
        // A missing file gives values without the key rather than stopping the test.
        QVERIFY(!IniValues::fromFile(m_folder.filePath("missing.ini")).contains("a/k"));
    }
};

// Runs the tests with a QCoreApplication, without a GUI; the .moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(tst_inifile)
#include "tst_inifile.moc"
