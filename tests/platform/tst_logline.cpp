/*
 * Checks the log line formatter and writer: the exact field layout of a formatted line, the file
 * and function the LOG_LINE macro records, and that text written from two threads at once comes
 * out as whole lines in order. The capture tests swap std::cout's buffer for a string stream and
 * put the old buffer back before any check, so a failing check never leaves output redirected.
 */
#include "platform/logline.h"

#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <iostream>
#include <sstream>

class tst_logline : public QObject
{
    Q_OBJECT
private slots:
    void formatHasNoSeparators()
    {
        // Fields are joined with nothing between them: a leading newline, two-digit hour, minute
        // and second, the file, the line number, the function, then a colon and two spaces before
        // the message.
        const QString line = formatLogLine("app/mainwindow.cpp", 42, "MainWindow", "USB_CHANGED");
        QVERIFY2(
            QRegularExpression(R"(^\n\d\d:\d\d:\d\dapp/mainwindow\.cpp42MainWindow:  USB_CHANGED$)")
                .match(line)
                .hasMatch(),
            qPrintable(line));
    }

    void macroNamesThisFileRelative()
    {
        std::ostringstream captured;
        std::streambuf *old = std::cout.rdbuf(captured.rdbuf());
        // A non-ASCII message checks that the text survives the trip through std::cout's bytes and
        // QString::fromStdString.
        LOG_LINE(QStringLiteral("设备"));
        std::cout.rdbuf(old);
        const QString text = QString::fromStdString(captured.str());
        // The build strips the source root, so the path starts at the project's folders.
        QVERIFY2(
            text.contains(QRegularExpression(
                R"(^\n\d\d:\d\d:\d\dtests/platform/tst_logline\.cpp\d+macroNamesThisFileRelative:  设备$)")),
            qPrintable(text));
    }

    void linesFromTwoThreadsStayWhole()
    {
        std::ostringstream captured;
        std::streambuf *old = std::cout.rdbuf(captured.rdbuf());
        const int count = 500;
        auto writer = [count](const QString &tag) {
            for (int i = 0; i < count; ++i)
                writeLogText(QStringLiteral("\n%1-%2").arg(tag).arg(i));
        };
        QThread *other = QThread::create(writer, QStringLiteral("io"));
        other->start();
        writer(QStringLiteral("gui"));
        other->wait();
        delete other;
        std::cout.rdbuf(old);

        const QStringList lines =
            QString::fromStdString(captured.str()).split('\n', Qt::SkipEmptyParts);
        // Each writeLogText call adds one line, so 500 per thread gives 1000 lines; any line torn
        // by the other thread would split into other than two parts, and per tag the numbers must
        // rise by exactly one.
        QCOMPARE(lines.size(), 2 * count);
        int nextGui = 0, nextIo = 0;
        for (const QString &line : lines) {
            const QStringList parts = line.split('-');
            QCOMPARE(parts.size(), 2);
            int &next = parts[0] == "gui" ? nextGui : nextIo;
            QCOMPARE(parts[1].toInt(), next);
            ++next;
        }
    }
};

QTEST_GUILESS_MAIN(tst_logline)
#include "tst_logline.moc"
