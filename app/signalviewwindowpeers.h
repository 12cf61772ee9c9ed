#pragma once
// The signal view's way to the product information window, the gain table and the link's
// device texts, through the program-wide pointers. GUI thread only.

#include "views/signalviewpeers.h"

class SignalViewWindowPeers : public SignalViewPeers
{
public:
    // The link's model, hardware version and run state; empty without a link.
    SignalViewIdentity identity() const override;
    bool productInfoExists() const override;
    // The product information window's board summary; all zero while that window is missing.
    SignalViewBoards boards() const override;
    void refreshProductInfo(QWidget *view, bool clickRefresh) override;
    void createGainTable(QWidget *view) override;
    // Creates the gain table when it is missing, then runs it modal.
    void runGainTable(QWidget *view) override;
};
