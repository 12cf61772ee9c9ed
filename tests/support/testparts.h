#pragma once
// A long test program that CTest runs in parts side by side (add_project_test's LISTED_PARTS):
// "-parts" prints the names of the parts, one a line, and "-part NAME" stands for the arguments
// that run that part. A test's own main takes these out before Qt Test sees the rest:
//
//     TestParts parts(argc, argv, names, [](const QString &part) { return argumentsFor(part); });
//     if (parts.done())
//         return parts.exitCode();
//     argc = parts.argc();
//     argv = parts.argv();
//     QTEST_MAIN_IMPL(tst_name)

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

class TestParts
{
public:
    using PartArguments = std::function<std::vector<QByteArray>(const QString &part)>;

    TestParts(int argc, char **argv, const QStringList &names, const PartArguments &partArguments)
        : m_arguments(argv, argv + argc)
    {
        const auto option =
            std::find_if(m_arguments.begin(), m_arguments.end(),
                         [](const QByteArray &a) { return a == "-parts" || a == "-part"; });
        if (option != m_arguments.end() && *option == "-parts") {
            std::printf("%s\n", qPrintable(names.join(QLatin1Char('\n'))));
            m_exitCode = 0;
        } else if (option != m_arguments.end()) {
            const QString part =
                option + 1 != m_arguments.end() ? QString::fromUtf8(option[1]) : QString();
            if (!names.contains(part)) {
                std::fprintf(stderr, "-part takes one of:\n%s\n",
                             qPrintable(names.join(QLatin1Char('\n'))));
                m_exitCode = 1;
            } else {
                m_arguments.erase(option, option + 2);
                const std::vector<QByteArray> added = partArguments(part);
                m_arguments.insert(m_arguments.end(), added.begin(), added.end());
            }
        }
        for (QByteArray &argument : m_arguments)
            m_pointers.push_back(argument.data());
        m_pointers.push_back(nullptr);
    }
    TestParts(const TestParts &) = delete;
    TestParts &operator=(const TestParts &) = delete;

    // "-parts" answered, or "-part" given a name that is none: the program ends with exitCode().
    bool done() const { return m_exitCode >= 0; }
    int exitCode() const { return m_exitCode; }
    // What Qt Test gets: the program's arguments with the part's in place of "-part NAME".
    int argc() const { return int(m_arguments.size()); }
    char **argv() { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_arguments;
    std::vector<char *> m_pointers;
    int m_exitCode = -1;
};
