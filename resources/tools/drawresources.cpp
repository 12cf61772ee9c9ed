// Draws the program's icons and pictures into a resources folder:
//   drawresources <resources folder>
// The results are committed; run this again only when a picture changes.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {
// Shared palette: tile() takes one of these (or a colour of its own) per launcher icon, and the
// same values recur in the dots, the chevron and the logo, which keeps the pictures matched.
const QColor kBlue(38, 110, 196);
const QColor kDarkBlue(22, 62, 120);
const QColor kGreen(46, 150, 90);
const QColor kOrange(232, 128, 36);

using Drawing = std::function<void(QPainter &, int size)>;

// Draws one picture onto an ARGB32 image that starts filled with the background, transparent
// unless given, with antialiasing on. The drawing receives the painter and the shorter side. The
// square icons scale every coordinate by that side. The band, logo, USB mark and canvas ignore it
// and draw in fixed pixel coordinates made for the size main() gives them.
QImage draw(int width, int height, const Drawing &drawing, QColor background = Qt::transparent)
{
    // The alpha channel gives the icons and PNGs transparent corners; JPEG has no alpha, so main()
    // passes Qt::white for the .jpg outputs.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // For the 200x128 logo this passes 128; drawLogo ignores it.
    drawing(painter, qMin(width, height));
    return image;
}

// Writes through QImageWriter in the named format. It sets the quality only when one is given, so
// the default -1 keeps the writer's own setting.
bool save(const QImage &image, const QString &path, const char *format, int quality = -1)
{
    QImageWriter writer(path, format);
    if (quality >= 0)
        writer.setQuality(quality);
    // On failure the path and the writer's reason go to stderr and false goes back to main(),
    // which still draws and writes the remaining pictures.
    if (!writer.write(image)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

// A rounded tile behind every launcher icon, so they read as one family.
void tile(QPainter &p, int s, const QColor &colour)
{
    // The gradient runs vertically from the colour made 25% lighter at the top to the plain colour
    // at the bottom, giving every tile the same shading.
    QLinearGradient fill(0, 0, 0, s);
    fill.setColorAt(0, colour.lighter(125));
    fill.setColorAt(1, colour);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The tile is inset by 4% on each side, with a corner radius of 18%. At 64 px that is a 2.56
    // px margin, a 58.88 px square and 11.52 px corners.
    p.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.18, s * 0.18);
}

// Round caps and joins soften stroke ends and corners. Callers give the width as a fraction of the
// icon size, for example 0.06 × 64 = 3.84 px.
QPen whitePen(double width)
{
    return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A touch frame: a bezel with emitter dots along two edges.
void drawTools(QPainter &p, int s)
{
    tile(p, s, kDarkBlue);
    p.setPen(whitePen(s * 0.06));
    p.setBrush(Qt::NoBrush);
    // At 64 px the bezel spans x 12.8 to 51.2 and y 15.36 to 48.64.
    const QRectF frame(s * 0.2, s * 0.24, s * 0.6, s * 0.52);
    p.drawRoundedRect(frame, s * 0.05, s * 0.05);
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    // Four dots sit at 1/5 to 4/5 of the bezel width on its top edge (x 20.48, 28.16, 35.84, 43.52
    // at 64 px). Three more sit at quarters of its height on the left edge.
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(frame.left() + frame.width() * (i + 1) / 5.0, frame.top() - s * 0.001), s * 0.035, s * 0.035);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(frame.left(), frame.top() + frame.height() * (i + 1) / 4.0), s * 0.035, s * 0.035);
    p.setBrush(Qt::white);
    // The white dot inside the bezel is drawn last, over the stroke.
    p.drawEllipse(QPointF(s * 0.56, s * 0.54), s * 0.07, s * 0.07);
}

// A pulse line across a ring: the self-test.
void drawDiagnostic(QPainter &p, int s)
{
    tile(p, s, kGreen);
    p.setPen(whitePen(s * 0.06));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.3, s * 0.3);
    // The pulse runs from 0.16 to 0.84 across, wider than the ring's 0.2 to 0.8, so it crosses the
    // ring on both sides. It rises to 0.32 and dips to 0.7 between.
    QPainterPath pulse;
    pulse.moveTo(s * 0.16, s * 0.52);
    pulse.lineTo(s * 0.36, s * 0.52);
    pulse.lineTo(s * 0.44, s * 0.32);
    pulse.lineTo(s * 0.54, s * 0.7);
    pulse.lineTo(s * 0.62, s * 0.46);
    pulse.lineTo(s * 0.84, s * 0.46);
    p.drawPath(pulse);
}

// A cross-hair target.
void drawCalibration(QPainter &p, int s)
{
    tile(p, s, QColor(180, 60, 60));
    p.setPen(whitePen(s * 0.055));
    p.setBrush(Qt::NoBrush);
    // The ring of radius 0.24 spans 0.26 to 0.74. Each tick runs from 0.14 to 0.38 or from 0.62 to
    // 0.86, so it crosses the ring and leaves the middle clear for the dot.
    p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.24, s * 0.24);
    p.drawLine(QPointF(s * 0.5, s * 0.14), QPointF(s * 0.5, s * 0.38));
    p.drawLine(QPointF(s * 0.5, s * 0.62), QPointF(s * 0.5, s * 0.86));
    p.drawLine(QPointF(s * 0.14, s * 0.5), QPointF(s * 0.38, s * 0.5));
    p.drawLine(QPointF(s * 0.62, s * 0.5), QPointF(s * 0.86, s * 0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.05, s * 0.05);
}

// Touch points sent over the network: three linked nodes.
void drawTuio(QPainter &p, int s)
{
    tile(p, s, QColor(110, 70, 170));
    const QPointF a(s * 0.3, s * 0.32), b(s * 0.72, s * 0.4), c(s * 0.42, s * 0.72);
    // The edges are drawn before the node discs so that the discs cover the line ends.
    p.setPen(whitePen(s * 0.045));
    p.drawLine(a, b);
    p.drawLine(b, c);
    p.drawLine(c, a);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (const QPointF &node : {a, b, c})
        p.drawEllipse(node, s * 0.09, s * 0.09);
}

void drawLetterInCircle(QPainter &p, int s, const QColor &colour, const QString &letter)
{
    tile(p, s, colour);
    p.setPen(whitePen(s * 0.06));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.3, s * 0.3);
    // The letter is 40% of the icon high (25 px at 64). It is centred in the whole square, which
    // places it inside the ring.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(int(s * 0.4));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, letter);
}

// A live signal: a wave over a baseline.
void drawWave(QPainter &p, int s)
{
    tile(p, s, QColor(20, 120, 140));
    // The baseline is white at alpha 120, so it stays behind the solid wave.
    p.setPen(QPen(QColor(255, 255, 255, 120), s * 0.03));
    p.drawLine(QPointF(s * 0.16, s * 0.72), QPointF(s * 0.84, s * 0.72));
    QPainterPath wave;
    // Takes 61 samples from x 0.16 to 0.84. With t = i/60, y = 0.48 − 0.2·sin(4πt)·(0.4 + 0.6t):
    // two full periods whose amplitude grows from 0.08 of the size at the left to 0.2 at the
    // right. At t = 0.125 the sine is 1, so y = 0.48 − 0.095 = 0.385.
    for (int i = 0; i <= 60; ++i) {
        const double x = s * (0.16 + 0.68 * i / 60.0);
        const double y = s * (0.48 - 0.2 * std::sin(i / 60.0 * 4 * M_PI) * (0.4 + 0.6 * i / 60.0));
        if (i == 0)
            wave.moveTo(x, y);
        else
            wave.lineTo(x, y);
    }
    p.setPen(whitePen(s * 0.06));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
}

// A pen drawing dots.
void drawDrawing(QPainter &p, int s)
{
    tile(p, s, kOrange);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The dots rise along a curve: x 0.2, 0.3, 0.4, 0.5 with y 0.78, 0.76, 0.70, 0.60.
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(s * (0.2 + 0.1 * i), s * (0.78 - 0.02 * i * i)), s * 0.035, s * 0.035);
    // save() and restore() confine the translate and rotate to the pen, so the painter ends in its
    // original state.
    p.save();
    p.translate(s * 0.62, s * 0.42);
    // The pen is built upright around the new origin: the body runs from y −0.3 to 0.14 and the
    // nib from 0.16 to 0.3. A +45° turn in Qt's y-down space points the nib down-left, towards the
    // dots.
    p.rotate(45);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(-s * 0.08, -s * 0.3, s * 0.16, s * 0.44), s * 0.03, s * 0.03);
    QPainterPath nib;
    nib.moveTo(-s * 0.08, s * 0.16);
    nib.lineTo(s * 0.08, s * 0.16);
    nib.lineTo(0, s * 0.3);
    nib.closeSubpath();
    p.drawPath(nib);
    p.restore();
}

// Hover background of the launcher buttons: a soft band with a chevron in the left padding.
void drawRight(QPainter &p, int)
{
    // Everything is drawn in fixed 256x48 pixels. The band fades from opaque light blue at x 0 to
    // fully transparent at x 256, and the chevron stays within x 12 to 22.
    QLinearGradient band(0, 0, 256, 0);
    band.setColorAt(0, QColor(200, 215, 235));
    band.setColorAt(1, QColor(230, 236, 245, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRect(0, 0, 256, 48);
    p.setPen(QPen(kBlue, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(12, 14), QPointF(22, 24), QPointF(12, 34)}));
}

void drawTick(QPainter &p, int s, const QColor &colour)
{
    // The stroke is 13% of the size, 66.56 px on the 512 px image, with round ends.
    p.setPen(QPen(colour, s * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(s * 0.18, s * 0.52), QPointF(s * 0.4, s * 0.74), QPointF(s * 0.82, s * 0.28)}));
}

void drawDownTriangle(QPainter &p, int s, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // A downward triangle whose point reaches 0.74 of the height; it is filled with no outline.
    p.drawPolygon(QPolygonF({QPointF(s * 0.16, s * 0.3), QPointF(s * 0.84, s * 0.3), QPointF(s * 0.5, s * 0.74)}));
}

// The compiled-in supplier logo beside the company line.
void drawLogo(QPainter &p, int)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kDarkBlue);
    // Fixed coordinates for the 200x128 image. The 80 px mark starts at y 24, which is (128 − 80)
    // / 2, so it sits vertically centred.
    p.drawRoundedRect(QRectF(8, 24, 80, 80), 16, 16);
    p.setPen(whitePen(9));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(48, 64), 22, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    p.drawEllipse(QPointF(66, 46), 9, 9);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(34);
    p.setFont(font);
    p.setPen(kDarkBlue);
    // The text box runs from x 96 to the image's right edge at 200 and uses the mark's height.
    p.drawText(QRectF(96, 24, 104, 80), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("OVEX"));
}

// The USB mark at the corner of the board picture.
void drawUsb(QPainter &p, int)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    // In the 88x44 image the dark body spans x 4 to 48, the grey plug x 48 to 82, and the two
    // holes sit inside the plug.
    p.drawRoundedRect(QRectF(4, 10, 44, 24), 3, 3);
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(48, 14, 34, 16));
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(QRectF(56, 18, 6, 4));
    p.drawRect(QRectF(68, 18, 6, 4));
}

// The multi-area canvas: a faint grid.
void drawCanvas(QPainter &p, int)
{
    // Fixed 800x450 canvas. Fine lines every 25 px are drawn at alpha 50. Lines every 100 px are
    // then drawn over them at alpha 90, so every fourth line shows brighter.
    p.fillRect(0, 0, 800, 450, QColor(142, 148, 255));
    p.setPen(QPen(QColor(255, 255, 255, 50), 1));
    for (int x = 0; x <= 800; x += 25)
        p.drawLine(x, 0, x, 450);
    for (int y = 0; y <= 450; y += 25)
        p.drawLine(0, y, 800, y);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    for (int x = 0; x <= 800; x += 100)
        p.drawLine(x, 0, x, 450);
    for (int y = 0; y <= 450; y += 100)
        p.drawLine(0, y, 800, y);
}
} // namespace

int main(int argc, char **argv)
{
    // A QGuiApplication must exist before QFont and text drawing are used in the letter icons and
    // the logo.
    QGuiApplication app(argc, argv);
    // Exit code 2 means wrong usage and 1 means a folder or write failure.
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawresources <resources folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath creates icons and icons/Image in one call and succeeds if they already exist.
    if (!out.mkpath(QStringLiteral("icons/Image"))) {
        std::fprintf(stderr, "cannot create %s/icons/Image\n", argv[1]);
        return 1;
    }
    // Joins a relative name under the given resources folder.
    auto path = [&out](const char *name) { return out.filePath(QString::fromLatin1(name)); };
    const int icon = 64;
    // `&=` does not short-circuit, so every save runs even after an earlier one fails; the exit
    // status still reports the failure.
    bool ok = true;
    ok &= save(draw(icon, icon, drawTools), path("icons/Tools.ico"), "ico");
    ok &= save(draw(icon, icon, drawDiagnostic), path("icons/diagnostic2.ico"), "ico");
    ok &= save(draw(icon, icon, drawCalibration), path("icons/calibration.ico"), "ico");
    ok &= save(draw(icon, icon, drawTuio), path("icons/tuio.ico"), "ico");
    ok &= save(draw(icon, icon, [](QPainter &p, int s) { drawLetterInCircle(p, s, kBlue, QStringLiteral("i")); }),
               path("icons/info.ico"), "ico");
    ok &= save(draw(icon, icon, [](QPainter &p, int s) { drawLetterInCircle(p, s, QColor(90, 100, 120), QStringLiteral("?")); }),
               path("icons/about.ico"), "ico");
    ok &= save(draw(icon, icon, drawWave), path("icons/wave4.ico"), "ico");
    ok &= save(draw(icon, icon, drawDrawing), path("icons/drawing.ico"), "ico");
    // The hover band is 256x48, not square, and is stored in the .ico format like the icons.
    ok &= save(draw(256, 48, drawRight), path("icons/right.ico"), "ico");
    // Both JPEGs get a white background and quality 90.
    ok &= save(draw(200, 128, drawLogo, Qt::white), path("icons/ovex.jpg"), "jpg", 90);
    ok &= save(draw(88, 44, drawUsb, Qt::white), path("icons/usb.jpg"), "jpg", 90);
    // The same tick is drawn twice at 512 px, in dark and in light grey; the triangles below
    // follow the same pattern at 260 px.
    ok &= save(draw(512, 512, [](QPainter &p, int s) { drawTick(p, s, QColor(64, 64, 64)); }), path("icons/Image/right4.png"), "png");
    ok &= save(draw(512, 512, [](QPainter &p, int s) { drawTick(p, s, QColor(192, 192, 192)); }), path("icons/Image/right8.png"), "png");
    ok &= save(draw(260, 260, [](QPainter &p, int s) { drawDownTriangle(p, s, QColor(64, 64, 64)); }), path("icons/Image/timg3.png"), "png");
    ok &= save(draw(260, 260, [](QPainter &p, int s) { drawDownTriangle(p, s, QColor(192, 192, 192)); }), path("icons/Image/timg4.png"), "png");
    // The canvas is written at quality 85, below the 90 used for the logo and USB mark.
    ok &= save(draw(800, 450, drawCanvas), path("icons/Image/bcb.jpg"), "jpg", 85);
    return ok ? 0 : 1;
}
