/*
 * Sets high-DPI scaling, which must come before the application object exists, then runs
 * runProgram.
 */
#include "app/programstart.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    return runProgram(argc, argv);
}
