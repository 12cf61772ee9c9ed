/*
 * Forwards the link's requests to the gain table and product information windows. The gain-record
 * calls make the gain table when it is missing; every other call does nothing while its window is
 * absent.
 */
#include "deviceinfo/devicewindowhooks.h"

#include "windowkit/globals.h"
#include "deviceinfo/subdialog_gaintable.h"
#include "deviceinfo/subw_productinfo.h"

namespace DeviceWindows {
subDialog_gainTable *gainTable()
{
    // Made without a parent so its life does not depend on the caller; later calls reuse the same
    // dialog.
    if (!gainTableDialog)
        gainTableDialog = new subDialog_gainTable(nullptr);
    return gainTableDialog;
}

void showFactoryRecord(const quint8 *record, int length)
{
    gainTable()->ShowParam(record, length);
}

void showUserRecord(const quint8 *record, int length)
{
    gainTable()->ShowUserParam(record, length);
}

void showNotConnected()
{
    if (gainTableDialog)
        gainTableDialog->showNotConnected();
}

bool gainTableExists()
{
    return !gainTableDialog.isNull();
}

void buildBoardList()
{
    if (productInfoWindow)
        productInfoWindow->buildBoardList();
}

void showLinkDevice()
{
    if (productInfoWindow)
        productInfoWindow->showLinkDevice();
}

bool productInfoActive()
{
    // False both when the window is missing and when it exists but is not the active window.
    return productInfoWindow && productInfoWindow->isActiveWindow();
}
} // namespace DeviceWindows
