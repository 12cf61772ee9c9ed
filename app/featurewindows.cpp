/*
 * Creates each feature window only while its program-wide pointer is null, and otherwise returns
 * or keeps the existing one, so button handlers and start-up share the same instances.
 * createStartupWindows makes five windows hidden, in a fixed order, and goes through the
 * diagnostic and draw creators.
 */
#include "app/featurewindows.h"

#include "app/programstart.h"
#include "calibration/subw_multicalibrate.h"
#include "deviceinfo/subdialog_gaintable.h"
#include "deviceinfo/subw_productinfo.h"
#include "platform/linuxservicelayer.h"
#include "tuio/subw_tuio.h"
#include "views/subw_diagnostic.h"
#include "views/subw_draw.h"
#include "windowkit/globals.h"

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

subw_tuio *createTuioWindow(QWidget *parent)
{
    if (!tuioWindow) {
        tuioWindow = new subw_tuio(parent, std::make_shared<LinuxServiceLayer>());
        // This is registered once, when the window is first made; the handler ends the program and
        // starts it again with -tuio.
        subw_tuio::setRestartHandler(requestRestartWithTuio);
    }
    return tuioWindow;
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
