/*
 * Opens each listed picture from the compiled-in resources through QImageReader and, where the row
 * gives a size, checks its pixel dimensions.
 */
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTest>

// Every picture the windows name is compiled in, registered before main (no init call here),
// and readable by the image plugins the program runs with.
class TestResources : public QObject
{
    Q_OBJECT
private slots:
    void pictureLoads_data();
    void pictureLoads();
};

void TestResources::pictureLoads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size"); // empty: any size
    const char *const icons[] = {"Tools", "about", "calibration", "diagnostic2", "drawing", "info", "right", "tuio", "wave4"};
    // Each icon name becomes a row named after its full resource path, with no size check.
    for (const char *icon : icons) {
        const QString path = QStringLiteral(":/icons/%1.ico").arg(QLatin1String(icon));
        QTest::newRow(qPrintable(path)) << path << QSize();
    }
    QTest::newRow("logo") << ":/icons/ovex.jpg" << QSize();
    QTest::newRow("usb mark") << ":/icons/usb.jpg" << QSize();
    QTest::newRow("canvas") << ":/icons/Image/bcb.jpg" << QSize();
    // Only the tick and triangle pictures have fixed sizes to match.
    QTest::newRow("dark tick") << ":/icons/Image/right4.png" << QSize(512, 512);
    QTest::newRow("light tick") << ":/icons/Image/right8.png" << QSize(512, 512);
    QTest::newRow("dark triangle") << ":/icons/Image/timg3.png" << QSize(260, 260);
    QTest::newRow("light triangle") << ":/icons/Image/timg4.png" << QSize(260, 260);
}

void TestResources::pictureLoads()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QImageReader reader(path);
    const QImage image = reader.read();
    // The reader's error text goes into the failure message, so a missing resource and an
    // unreadable format can be told apart.
    QVERIFY2(!image.isNull(), qPrintable(path + ": " + reader.errorString()));
    if (size.isValid())
        QCOMPARE(image.size(), size);
}

// Uses QTEST_MAIN rather than the GUI-less main of the other suites, so the test runs with a GUI
// application.
QTEST_MAIN(TestResources)
#include "tst_resources.moc"
