#pragma once
// The program's start-up and teardown, in their fixed order. main() only creates the
// application object first.

class QTextEdit;
class QWidget;

// The never-shown widget that collects the log.
QTextEdit *createLogWidget(QWidget *parent);

// Everything after the application object exists, up to the event loop's end; returns the
// event loop's exit code. GUI thread; needs a QApplication.
int runProgram(int argc, char **argv);
