/*
 * Answers the signal view's requests through the program-wide product information and gain table
 * pointers, creating either window on demand with the view as its parent. boards copies the
 * product window's counts and widens each board's 16-bit lamp count to int.
 */
#include "app/signalviewwindowpeers.h"

#include "windowkit/globals.h"
#include "deviceinfo/subdialog_gaintable.h"
#include "deviceinfo/subw_productinfo.h"

namespace {
// Keeps order and size; an empty vector gives an empty result.
QVector<int> lampsPerBoard(const QVector<quint16> &leds)
{
    QVector<int> result;
    result.reserve(leds.size());
    for (quint16 count : leds)
        result.append(count);
    return result;
}
} // namespace

bool SignalViewWindowPeers::productInfoExists() const
{
    return !productInfoWindow.isNull();
}

SignalViewBoards SignalViewWindowPeers::boards() const
{
    SignalViewBoards boards;
    if (!productInfoWindow)
        return boards;
    boards.xPcbCount = productInfoWindow->xPcbCount;
    boards.yPcbCount = productInfoWindow->yPcbCount;
    boards.xLedTotal = productInfoWindow->xLedTotal;
    boards.yLedTotal = productInfoWindow->yLedTotal;
    boards.xPcbLeds = lampsPerBoard(productInfoWindow->xPcbLeds);
    boards.yPcbLeds = lampsPerBoard(productInfoWindow->yPcbLeds);
    return boards;
}

void SignalViewWindowPeers::refreshProductInfo(QWidget *view, bool clickRefresh)
{
    if (!productInfoWindow)
        productInfoWindow = new subw_productInfo(view);
    // Device information is refreshed first; the window's refresh click runs afterwards only when
    // asked.
    productInfoWindow->refreshDeviceInfo();
    if (clickRefresh)
        productInfoWindow->clickRefresh();
}

void SignalViewWindowPeers::createGainTable(QWidget *view)
{
    if (!gainTableDialog)
        gainTableDialog = new subDialog_gainTable(view);
}

void SignalViewWindowPeers::runGainTable(QWidget *view)
{
    createGainTable(view);
    // Opened from the view it belongs to the view: the window manager keeps it above the view
    // instead of raising the main window it was made with.
    if (gainTableDialog->parentWidget() != view)
        gainTableDialog->setParent(view, gainTableDialog->windowFlags());
    // Blocks in a local event loop until the dialog closes.
    gainTableDialog->exec();
}
