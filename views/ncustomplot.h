#pragma once
// The signal view's plot widget (its texts are in the translation context "QCustomPlot"): a fixed
// axis layout for one value per lamp, a key-axis tick step that follows the zoom, the context
// actions "强弱评估" and "退出", and quality marks over the curve. NSignalBars draws the bars with
// their marks. GUI thread only.

#include <qcustomplot.h>

#include <QCoreApplication>

class LanguageScope;
class QAction;

// Bars that skip lamps without a value and mark weak and strong bars while the program-wide
// signalQualityOn is set.
class NSignalBars : public QCPBars
{
public:
    NSignalBars(QCPAxis *keyAxis, QCPAxis *valueAxis);

protected:
    void draw(QCPPainter *painter) override;
};

class NCustomPlot : public QCustomPlot
{
    Q_OBJECT
public:
    explicit NCustomPlot(QWidget *parent = nullptr);
    ~NCustomPlot() override;

    // Ranges last applied by the signal view's drawing; 0 = none yet.
    int valueRangeTop = 0;
    int keyRangeFirst = 0;
    int keyRangeLast = 0;

    QAction *qualityAction = nullptr; // checkable; flips signalQualityOn
    QAction *exitAction = nullptr;    // closes the signal view

    // The context actions' texts, made with the caller's translator; the signal view applies
    // them with its own texts (a paint runs without a translator).
    void applyTexts(const LanguageScope &language);

    // The bottom axis's ticker: the view sets its tick count, each paint its step.
    QSharedPointer<QCPAxisTickerFixed> keyTicker() const { return fixedTicker; }

public slots:
    void toggleSignalQuality();
    void closeSignalWindow();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTickStep();
    void paintCurveMarks();

    QSharedPointer<QCPAxisTickerFixed> fixedTicker;
};

// The handlers of both context actions, shared with the signal view's own actions.
void toggleSignalQualityFlag();
void closeSignalView();

// Where the value of a mark is written: readable on the plots' white background.
QColor markTextColour();
