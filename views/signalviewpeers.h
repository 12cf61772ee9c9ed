#pragma once
// What the signal view takes from the product information window, the gain table and the
// device texts. The application implements it over those windows; the view runs without it
// (no identity, no boards). GUI thread only.

#include <QString>
#include <QVector>

class QWidget;

struct SignalViewIdentity
{
    QString modelText;
    QString hardwareVersionText;
    QString runStateText;
    int runStateOk = 0;
};

// The product information window's board summary.
struct SignalViewBoards
{
    int xPcbCount = 0;
    int yPcbCount = 0;
    int xLedTotal = 0;
    int yLedTotal = 0;
    QVector<int> xPcbLeds; // lamps per board, in board order
    QVector<int> yPcbLeds;
};

class SignalViewPeers
{
public:
    virtual ~SignalViewPeers() = default;

    virtual SignalViewIdentity identity() const = 0;
    virtual bool productInfoExists() const = 0;
    virtual SignalViewBoards boards() const = 0;
    // Creates the product information window (parent: view) when missing, then
    // refreshDeviceInfo and, with clickRefresh, its re-read of the frame.
    virtual void refreshProductInfo(QWidget *view, bool clickRefresh) = 0;
    // Creates the gain table (parent: view) when missing.
    virtual void createGainTable(QWidget *view) = 0;
    // Runs the gain table modal; returns when it closes.
    virtual void runGainTable(QWidget *view) = 0;
};
