#pragma once
// What the signal view takes from the product information window and the gain table; the
// device texts it reads from the link. The application implements it over those windows; the
// view runs without it (no boards). GUI thread only.

#include <QVector>

class QWidget;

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
