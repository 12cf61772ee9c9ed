#pragma once
// The conventions every window follows: translator per call, message boxes, placement, drag.

#include "link/translatorscope.h"

#include <QMargins>
#include <QRect>
#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace AppPaths {
// The application directory; tests point it elsewhere.
QString appDir();
void setAppDirForTests(const QString &dir);
QString settingsFile(); // appDir() + "/lan/lan.ini"
} // namespace AppPaths

// Path of the translation file of a language index, or an empty text outside 0..2.
QString translationFile(int language);

// The language convention of every window, present and to come: a window holds ONE
// LanguageScope for the whole constructor, show handler or slot that writes texts, and every
// text of that function is made while it lives: the form's retranslateUi, its own tr() texts,
// lists and headers it fills, notices and confirmations, the report it writes. A helper that
// writes texts takes the caller's scope (const LanguageScope &) instead of making one; a scope
// made in a helper that returns before the texts are set leaves them untranslated.
// The scope installs the translator of `languageIndex` (or the language given) quietly; when
// loaded() is true the caller re-applies its form texts.
class LanguageScope
{
public:
    LanguageScope();
    explicit LanguageScope(int language);
    LanguageScope(const LanguageScope &) = delete;
    LanguageScope &operator=(const LanguageScope &) = delete;
    bool loaded() const { return m_scope.loaded(); }

private:
    TranslatorScope m_scope;
};

// Qt's own texts (Yes and No, file dialogs, standard buttons) in the language: qtbase_zh_CN.qm
// for 0, qtbase_zh_TW.qm for 2 from Qt's translations folder, none for English. Installed for
// the whole program and swapped when the language changes, since Qt's widgets translate
// themselves whenever they like. False when the language has a file and it did not load: those
// texts then stay English.
bool useQtTranslations(int language);
// The folder the file is looked up in; tests point it elsewhere (an empty text restores Qt's).
void setQtTranslationsFolderForTests(const QString &folder);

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
// File dialogs: the chosen path, or an empty text when cancelled. The save dialog adds the
// filter's first extension ("*.cfg") to a name typed without one and drops trailing dots; a
// folder chosen as the file counts as cancelled. The test handler's answer is taken the same way.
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
// Sees each box as it would be shown (title, text, icon, the buttons with their texts) and
// returns the button pressed; for tests that read the buttons. The handlers above, when set,
// come first.
using MessageBoxHandler = std::function<int(QMessageBox &box)>;
void setMessageBoxHandlerForTests(MessageBoxHandler handler);
void setOpenFileHandlerForTests(FileDialogHandler handler);
void setSaveFileHandlerForTests(FileDialogHandler handler);

// Screens: the full rectangle of a screen number, the primary screen when that one is gone.
QRect screenRect(int screenNumber);
int screenNumberOf(const QWidget *widget);
void setScreenRectForTests(std::function<QRect(int)> override);
// Dialogs centre their frame on the full rectangle of the main window's screen, at the same
// place at every opening; one larger than the screen keeps its frame's top left corner on it.
void centreOnMainScreen(QWidget *window);
// Where the client area of that size goes, given the frame's margins around it.
QPoint centredClientOrigin(const QRect &screen, const QSize &client, const QMargins &frame);
// Background drags move a window only while its screen is less than 900 pixels high.
bool dragAllowed();

class QKeyEvent;
// Window flags of a dialog whose frame has a title and a close button only.
void setCloseButtonOnly(QWidget *window);
// The key handler several windows share: Esc or Q closes the window. True when it closed.
bool closeOnEscapeOrQ(QWidget *window, QKeyEvent *event);
