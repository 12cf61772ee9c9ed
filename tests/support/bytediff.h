#pragma once
// Where two byte strings differ: the first differences with sixteen bytes of context each, so a
// failed golden-file comparison says where and what.

#include <QByteArray>
#include <QString>
#include <QStringList>

inline QString byteDiff(const QByteArray &expected, const QByteArray &actual)
{
    QStringList lines;
    if (expected.size() != actual.size())
        lines << QStringLiteral("size %1, expected %2").arg(actual.size()).arg(expected.size());
    int shown = 0;
    for (int i = 0; i < qMin(expected.size(), actual.size()) && shown < 8; ++i) {
        if (expected[i] == actual[i])
            continue;
        const int row = i & ~15;
        lines << QStringLiteral("byte %1, row from %2:\n  expected %3\n  actual   %4")
                     .arg(i)
                     .arg(row)
                     .arg(QString(expected.mid(row, 16).toHex(' ')))
                     .arg(QString(actual.mid(row, 16).toHex(' ')));
        ++shown;
        i = row + 15;
    }
    return lines.join(QLatin1Char('\n'));
}
