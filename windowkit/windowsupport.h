#pragma once
// The conventions every window follows: translator per call, message boxes, placement, drag.

#include <QRect>
#include <QString>
#include <QTranslator>

#include <functional>

class QWidget;

namespace AppPaths {
// The application directory; tests point it elsewhere.
QString appDir();
void setAppDirForTests(const QString &dir);
QString settingsFile(); // appDir() + "/lan/lan.ini"
} // namespace AppPaths

// Path of the translation file of a language index, or an empty text outside 0..2.
QString translationFile(int language);

// A translator for `languageIndex`, installed while the scope lives. When loaded() is true the
// caller re-applies its form texts.
class LanguageScope
{
public:
    LanguageScope();
    explicit LanguageScope(int language);
    ~LanguageScope();
    LanguageScope(const LanguageScope &) = delete;
    LanguageScope &operator=(const LanguageScope &) = delete;
    bool loaded() const { return m_loaded; }

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

// An optional text of the current language from lan.ini ("[n]/key"); the default when the key
// or the value is empty. n is the main window's language selector index (languageIndex).
QString lanText(const QString &key, const QString &defaultValue);

// "Default/Language" of lan.ini: 0..2 as stored, 0 when absent, not a number or out of range.
int storedLanguage();
// Writes the language as decimal text, keeping the file's other (UTF-8) values intact.
// False when the file could not be written (a read-only program folder).
bool storeLanguage(int language);

// The blanks most notices end with.
inline const QString noticeBlanks = QStringLiteral("       ");

// Message boxes and file dialogs go through replaceable handlers so tests answer them without a
// modal loop; an empty function restores the real box or dialog.
// noticeBox: about-style box, empty title, the text as given (callers add noticeBlanks).
void noticeBox(QWidget *parent, const QString &text);
// informationBox: information icon, empty title, OK button; through the notice handler.
void informationBox(QWidget *parent, const QString &text);
// confirmBox: Yes/No with No as default; true for Yes. Most confirmations carry the warning
// icon; a few ask with the information icon.
enum class ConfirmIcon { Warning, Information };
bool confirmBox(QWidget *parent, const QString &text, ConfirmIcon icon = ConfirmIcon::Warning);
// The same confirmation under a title.
bool confirmBox(QWidget *parent, const QString &title, const QString &text, ConfirmIcon icon);
// warningBox: warning icon, the title and text as given, OK button.
void warningBox(QWidget *parent, const QString &title, const QString &text);
// File dialogs: the chosen path, or an empty text when cancelled.
QString openFileDialog(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
QString saveFileDialog(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);

using NoticeHandler = std::function<void(QWidget *, const QString &)>;
using ConfirmHandler = std::function<bool(QWidget *, const QString &)>;
using WarningHandler = std::function<void(QWidget *parent, const QString &title, const QString &text)>;
using FileDialogHandler = std::function<QString(QWidget *parent, const QString &caption,
                                                const QString &folder, const QString &filter)>;
void setNoticeHandlerForTests(NoticeHandler handler);
void setConfirmHandlerForTests(ConfirmHandler handler); // answers both confirmations
void setWarningHandlerForTests(WarningHandler handler);
void setOpenFileHandlerForTests(FileDialogHandler handler);
void setSaveFileHandlerForTests(FileDialogHandler handler);

// Screens: the full rectangle of a screen number, the primary screen when that one is gone.
QRect screenRect(int screenNumber);
int screenNumberOf(const QWidget *widget);
void setScreenRectForTests(std::function<QRect(int)> override);
// Dialogs centre on the full rectangle of the main window's screen; one larger than the screen
// keeps its top left corner on it.
void centreOnMainScreen(QWidget *window);
// Background drags move a window only while its screen is less than 900 pixels high.
bool dragAllowed();

class QKeyEvent;
// Window flags of a dialog whose frame has a title and a close button only.
void setCloseButtonOnly(QWidget *window);
// The key handler several windows share: Esc or Q closes the window. True when it closed.
bool closeOnEscapeOrQ(QWidget *window, QKeyEvent *event);
