/*
 * Shared helpers for the program's windows: the application folder, translation files, texts and
 * language read from lan.ini, message boxes, screen geometry, placing windows and closing them by
 * key. Function-local statics hold optional test overrides for the folder, notices, confirmations
 * and screen rectangles; once one is set, it replaces the real source for every later call. The
 * settings functions open lan.ini afresh as UTF-8 on each call, so they always see the file's
 * current contents.
 */
#include "app/windowsupport.h"

#include "app/globals.h"

#include <QApplication>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStringList>
#include <QWidget>

namespace {
QString &appDirOverride()
{
    // An empty string means no override, and appDir then asks Qt; settingsFile and translationFile
    // follow it too.
    static QString dir;
    return dir;
}
NoticeHandler &noticeOverride()
{
    static NoticeHandler handler;
    return handler;
}
ConfirmHandler &confirmOverride()
{
    static ConfirmHandler handler;
    return handler;
}
std::function<QRect(int)> &screenOverride()
{
    static std::function<QRect(int)> override;
    return override;
}
} // namespace

QString AppPaths::appDir()
{
    if (!appDirOverride().isEmpty())
        return appDirOverride();
    return QCoreApplication::applicationDirPath();
}

void AppPaths::setAppDirForTests(const QString &dir)
{
    appDirOverride() = dir;
}

QString AppPaths::settingsFile()
{
    return appDir() + QStringLiteral("/lan/lan.ini");
}

QString translationFile(int language)
{
    static const char *const names[] = {"/lan/cns.qm", "/lan/en.qm", "/lan/cnt.qm"};
    // Indexes 0, 1 and 2 pick a file; for example, 1 gives "<appDir>/lan/en.qm". Any other index
    // gives an empty string, which LanguageScope treats as nothing to load.
    if (language < 0 || language > 2)
        return QString();
    return AppPaths::appDir() + QString::fromLatin1(names[language]);
}

// Reads the global languageIndex once, when the scope is constructed.
LanguageScope::LanguageScope() : LanguageScope(languageIndex) {}

LanguageScope::LanguageScope(int language)
{
    const QString file = translationFile(language);
    // m_loaded records whether the translator was installed, so the destructor removes only a
    // translator that was actually added.
    if (!file.isEmpty() && m_translator.load(file)) {
        QCoreApplication::installTranslator(&m_translator);
        m_loaded = true;
    }
}

LanguageScope::~LanguageScope()
{
    if (m_loaded)
        QCoreApplication::removeTranslator(&m_translator);
}

QString lanText(const QString &key, const QString &defaultValue)
{
    if (key.isEmpty())
        return defaultValue;
    QSettings settings(AppPaths::settingsFile(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    // The section is the language index, so language 2 with key "Company" reads "2/Company". An
    // empty or missing value falls back to defaultValue.
    const QVariant value = settings.value(QString::number(languageIndex) + '/' + key);
    // An unquoted value with a comma reads back as a list; keep it whole.
    const QString text = value.type() == QVariant::StringList ? value.toStringList().join(QStringLiteral(", "))
                                                                : value.toString();
    return text.isEmpty() ? defaultValue : text;
}

int storedLanguage()
{
    QSettings settings(AppPaths::settingsFile(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    const int language = settings.value(QStringLiteral("Default/Language")).toInt();
    // A missing or non-numeric entry converts to 0, and an index outside 0 to 2 also becomes 0.
    return language >= 0 && language <= 2 ? language : 0;
}

bool storeLanguage(int language)
{
    QSettings settings(AppPaths::settingsFile(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    // The number is written as text with no range check; on read, storedLanguage maps any
    // out-of-range value back to 0. sync writes at once, so the status reflects write errors.
    settings.setValue(QStringLiteral("Default/Language"), QString::number(language));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void noticeBox(QWidget *parent, const QString &text)
{
    // A single override serves both noticeBox and informationBox.
    if (noticeOverride()) {
        noticeOverride()(parent, text);
        return;
    }
    QMessageBox::about(parent, QString(), text);
}

void informationBox(QWidget *parent, const QString &text)
{
    if (noticeOverride()) {
        noticeOverride()(parent, text);
        return;
    }
    QMessageBox::information(parent, QString(), text);
}

bool confirmBox(QWidget *parent, const QString &text, ConfirmIcon icon)
{
    // The override receives no icon, only the parent and the text.
    if (confirmOverride())
        return confirmOverride()(parent, text);
    QMessageBox box(icon == ConfirmIcon::Information ? QMessageBox::Information : QMessageBox::Warning,
                    QString(), text, QMessageBox::Yes | QMessageBox::No, parent);
    // With No as the default button, pressing Enter declines.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void setNoticeHandlerForTests(NoticeHandler handler)
{
    noticeOverride() = std::move(handler);
}

void setConfirmHandlerForTests(ConfirmHandler handler)
{
    confirmOverride() = std::move(handler);
}

QRect screenRect(int screenNumber)
{
    // The override answers for any number, including numbers out of range.
    if (screenOverride())
        return screenOverride()(screenNumber);
    const QList<QScreen *> screens = QGuiApplication::screens();
    // An out-of-range number falls back to the primary screen, and with no primary screen the
    // result is an empty QRect.
    if (screenNumber >= 0 && screenNumber < screens.size())
        return screens.at(screenNumber)->geometry();
    QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry() : QRect();
}

int screenNumberOf(const QWidget *widget)
{
    if (!widget)
        return 0;
    // A widget on no listed screen gives index -1 from indexOf, which is mapped to 0.
    const int index = QGuiApplication::screens().indexOf(widget->screen());
    return index < 0 ? 0 : index;
}

void setScreenRectForTests(std::function<QRect(int)> override)
{
    screenOverride() = std::move(override);
}

void centreOnMainScreen(QWidget *window)
{
    if (!window)
        return;
    const QRect screen = screenRect(mainScreenNumber);
    // On a 1920x1080 screen at 0,0, the centres are (959,539) and, for an 800x600 window,
    // (399,299), giving (560,240). A 2000-wide window gives x -40, which is clamped to 0.
    QPoint topLeft = screen.center() - window->rect().center();
    // A window larger than the screen keeps its top left corner on it: centred, its first
    // fields and its title bar would lie beyond the edge, out of reach.
    topLeft.setX(qMax(topLeft.x(), screen.left()));
    topLeft.setY(qMax(topLeft.y(), screen.top()));
    window->move(topLeft);
}

bool dragAllowed()
{
    // Dragging is allowed only while the main screen is under 900 pixels high.
    return screenRect(mainScreenNumber).height() < 900;
}

void setCloseButtonOnly(QWidget *window)
{
    // setWindowFlags hides a widget that is already shown, so call this before show. The minimise
    // and maximise buttons are dropped.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

bool closeOnEscapeOrQ(QWidget *window, QKeyEvent *event)
{
    // Plain Escape or Q closes the window whatever the modifiers; returning true tells the caller
    // the key was used.
    if (event->key() != Qt::Key_Escape && event->key() != Qt::Key_Q)
        return false;
    window->close();
    return true;
}
