#include "app/featurewindows.h"

#include "app/globals.h"
#include "deviceinfo/subdialog_gaintable.h"
#include "deviceinfo/subw_productinfo.h"
#include "link/usbcomm.h"
#include "views/pcbareport.h"
#include "views/subw_diagnostic.h"

void fillIdentityFromLink(SelfTestReportInput &input)
{
    if (!HIDSendThread)
        return;
    input.modelText = HIDSendThread->modelText;
    input.serialNumberText = HIDSendThread->serialNumberText;
    input.hardwareVersionText = HIDSendThread->hardwareVersionText;
    input.bootVersionText = HIDSendThread->bootVersionText;
    input.firmwareVersionText = HIDSendThread->firmwareVersionText;
    input.runStateText = HIDSendThread->runStateText;
}

subw_diagnostic *createDiagnosticWindow(QWidget *parent)
{
    if (!diagnosticWindow) {
        diagnosticWindow = new subw_diagnostic(parent);
        diagnosticWindow->setIdentitySource(fillIdentityFromLink);
    }
    return diagnosticWindow;
}

void createStartupWindows(QWidget *parent)
{
    if (!productInfoWindow)
        productInfoWindow = new subw_productInfo(parent);
    createDiagnosticWindow(parent);
    if (!gainTableDialog)
        gainTableDialog = new subDialog_gainTable(parent);
}
