/*
 * Gives storage and start values to the program-wide window pointers and settings the header
 * declares.
 */
#include "windowkit/globals.h"

QPointer<MainWindow> mainWindow;
// A plain pointer, unlike the windows: nothing nulls it when its object goes away.
usbcommuncation *HIDSendThread = nullptr;
QPointer<subw_productInfo> productInfoWindow;
QPointer<subDialog_gainTable> gainTableDialog;
QPointer<subw_signalShow> signalShowWindow;
QPointer<subw_diagnostic> diagnosticWindow;
QPointer<subw_draw> drawWindow;
QPointer<subw_calibrate> calibrateWindow;
QPointer<subw_calibrateConf> calibrateConfWindow;
QPointer<subw_multiCalibrate> multiCalibrateWindow;
QPointer<subw_tuio> tuioWindow;
QPointer<subw_about> aboutWindow;
QPointer<subDialog_orientation> orientationDialog;
QPointer<subDialog_batchSet> batchSetDialog;
QPointer<subDialog_report> reportDialog;

int languageIndex = 0;
// Screen index 0; screenRect falls back to the primary screen for any index out of range.
int mainScreenNumber = 0;
const char *programPath = "";
bool signalQualityOn = false;
const QString versionText = QStringLiteral(" v3.0.6 -- ");
quint8 lastTitleState = 0;
