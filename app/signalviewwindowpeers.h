#pragma once
// The signal view's way to the product information window and the gain table, through the
// program-wide pointers. GUI thread only.

#include "views/signalviewpeers.h"

class SignalViewWindowPeers : public SignalViewPeers
{
public:
    bool productInfoExists() const override;
    // The product information window's board summary; all zero while that window is missing.
    SignalViewBoards boards() const override;
    void refreshProductInfo(QWidget *view, bool clickRefresh) override;
    void createGainTable(QWidget *view) override;
    // Creates the gain table when it is missing, then runs it modal as the view's own window.
    void runGainTable(QWidget *view) override;
};
