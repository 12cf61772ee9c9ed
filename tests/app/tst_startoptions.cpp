/*
 * parseStartOptions looks only at the first word after the program name: an exact, case-sensitive
 * "-tuio" sets showTuio and "-oldAD" sets oldAdMode. A later word, other casing, a prefix, a
 * trailing blank or an empty word sets neither. The test builds a null-terminated argv of UTF-8
 * bytes behind a fixed program name.
 */
#include "app/startoptions.h"

#include <QtTest>

#include <vector>

class tst_startoptions : public QObject
{
    Q_OBJECT
private slots:
    void firstWordOnly_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("showTuio");
        QTest::addColumn<bool>("oldAdMode");
        QTest::newRow("none") << QStringList{} << false << false;
        QTest::newRow("tuio") << QStringList{"-tuio"} << true << false;
        QTest::newRow("oldAD") << QStringList{"-oldAD"} << false << true;
        QTest::newRow("oldAD then tuio") << QStringList{"-oldAD", "-tuio"} << false << true;
        QTest::newRow("tuio then oldAD") << QStringList{"-tuio", "-oldAD"} << true << false;
        QTest::newRow("capitals") << QStringList{"-TUIO"} << false << false;
        QTest::newRow("old ad lower case") << QStringList{"-oldad"} << false << false;
        QTest::newRow("prefix only") << QStringList{"-tui"} << false << false;
        QTest::newRow("trailing blank") << QStringList{"-tuio "} << false << false;
        QTest::newRow("later word ignored") << QStringList{"x", "-tuio"} << false << false;
        QTest::newRow("empty word") << QStringList{""} << false << false;
    }
    void firstWordOnly()
    {
        QFETCH(QStringList, words);
        QFETCH(bool, showTuio);
        QFETCH(bool, oldAdMode);
        // bytes owns the words; argv only points into it, so bytes must outlive the call.
        std::vector<QByteArray> bytes{QByteArray("touchframetool")};
        for (const QString &word : words)
            bytes.push_back(word.toUtf8());
        std::vector<const char *> argv;
        for (const QByteArray &word : bytes)
            argv.push_back(word.constData());
        argv.push_back(nullptr);
        // argc counts the program name: {"-tuio"} gives 2.
        const StartOptions options = parseStartOptions(int(bytes.size()), argv.data());
        QCOMPARE(options.showTuio, showTuio);
        QCOMPARE(options.oldAdMode, oldAdMode);
    }
};

QTEST_GUILESS_MAIN(tst_startoptions)
#include "tst_startoptions.moc"
