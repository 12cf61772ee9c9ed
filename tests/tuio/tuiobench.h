#pragma once
// The TUIO window over the fake service layer, with its boxes answered and its controls found by
// the object names of the form; shared by the window's tests.

#include "platform/fakeservicelayer.h"
#include "tuio/subw_tuio.h"
#include "windowkit/globals.h"
#include "windowkit/windowsupport.h"
#include "windowkit/windowtimer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace tuiotest {
const QString exampleConfig = QStringLiteral(TEST_DATA_DIR "/tuio/VantropeConfig.xml");

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The translation of a window text in a language, as the built files give it.
inline QString translatedIn(int language, const char *source)
{
    QTranslator translator;
    if (!translator.load(translationFile(language)))
        return QStringLiteral("<no translation file>");
    const QString text = translator.translate("subw_tuio", source);
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}

struct Bench
{
    // The window's timers run on it: time moves only when a test moves it.
    ManualWindowClock clock;
    std::shared_ptr<FakeServiceLayer> layer = std::make_shared<FakeServiceLayer>();
    QTemporaryDir dir;
    subw_tuio window{nullptr, layer};
    QStringList notices;

    Bench()
    {
        setNoticeHandlerForTests([this](QWidget *parent, const QString &text) {
            notices << text;
            noticeParents << parent;
        });
        setConfirmHandlerForTests([this](QWidget *, const QString &text) {
            questions << text;
            return answers.isEmpty() ? false : answers.takeFirst();
        });
    }
    ~Bench()
    {
        window.hide();
        setNoticeHandlerForTests({});
        setConfirmHandlerForTests({});
        languageIndex = 0;
    }
    QList<QWidget *> noticeParents;
    QStringList questions;
    QList<bool> answers; // No once they run out

    // A service whose program lies in its own folder under the temporary folder.
    void addService(const QString &name, int state, bool withConfig = false)
    {
        const QString folder = dir.filePath(name);
        layer->addService(name, state, folder + QStringLiteral("/OvexService"));
        if (withConfig)
            writeAll(folder + QStringLiteral("/VantropeConfig.xml"), readAll(exampleConfig));
    }
    QString configOf(const QString &name) const
    {
        return dir.filePath(name) + QStringLiteral("/VantropeConfig.xml");
    }

    template <typename T> T *child(const char *name) const
    {
        return window.findChild<T *>(QString::fromLatin1(name));
    }
    QComboBox *selector() const { return child<QComboBox>("cmbx_devices"); }
    QStringList selectorItems() const
    {
        QStringList items;
        for (int i = 0; i < selector()->count(); ++i)
            items << selector()->itemText(i);
        return items;
    }
    QString text(const char *name) const
    {
        if (auto *edit = child<QLineEdit>(name))
            return edit->text();
        return child<QLabel>(name)->text();
    }
    void setText(const char *name, const QString &value) { child<QLineEdit>(name)->setText(value); }
    bool checked(const char *name) const { return child<QCheckBox>(name)->isChecked(); }
    void click(const char *name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    bool enabled(const char *name) const { return child<QWidget>(name)->isEnabled(); }
    void select(int index) { selector()->setCurrentIndex(index); }
};
} // namespace tuiotest
