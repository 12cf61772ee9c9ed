// The signal view's way to the gain table: run from the view, the table is the view's own
// window, so the window manager keeps it above the view rather than raising the main window.

#include "app/signalviewwindowpeers.h"
#include "deviceinfo/subdialog_gaintable.h"
#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"

#include <QDialog>
#include <QTimer>
#include <QWindow>
#include <QtTest>

class tst_signalviewwindowpeers : public QObject
{
    Q_OBJECT
private slots:
    void gainTableOpensAsTheViewsWindow_data()
    {
        QTest::addColumn<bool>("madeByMainWindow"); // else the link made it without parent
        QTest::newRow("made with the main window") << true;
        QTest::newRow("made without parent") << false;
    }
    void gainTableOpensAsTheViewsWindow()
    {
        QFETCH(bool, madeByMainWindow);
        setNoticeHandlerForTests([](QWidget *, const QString &) {}); // no frame: the read says so
        QWidget mainWindow;
        mainWindow.show();
        auto *view = new QDialog(&mainWindow);
        view->show();
        gainTableDialog = new subDialog_gainTable(madeByMainWindow ? &mainWindow : nullptr);
        const QPointer<subDialog_gainTable> table = gainTableDialog.data();

        QWidget *parentWhileOpen = nullptr;
        QWindow *transientWhileOpen = nullptr;
        bool modal = false;
        QTimer::singleShot(0, [&] {
            parentWhileOpen = table->parentWidget();
            transientWhileOpen = table->windowHandle() ? table->windowHandle()->transientParent() : nullptr;
            modal = QApplication::activeModalWidget() == table;
            table->reject();
        });
        SignalViewWindowPeers peers;
        peers.runGainTable(view);
        setNoticeHandlerForTests({});

        QCOMPARE(parentWhileOpen, view);
        QVERIFY(transientWhileOpen);
        QCOMPARE(transientWhileOpen, view->windowHandle());
        QVERIFY(modal);
        QVERIFY(table->windowFlags() & Qt::Dialog);
        // The table lives as long as the view, which lives as long as the main window.
        delete view;
        QVERIFY(table.isNull());
        QVERIFY(gainTableDialog.isNull());
    }
};

QTEST_MAIN(tst_signalviewwindowpeers)
#include "tst_signalviewwindowpeers.moc"
