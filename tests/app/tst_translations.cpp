/*
 * Checks the translation files two ways. First, each built .qm file is loaded and a chosen context
 * and source text must come back as the expected translation. Then lupdate is run over the sources
 * into temporary copies of the three .ts files, and the updated copies are read. Every translation
 * that is marked unfinished or is empty is collected, and the test fails listing each one as
 * "file: context \"source\"".
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

// Paths come from the build: BUILT_LAN_DIR, SOURCE_DIR, LUPDATE_EXECUTABLE, TRANSLATED_FOLDERS.

class tst_translations : public QObject
{
    Q_OBJECT
private slots:
    // Each row names a .qm file, the context of the text, the source text, and the text the file
    // must return for it.
    void builtFilesTranslate_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        const struct
        {
            const char *file, *context, *source, *expected;
        } rows[] = {
            {"cns.qm", "MainWindow", "Diagnostic tool", "诊断工具"},
            {"cns.qm", "MainWindow", "Disconnected!", "未连接!"},
            {"cns.qm", "MainWindow", "繁体中文", "繁體中文"},
            {"cns.qm", "QDialogButtonBox", "OK", "确定"},
            {"cns.qm", "QThread", "PanelConnect", "面板已连接"},
            {"cns.qm", "subw_about", "返回", "返回"},
            {"en.qm", "MainWindow", "Diagnostic tool", "Diagnostic tool"},
            {"en.qm", "MainWindow", "   诊 断  ", "   Diagnostics"},
            {"en.qm", "MainWindow", "简体中文", "简体中文"},
            {"en.qm", "QDialogButtonBox", "OK", "OK"},
            {"en.qm", "QThread", "错误", "Error"},
            {"en.qm", "subw_about", "用 户 手 册", "User Manual"},
            {"cnt.qm", "MainWindow", "Diagnostic tool", "診斷工具"},
            {"cnt.qm", "MainWindow", "  画点测试", "  畫點測試"},
            {"cnt.qm", "MainWindow", "Connected!", "已連接!"},
            {"cnt.qm", "QDialogButtonBox", "OK", "確定"},
            {"cnt.qm", "QThread", "损坏", "損壞"},
            {"cnt.qm", "subw_about", "公司名称", "公司名稱"},
        };
        // The row name joins file, context and source, so a failing row shows which text it
        // checked.
        for (const auto &row : rows)
            QTest::addRow("%s %s %s", row.file, row.context, row.source)
                << QString::fromLatin1(row.file) << QByteArray(row.context)
                << QString::fromUtf8(row.source) << QString::fromUtf8(row.expected);
    }
    void builtFilesTranslate()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, context);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QTranslator translator;
        QVERIFY2(translator.load(QStringLiteral(BUILT_LAN_DIR "/") + file), qPrintable(file));
        // QTranslator returns an empty string for a text it lacks, so a row whose expected text
        // equals its source still proves the file holds that entry.
        QCOMPARE(translator.translate(context.constData(), source.toUtf8().constData()), expected);
    }

    // Runs lupdate over the sources into copies of the .ts files and lists every source text
    // that one of them does not translate yet.
    void everySourceTextIsTranslated()
    {
        QTemporaryDir copies;
        QVERIFY(copies.isValid());
        // "-locations none" keeps lupdate from writing source locations into the copies.
        QStringList arguments{"-locations", "none", "-I", SOURCE_DIR};
        // The build gives the folders as one ';'-separated string, and empty pieces are dropped:
        // "app;views;" gives two folders.
        arguments += QStringLiteral(TRANSLATED_FOLDERS).split(';', Qt::SkipEmptyParts);
        arguments << "-ts";
        const QStringList names{"cns.ts", "en.ts", "cnt.ts"};
        for (const QString &name : names) {
            // Working on copies means lupdate rewrites only the temporary files, never the .ts
            // files under lan/.
            QVERIFY(QFile::copy(QStringLiteral(SOURCE_DIR "/lan/") + name, copies.filePath(name)));
            // A copy keeps the permissions of its original, which may be read-only, and lupdate
            // must be able to write it.
            QFile::setPermissions(copies.filePath(name),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            arguments << copies.filePath(name);
        }
        QProcess lupdate;
        lupdate.setWorkingDirectory(QStringLiteral(SOURCE_DIR));
        lupdate.start(QStringLiteral(LUPDATE_EXECUTABLE), arguments);
        // The wait is two minutes; if lupdate is still running then, the test fails.
        QVERIFY(lupdate.waitForFinished(120000));
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());

        QStringList missing;
        for (const QString &name : names) {
            QFile file(copies.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QXmlStreamReader xml(&file);
            // These hold the last context name and source text read, so each translation is
            // reported under the ones that came before it.
            QString context, source;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == QLatin1String("name")) {
                    context = xml.readElementText();
                } else if (xml.name() == QLatin1String("source")) {
                    source = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    // The attribute is read first because readElementText moves the reader past
                    // the element.
                    const bool unfinished =
                        xml.attributes().value("type") == QLatin1String("unfinished");
                    if (unfinished || xml.readElementText().isEmpty())
                        missing << QStringLiteral("%1: %2 \"%3\"").arg(name, context, source);
                }
            }
            // A parse error also ends the loop through atEnd(), so it is checked for each file.
            QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        }
        // All missing texts are reported together, one per line.
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    }
};

// The tests create no widgets, so they run without a GUI application.
QTEST_GUILESS_MAIN(tst_translations)
#include "tst_translations.moc"
