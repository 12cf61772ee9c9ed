#pragma once
// Log lines go to standard output, which the program redirects into its hidden log widget.
// Each line is built whole and written in one call, so lines from the two threads never mix.

#include <QString>

// "\n" + "hh:mm:ss" + file + line + function + ":  " + text
QString formatLogLine(const char *file, int line, const char *function, const QString &text);
void writeLogLine(const char *file, int line, const char *function, const QString &text);
// A bare text without the time and source prefix ("." per block chunk, "\nQuit!\n", ...).
void writeLogText(const QString &text);

#define LOG_LINE(text) writeLogLine(__FILE__, __LINE__, __func__, (text))
