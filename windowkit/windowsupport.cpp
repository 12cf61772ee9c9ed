#include "windowkit/windowsupport.h"

#include "windowkit/globals.h"

#include "platform/inifile.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStringList>
#include <QWidget>
#include <QWindow>

namespace {
// What tests put in place of the real directory, boxes, dialogs and screens.
struct Overrides
{
    QString appDir;
    NoticeHandler notice;
    ConfirmHandler confirm;
    WarningHandler warning;
    FileDialogHandler openFile;
    FileDialogHandler saveFile;
    std::function<QRect(int)> screen;
    MessageBoxHandler box;
    QString qtTranslationsFolder;
};

Overrides &overrides()
{
    static Overrides instance;
    return instance;
}

// The window a box belongs to: its parent's window while that is on screen. A hidden window
// (the gain table working for the product information window) asks on behalf of the window the
// user works in; failing that, its nearest ancestor on screen. None for a box without a parent.
QWidget *boxOwner(QWidget *parent)
{
    if (!parent)
        return nullptr;
    QWidget *window = parent->window();
    if (window->isVisible())
        return window;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *ancestor = window->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (ancestor->window()->isVisible())
            return ancestor->window();
    }
    return nullptr;
}

// A message box that opens centred on the window it belongs to, or on the main screen when it
// has none, and stays on that screen.
class PlacedMessageBox : public QMessageBox
{
public:
    PlacedMessageBox(Icon icon, const QString &title, const QString &text, StandardButtons buttons,
                     QWidget *parent)
        : QMessageBox(icon, title, text, buttons, parent), owner(boxOwner(parent))
    {
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // the box has its final size from here on
        const QRect screen = owner ? owner->screen()->geometry() : screenRect(mainScreenNumber);
        const QPoint centre = owner ? owner->frameGeometry().center() : screen.center();
        const QSize outer = frameGeometry().size(); // move() places the frame
        QPoint topLeft = centre - QPoint(outer.width() / 2, outer.height() / 2);
        topLeft.setX(qBound(screen.left(), topLeft.x(), qMax(screen.left(), screen.x() + screen.width() - outer.width())));
        topLeft.setY(qBound(screen.top(), topLeft.y(), qMax(screen.top(), screen.y() + screen.height() - outer.height())));
        move(topLeft);
    }

private:
    QPointer<QWidget> owner;
};

int runBox(QMessageBox &box)
{
    return overrides().box ? overrides().box(box) : box.exec();
}
} // namespace

QString AppPaths::appDir()
{
    if (!overrides().appDir.isEmpty())
        return overrides().appDir;
    return QCoreApplication::applicationDirPath();
}

void AppPaths::setAppDirForTests(const QString &dir)
{
    overrides().appDir = dir;
}

QString AppPaths::settingsFile()
{
    return appDir() + QStringLiteral("/lan/lan.ini");
}

QString translationFile(int language)
{
    static const char *const names[] = {"/lan/cns.qm", "/lan/en.qm", "/lan/cnt.qm"};
    if (language < 0 || language > 2)
        return QString();
    return AppPaths::appDir() + QString::fromLatin1(names[language]);
}

LanguageScope::LanguageScope() : LanguageScope(languageIndex) {}

LanguageScope::LanguageScope(int language) : m_scope(translationFile(language)) {}

void setQtTranslationsFolderForTests(const QString &folder)
{
    overrides().qtTranslationsFolder = folder;
}

bool useQtTranslations(int language)
{
    static QTranslator translator;
    static bool installed = false;
    if (installed) {
        QCoreApplication::removeTranslator(&translator);
        installed = false;
    }
    const char *name = language == 0 ? "qtbase_zh_CN" : language == 2 ? "qtbase_zh_TW" : nullptr;
    if (!name)
        return true;
    const QString folder = overrides().qtTranslationsFolder.isEmpty()
                               ? QLibraryInfo::location(QLibraryInfo::TranslationsPath)
                               : overrides().qtTranslationsFolder;
    if (!translator.load(QString::fromLatin1(name), folder))
        return false;
    // Announced: Qt's widgets re-apply their texts in the new language.
    QCoreApplication::installTranslator(&translator);
    installed = true;
    return true;
}

QString lanText(const QString &key, const QString &defaultValue)
{
    if (key.isEmpty())
        return defaultValue;
    // Read from the disk each time: another program may have changed the file since.
    const QVariant value = IniValues::fromFile(AppPaths::settingsFile(), IniValues::Codec::Utf8)
                               .value(QString::number(languageIndex) + '/' + key);
    // An unquoted value with a comma reads back as a list; keep it whole.
    const QString text = value.type() == QVariant::StringList ? value.toStringList().join(QStringLiteral(", "))
                                                                : value.toString();
    return text.isEmpty() ? defaultValue : text;
}

int storedLanguage()
{
    const int language = IniValues::fromFile(AppPaths::settingsFile(), IniValues::Codec::Utf8)
                             .value(QStringLiteral("Default/Language"))
                             .toInt();
    return language >= 0 && language <= 2 ? language : 0;
}

bool storeLanguage(int language)
{
    QSettings settings(AppPaths::settingsFile(), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    settings.setValue(QStringLiteral("Default/Language"), QString::number(language));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void noticeBox(QWidget *parent, const QString &text)
{
    if (overrides().notice) {
        overrides().notice(parent, text);
        return;
    }
    // As QMessageBox::about makes it: the program's icon, one OK button.
    PlacedMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok, parent);
    const QIcon icon = box.windowIcon();
    box.setIconPixmap(icon.pixmap(icon.actualSize(QSize(64, 64))));
    runBox(box);
}

void informationBox(QWidget *parent, const QString &text)
{
    if (overrides().notice) {
        overrides().notice(parent, text);
        return;
    }
    PlacedMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok, parent);
    runBox(box);
}

bool confirmBox(QWidget *parent, const QString &text, ConfirmIcon icon)
{
    return confirmBox(parent, QString(), text, icon);
}

bool confirmBox(QWidget *parent, const QString &title, const QString &text, ConfirmIcon icon)
{
    if (overrides().confirm)
        return overrides().confirm(parent, text);
    PlacedMessageBox box(icon == ConfirmIcon::Information ? QMessageBox::Information : QMessageBox::Warning,
                         title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return runBox(box) == QMessageBox::Yes;
}

void warningBox(QWidget *parent, const QString &title, const QString &text)
{
    if (overrides().warning) {
        overrides().warning(parent, title, text);
        return;
    }
    PlacedMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    runBox(box);
}

QString openFileDialog(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    if (overrides().openFile)
        return overrides().openFile(parent, caption, folder, filter);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

namespace {
// The extension of a filter's first "*.ext" pattern; empty when it has none.
QString filterExtension(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    return pattern.match(filter).captured(1);
}

// The file a save dialog's answer names. Trailing dots go; a name without an extension gets the
// filter's, as the desktop dialogs add it (the import dialogs list only names with it). A folder
// names no file: empty, as a cancelled dialog.
QString savedFileName(const QString &chosen, const QString &extension)
{
    if (chosen.isEmpty() || QFileInfo(chosen).isDir())
        return QString();
    QString path = chosen;
    while (path.endsWith(QLatin1Char('.')))
        path.chop(1);
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty())
        return QString();
    if (extension.isEmpty() || name.contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + extension;
}
} // namespace

QString saveFileDialog(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    const QString extension = filterExtension(filter);
    if (overrides().saveFile)
        return savedFileName(overrides().saveFile(parent, caption, folder, filter), extension);
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(extension);
    // Qt adds no suffix when the folder's path holds a dot, and its own question then names the
    // file as typed, not the one written: the question about that one is asked here, in Qt's
    // words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    while (dialog.exec() == QDialog::Accepted) {
        const QString saved = savedFileName(dialog.selectedFiles().value(0), extension);
        if (!QFileInfo::exists(saved))
            return saved;
        const QString question = QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                                     .arg(QFileInfo(saved).fileName());
        if (confirmBox(&dialog, dialog.windowTitle(), question, ConfirmIcon::Warning))
            return saved;
    }
    return QString();
}

void setNoticeHandlerForTests(NoticeHandler handler)
{
    overrides().notice = std::move(handler);
}

void setConfirmHandlerForTests(ConfirmHandler handler)
{
    overrides().confirm = std::move(handler);
}

void setWarningHandlerForTests(WarningHandler handler)
{
    overrides().warning = std::move(handler);
}

void setMessageBoxHandlerForTests(MessageBoxHandler handler)
{
    overrides().box = std::move(handler);
}

void setOpenFileHandlerForTests(FileDialogHandler handler)
{
    overrides().openFile = std::move(handler);
}

void setSaveFileHandlerForTests(FileDialogHandler handler)
{
    overrides().saveFile = std::move(handler);
}

QRect screenRect(int screenNumber)
{
    if (overrides().screen)
        return overrides().screen(screenNumber);
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screenNumber >= 0 && screenNumber < screens.size())
        return screens.at(screenNumber)->geometry();
    QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry() : QRect();
}

int screenNumberOf(const QWidget *widget)
{
    if (!widget)
        return 0;
    const int index = QGuiApplication::screens().indexOf(widget->screen());
    return index < 0 ? 0 : index;
}

void setScreenRectForTests(std::function<QRect(int)> override)
{
    overrides().screen = std::move(override);
}

namespace {
QMargins marginsAround(const QWidget *window)
{
    return window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
}

// The window manager tells a window's frame only once the window is on the screen: before its
// first opening the frame of a window already shown, decorated alike, stands in for it.
// Otherwise the first opening would be placed as if it had no frame, and every later one lower.
QMargins frameMarginsOf(const QWidget *window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return QMargins();
    const QMargins own = marginsAround(window);
    if (!own.isNull())
        return own;
    QWidgetList shown = QApplication::topLevelWidgets();
    if (window->parentWidget())
        shown.prepend(window->parentWidget()->window());
    for (const QWidget *other : qAsConst(shown)) {
        if (other != window && other->isVisible() &&
            !(other->windowFlags() & Qt::FramelessWindowHint) &&
            !marginsAround(other).isNull())
            return marginsAround(other);
    }
    return QMargins();
}
} // namespace

QPoint centredClientOrigin(const QRect &screen, const QSize &client, const QMargins &frame)
{
    const QSize outer = client.grownBy(frame);
    QPoint topLeft(screen.left() + (screen.width() - outer.width()) / 2,
                   screen.top() + (screen.height() - outer.height()) / 2);
    // A window larger than the screen keeps its top left corner on it: centred, its first
    // fields and its title bar would lie beyond the edge, out of reach.
    topLeft.setX(qMax(topLeft.x(), screen.left()));
    topLeft.setY(qMax(topLeft.y(), screen.top()));
    return topLeft + QPoint(frame.left(), frame.top());
}

void centreOnMainScreen(QWidget *window)
{
    if (!window)
        return;
    const QPoint origin =
        centredClientOrigin(screenRect(mainScreenNumber), window->size(), frameMarginsOf(window));
    // The client area itself: move() would place the frame once it is known and the client area
    // before, which differ by the title bar.
    window->setGeometry(QRect(origin, window->size()));
}

bool dragAllowed()
{
    return screenRect(mainScreenNumber).height() < 900;
}

void setCloseButtonOnly(QWidget *window)
{
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

bool closeOnEscapeOrQ(QWidget *window, QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape && event->key() != Qt::Key_Q)
        return false;
    window->close();
    return true;
}
