#pragma once
// Program-wide globals. Window pointers are QPointer so that they read null once a window is
// gone (after the main window's teardown, and between test cases).

#include <QPointer>
#include <QString>

class MainWindow;
class usbcommuncation;
class subw_productInfo;
class subDialog_gainTable;
class subw_signalShow;
class subw_diagnostic;
class subw_draw;
class subw_calibrate;
class subw_calibrateConf;
class subw_multiCalibrate;
class subw_tuio;
class subw_about;
class subDialog_orientation;
class subDialog_batchSet;
class subDialog_report;

extern QPointer<MainWindow> mainWindow;
extern usbcommuncation *HIDSendThread; // not a QObject child of anything; lives until exit
extern QPointer<subw_productInfo> productInfoWindow;
extern QPointer<subDialog_gainTable> gainTableDialog;
extern QPointer<subw_signalShow> signalShowWindow;
extern QPointer<subw_diagnostic> diagnosticWindow;
extern QPointer<subw_draw> drawWindow;
extern QPointer<subw_calibrate> calibrateWindow;
extern QPointer<subw_calibrateConf> calibrateConfWindow;
extern QPointer<subw_multiCalibrate> multiCalibrateWindow;
extern QPointer<subw_tuio> tuioWindow;
extern QPointer<subw_about> aboutWindow;
extern QPointer<subDialog_orientation> orientationDialog;
extern QPointer<subDialog_batchSet> batchSetDialog;
extern QPointer<subDialog_report> reportDialog;

extern int languageIndex;    // 0 Simplified Chinese, 1 English, 2 Traditional Chinese
extern int mainScreenNumber; // screen the main window is on
extern const char *programPath;
extern bool signalQualityOn;
extern const QString versionText;
extern quint8 lastTitleState; // connection state the main window's title shows
