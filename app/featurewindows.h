#pragma once
// Creation of the feature windows that exist in this build, each once into its program-wide
// pointer. GUI thread only.

class QWidget;
class subw_diagnostic;
class subw_draw;
class subw_tuio;

// The self-test window (parent given); the existing one when there is one.
subw_diagnostic *createDiagnosticWindow(QWidget *parent);
// The draw test (parent given); the existing one when there is one.
subw_draw *createDrawWindow(QWidget *parent);

// The TUIO service manager over this system's services (parent given); the existing one when
// there is one.
subw_tuio *createTuioWindow(QWidget *parent);

// The windows the program makes at start, hidden, in their fixed order: multi-area
// calibration, product information, self-test, draw test, gain table.
void createStartupWindows(QWidget *parent);
