#pragma once
// The program's start-up and teardown, in their fixed order. main() only creates the
// application object first.

#include <QString>
#include <QStringList>

#include <functional>

class QTextEdit;
class QWidget;

// The never-shown widget that collects the log.
QTextEdit *createLogWidget(QWidget *parent);

// Everything after the application object exists, up to the event loop's end; returns the
// event loop's exit code. GUI thread; needs a QApplication.
int runProgram(int argc, char **argv);

// Ends the program in order with exit code 1 and, once the event loop has returned, starts it
// again with "-tuio" (after an uninstall). GUI thread.
void requestRestartWithTuio();
// How the new instance is started; tests replace it. An empty function restores the real one.
using ProgramStarter = std::function<bool(const QString &program, const QStringList &arguments)>;
void setProgramStarterForTests(ProgramStarter starter);
