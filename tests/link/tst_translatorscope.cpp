// A translator for the life of a scope: it translates while the scope lives, a translation file
// replaced while the program runs is read anew by the next scope, and a scope opened before the
// change goes on with what it read.
#include "link/translatorscope.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QString normal()
{
    return QCoreApplication::translate("QThread", "正常");
}

// Copies `from` over `to`, dated a minute after what stood there, so that a change shows even
// where the file system keeps whole seconds.
bool replaceFile(const QString &from, const QString &to)
{
    const QDateTime before = QFileInfo(to).lastModified();
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    QFile copied(to);
    return copied.open(QIODevice::ReadWrite) &&
           copied.setFileTime(before.addSecs(60), QFileDevice::FileModificationTime);
}
} // namespace

class tst_translatorscope : public QObject
{
    Q_OBJECT
private slots:
    void translatesWhileItLives_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("translated");
        QTest::newRow("translation file") << QStringLiteral(DEVICE_TEXTS_EN_QM) << true
                                          << QStringLiteral("Normal");
        QString bare = QStringLiteral(DEVICE_TEXTS_EN_QM);
        bare.chop(3);
        QTest::newRow("name without .qm") << bare << true << QStringLiteral("Normal");
        QTest::newRow("missing file") << QStringLiteral("/nonexistent/en.qm") << false
                                      << QStringLiteral("正常");
        QTest::newRow("no file") << QString() << false << QStringLiteral("正常");
    }
    void translatesWhileItLives()
    {
        QFETCH(QString, file);
        QFETCH(bool, loads);
        QFETCH(QString, translated);
        {
            const TranslatorScope scope(file);
            QCOMPARE(scope.loaded(), loads);
            QCOMPARE(normal(), translated);
        }
        QCOMPARE(normal(), QStringLiteral("正常"));
    }

    void aChangedFileIsReadAnew()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("en.qm"));
        QVERIFY(QFile::copy(QStringLiteral(DEVICE_TEXTS_EN_QM), file));
        {
            const TranslatorScope outer(file);
            QCOMPARE(normal(), QStringLiteral("Normal"));
            QVERIFY(replaceFile(QStringLiteral(DEVICE_TEXTS_CHANGED_QM), file));
            {
                const TranslatorScope inner(file);
                QCOMPARE(normal(), QStringLiteral("Fine"));
            }
            // What the outer scope read stays readable under it.
            QCOMPARE(normal(), QStringLiteral("Normal"));
        }
        const TranslatorScope later(file);
        QCOMPARE(normal(), QStringLiteral("Fine"));
    }
};

QTEST_MAIN(tst_translatorscope)
#include "tst_translatorscope.moc"
