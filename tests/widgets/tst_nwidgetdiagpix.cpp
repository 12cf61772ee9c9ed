/*
 * Renders the picture widgets off-screen with grab() and checks pixel colours. The card test sets
 * a red pixmap, or none, and a hidden flag. It then asserts the card colour, an antialiased blue
 * outer frame and a shadow that lightens outward. The assist-map test checks that the picture is
 * drawn at its own size from the top-left corner.
 */
#include "widgets/nwidgetclibassistmap.h"
#include "widgets/nwidgetdiagpix.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

class TestNWidgetDiagPix : public QObject
{
    Q_OBJECT
private slots:
    void card_data();
    void card();
    void assistMapDrawsPicture();
};

void TestNWidgetDiagPix::card_data()
{
    QTest::addColumn<bool>("withPicture");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("pictureShown");
    // Only a picture that is set and not hidden turns the card red; every other case leaves it
    // white.
    QTest::newRow("no picture yet") << false << true << false;
    QTest::newRow("no picture, not hidden") << false << false << false;
    QTest::newRow("picture shown") << true << false << true;
    QTest::newRow("picture hidden") << true << true << false;
}

void TestNWidgetDiagPix::card()
{
    QFETCH(bool, withPicture);
    QFETCH(bool, hidden);
    QFETCH(bool, pictureShown);
    NWidgetDiagPix widget;
    widget.resize(200, 150);
    // The owner scales its picture to the card, 20 pixels smaller than the widget.
    QPixmap picture(180, 130);
    picture.fill(Qt::red);
    widget.picture = withPicture ? &picture : nullptr;
    widget.pictureHidden = hidden;

    const QImage image = widget.grab().toImage();
    const int h = image.height();
    const QColor expectedCard = pictureShown ? QColor(Qt::red) : QColor(Qt::white);
    QCOMPARE(image.pixelColor(100, 75), expectedCard);
    // (20,20) and (188,138) are expected inside the card, near its top-left and bottom-right
    // corners.
    QCOMPARE(image.pixelColor(20, 20), expectedCard);
    QCOMPARE(image.pixelColor(188, 138), expectedCard);

    // Blue frame on the outer edge (antialiased, so only mostly blue).
    const QColor frame = image.pixelColor(0, h / 2);
    // The margin of 60 over red and green tolerates antialiased blending with neighbouring colours
    // while still demanding a clearly blue pixel.
    QVERIFY2(frame.blue() > frame.red() + 60 && frame.blue() > frame.green() + 60, qPrintable(frame.name()));
    // Dark, fading shadow between the frame and the card.
    const QColor background = widget.palette().color(QPalette::Window);
    const int nearCard = qGray(image.pixel(8, h / 2));
    const int middle = qGray(image.pixel(5, h / 2));
    const int outer = qGray(image.pixel(2, h / 2));
    // Grey levels at x = 8, 5 and 2 must rise outward and end no brighter than the window
    // background.
    QVERIFY2(nearCard < middle && middle < outer && outer <= qGray(background.rgb()),
             qPrintable(QString("%1 %2 %3").arg(nearCard).arg(middle).arg(outer)));
    // The middle sample must be at least 15 grey levels below the background, so an unshadowed
    // edge would fail.
    QVERIFY(middle < qGray(background.rgb()) - 15);
}

void TestNWidgetDiagPix::assistMapDrawsPicture()
{
    NWidgetClibAssistMap widget;
    widget.resize(100, 80);
    // The background is sampled before any picture is set.
    const QColor background = widget.grab().toImage().pixelColor(5, 5);
    QPixmap picture(40, 30);
    picture.fill(Qt::darkCyan);
    widget.picture = &picture;
    const QImage image = widget.grab().toImage();
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::darkCyan));
    QCOMPARE(image.pixelColor(39, 29), QColor(Qt::darkCyan));
    // (39,29) is the last pixel of the 40 x 30 picture and (40,30) the first beyond it, so the
    // picture is drawn unscaled from (0,0).
    QCOMPARE(image.pixelColor(40, 30), background);
}

QTEST_MAIN(TestNWidgetDiagPix)
#include "tst_nwidgetdiagpix.moc"
