#include "app/featurewindows.h"

#include "windowkit/globals.h"
#include "calibration/subw_multicalibrate.h"
#include "deviceinfo/subdialog_gaintable.h"
#include "deviceinfo/subw_productinfo.h"
#include "views/subw_diagnostic.h"
#include "views/subw_draw.h"

subw_diagnostic *createDiagnosticWindow(QWidget *parent)
{
    if (!diagnosticWindow)
        diagnosticWindow = new subw_diagnostic(parent);
    return diagnosticWindow;
}

subw_draw *createDrawWindow(QWidget *parent)
{
    if (!drawWindow)
        drawWindow = new subw_draw(parent);
    return drawWindow;
}

void createStartupWindows(QWidget *parent)
{
    if (!multiCalibrateWindow)
        multiCalibrateWindow = new subw_multiCalibrate(parent);
    if (!productInfoWindow)
        productInfoWindow = new subw_productInfo(parent);
    createDiagnosticWindow(parent);
    createDrawWindow(parent);
    if (!gainTableDialog)
        gainTableDialog = new subDialog_gainTable(parent);
}
