/*
 * Draws the signal view's plots. NSignalBars repaints the bars lamp by lamp and, while the
 * program-wide signalQualityOn flag is set, writes each weak or strong value at its bar's corner
 * and fills weak bars red. NCustomPlot fixes the axis layout in its constructor, keeps the top and
 * right axes on the ranges of the bottom and left ones, and adds two context actions whose
 * handlers flip the flag or close the signal window. Each paint lets QCustomPlot draw first, then
 * sets the key ticker's step from the current zoom for the next replot, then paints the curve's
 * marks over the widget when the signal window's plotMode is 1.
 */
#include "views/ncustomplot.h"

#include "windowkit/globals.h"
#include "views/signalplotlogic.h"
#include "views/subw_signalshow.h"

#include <QAction>
#include <QPainter>
#include <QStaticText>

namespace {
const QColor tickLabelColour(60, 60, 60);
const QColor gridColour(80, 80, 80);

// A one-pixel round pen in markTextColour, built anew on each call, used for the value texts of
// both the bars and the curve marks.
QPen markPen()
{
    return QPen(QBrush(markTextColour()), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Samples are whole numbers 0..255: their texts are laid out once and reused, which keeps a tick
// with hundreds of marks cheap.
void drawMarkText(QPainter *painter, const QPointF &baseline, qreal ascent, double value)
{
    // Holds one cache entry per whole sample value. An entry whose text is empty has not been laid
    // out yet, so the first draw of each value fills it in. Being static, the cache is shared by
    // every plot in the process.
    static QStaticText texts[256];
    const int whole = int(value);
    // Values that are not whole numbers in 0..255, such as 12.5 or 300, are drawn directly with no
    // decimals and are not cached.
    if (whole < 0 || whole > 255 || whole != value) {
        painter->drawText(baseline, QString::number(value, 'f', 0));
        return;
    }
    QStaticText &text = texts[whole];
    if (text.text().isEmpty()) {
        text.setText(QString::number(whole));
        text.setTextFormat(Qt::PlainText);
        text.setPerformanceHint(QStaticText::AggressiveCaching);
    }
    // drawStaticText places text by its top-left corner, while drawText places it by its baseline,
    // so the ascent is subtracted to put both paths on the same baseline.
    painter->drawStaticText(baseline - QPointF(0, ascent), text);
}
} // namespace

QColor markTextColour()
{
    return Qt::black;
}

NSignalBars::NSignalBars(QCPAxis *keyAxis, QCPAxis *valueAxis) : QCPBars(keyAxis, valueAxis) {}

// The library's bar loop, with lamps that have no value left out (a NaN bar would hand the
// painter a NaN polygon) and the quality marks drawn after each bar.
void NSignalBars::draw(QCPPainter *painter)
{
    // Bars need both axes to turn a key and a value into pixels.
    if (!mKeyAxis || !mValueAxis) {
        qDebug() << Q_FUNC_INFO << "invalid key or value axis";
        return;
    }
    if (mDataContainer->isEmpty())
        return;

    QCPBarsDataContainer::const_iterator visibleBegin;
    QCPBarsDataContainer::const_iterator visibleEnd;
    // Only bars whose keys fall in the visible key range are walked; the segments then split these
    // bars by selection state.
    getVisibleDataBounds(visibleBegin, visibleEnd);
    QList<QCPDataRange> selectedSegments;
    QList<QCPDataRange> unselectedSegments;
    getDataSegments(selectedSegments, unselectedSegments);
    // Unselected segments come first so that selected bars paint over them; an index s at or past
    // the unselected count marks a selected segment.
    const QList<QCPDataRange> segments = unselectedSegments + selectedSegments;
    // The flag is read once per draw, so every bar in one paint uses the same setting. The font
    // ascent is needed only when marks are drawn.
    const bool marks = signalQualityOn;
    const qreal ascent = marks ? painter->fontMetrics().ascent() : 0;

    for (int s = 0; s < segments.size(); ++s) {
        const bool selected = s >= unselectedSegments.size();
        QCPBarsDataContainer::const_iterator begin = visibleBegin;
        QCPBarsDataContainer::const_iterator end = visibleEnd;
        mDataContainer->limitIteratorsToDataRange(begin, end, segments.at(s));
        for (QCPBarsDataContainer::const_iterator it = begin; it != end; ++it) {
            if (qIsNaN(it->value))
                continue;
            // Selected bars take the decorator's brush and pen when a decorator exists; otherwise
            // they use the plain bar style.
            if (selected && mSelectionDecorator) {
                mSelectionDecorator->applyBrush(painter);
                mSelectionDecorator->applyPen(painter);
            } else {
                painter->setBrush(mBrush);
                painter->setPen(mPen);
            }
            applyDefaultAntialiasingHint(painter);
            const QRectF bar = getBarRect(it->key, it->value);
            painter->drawPolygon(bar);

            if (!marks)
                continue;
            const MarkKind kind = markKind(it->value);
            if (kind == MarkKind::None)
                continue;
            // The text's baseline goes at the bar's top-left pixel, truncated to whole pixels, so
            // the number sits just above the bar.
            const QPointF corner(int(bar.left()), int(bar.top()));
            painter->setPen(markPen());
            drawMarkText(painter, corner, ascent, it->value);
            // A weak bar is painted a second time in solid red over its normal fill. The text lies
            // above the bar's rectangle, so the red polygon leaves it visible.
            if (kind == MarkKind::Weak) {
                painter->setPen(QPen(Qt::red));
                painter->setBrush(Qt::red);
                painter->drawPolygon(bar);
            }
        }
    }

    // The selection decoration is drawn last, over all bars and marks.
    if (mSelectionDecorator)
        mSelectionDecorator->drawDecoration(painter, selection());
}

// fixedTicker is created here and handed to xAxis, so any later change made through fixedTicker or
// keyTicker() acts on the bottom axis.
NCustomPlot::NCustomPlot(QWidget *parent) : QCustomPlot(parent), fixedTicker(new QCPAxisTickerFixed)
{
    const QFont tickFont(QStringLiteral("Tahoma"), 8);

    // These are starting values only: step 5 with multiples and 15 ticks. applyTickStep replaces
    // the step and strategy on every paint.
    fixedTicker->setTickStep(5);
    fixedTicker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    fixedTicker->setTickCount(15);
    xAxis->setTicker(fixedTicker);
    xAxis->setTickLabelFont(tickFont);
    xAxis->setTickLabelColor(tickLabelColour);

    // The left axis shows only its dotted grid; its labels appear on the right axis instead.
    yAxis->setTicks(false);
    yAxis->setTickLabels(false);
    yAxis->ticker()->setTickCount(3);
    QPen gridPen(QBrush(gridColour), 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
    yAxis->grid()->setPen(gridPen);
    yAxis->grid()->setSubGridPen(gridPen);

    xAxis2->setVisible(true);
    xAxis2->setTicks(false);
    xAxis2->setTickLabels(false);
    yAxis2->setVisible(true);
    yAxis2->setTicks(true);
    yAxis2->setTickLabels(true);
    yAxis2->ticker()->setTickCount(3);
    yAxis2->setTickLabelFont(tickFont);
    yAxis2->setTickLabelColor(tickLabelColour);

    // The top and right axes follow every range change of the bottom and left axes, so the right
    // axis labels stay in line with the left axis grid while dragging or zooming.
    connect(xAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), xAxis2,
            qOverload<const QCPRange &>(&QCPAxis::setRange));
    connect(yAxis, qOverload<const QCPRange &>(&QCPAxis::rangeChanged), yAxis2,
            qOverload<const QCPRange &>(&QCPAxis::setRange));

    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    setBackground(QBrush(Qt::lightGray));
    // With ActionsContextMenu, a right-click shows the actions added to the widget below.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // Both action texts are replaced later by applyTexts.
    qualityAction = new QAction(QStringLiteral("强弱评估"), this);
    qualityAction->setCheckable(true);
    addAction(qualityAction);
    // Each trigger flips signalQualityOn through toggleSignalQualityFlag.
    connect(qualityAction, &QAction::triggered, this, &NCustomPlot::toggleSignalQuality);
    exitAction = new QAction(QCoreApplication::translate("QCustomPlot", "退出"), this);
    addAction(exitAction);
    connect(exitAction, &QAction::triggered, this, &NCustomPlot::closeSignalWindow);
}

NCustomPlot::~NCustomPlot() = default;

// Flips the flag that NSignalBars::draw and paintCurveMarks read; the change shows at their next
// paint.
void toggleSignalQualityFlag()
{
    signalQualityOn = !signalQualityOn;
}

// Does nothing when there is no signal window. Otherwise the window is returned to its normal
// state and then closed.
void closeSignalView()
{
    if (!signalShowWindow)
        return;
    signalShowWindow->showNormal();
    signalShowWindow->close();
}

void NCustomPlot::toggleSignalQuality()
{
    toggleSignalQualityFlag();
}

void NCustomPlot::closeSignalWindow()
{
    closeSignalView();
}

// translate looks up the installed translators at call time, so call this while the wanted
// language is installed.
void NCustomPlot::applyTexts(const LanguageScope &)
{
    qualityAction->setText(QCoreApplication::translate("QCustomPlot", "强弱评估"));
    exitAction->setText(QCoreApplication::translate("QCustomPlot", "退出"));
}

void NCustomPlot::paintEvent(QPaintEvent *event)
{
    // The order matters. The plot is drawn first, so the step that applyTickStep sets appears only
    // at the next replot, and the marks painted afterwards lie on top of the plot.
    QCustomPlot::paintEvent(event);
    applyTickStep();
    paintCurveMarks();
}

// Set on the ticker the axis already holds, so the tick count the view chose stays; it takes
// effect at the next replot.
void NCustomPlot::applyTickStep()
{
    // This is the pixel width of one key unit at the current zoom, narrowed through float. For
    // example, 100 lamps over 400 pixels gives 4, which selects step 10 without multiples.
    const double distance = float(xAxis->coordToPixel(2) - xAxis->coordToPixel(1));
    const TickStep tick = tickStepForPixelDistance(distance);
    fixedTicker->setTickStep(tick.step);
    fixedTicker->setScaleStrategy(tick.multiples ? QCPAxisTickerFixed::ssMultiples
                                                 : QCPAxisTickerFixed::ssNone);
}

// The plot is already in its buffers; the curve's marks go over it with a painter of their own.
void NCustomPlot::paintCurveMarks()
{
    // Curve marks are drawn only in curve mode (plotMode 1), with at least one graph present and
    // the quality flag on; graph 0 is the curve.
    if (!signalShowWindow || signalShowWindow->plotMode != 1 || graphCount() < 1 ||
        !signalQualityOn)
        return;
    const QSharedPointer<QCPGraphDataContainer> data = graph(0)->data();
    if (data->isEmpty())
        return;

    // A plain QPainter on the widget, drawing over what QCustomPlot::paintEvent has just put
    // there.
    QPainter painter(this);
    // The pixel row of value 0, where each weak line ends.
    const double base = yAxis->coordToPixel(0);
    const qreal ascent = painter.fontMetrics().ascent();
    painter.setPen(markPen());
    painter.setBrush(Qt::white);
    // The red lines go on top of the texts, all in one call.
    QVector<QLineF> weakLines;
    for (QCPGraphDataContainer::const_iterator it = data->constBegin(); it != data->constEnd();
         ++it) {
        const float value = float(it->value);
        const MarkKind kind = markKind(value);
        if (kind == MarkKind::None)
            continue;
        // The text's baseline goes at the point's pixel, truncated. A weak point's line runs from
        // the point straight down to value 0.
        const double px = xAxis->coordToPixel(float(it->key));
        const double py = yAxis->coordToPixel(value);
        drawMarkText(&painter, QPoint(int(px), int(py)), ascent, value);
        if (kind == MarkKind::Weak)
            weakLines.append(QLineF(px, py, px, base));
    }
    painter.setPen(QPen(QBrush(Qt::red), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLines(weakLines);
}
