#pragma once
// Captures what the log stream writes to std::cout while the object lives.

#include <QString>

#include <iostream>
#include <sstream>

class CapturedOutput
{
public:
    CapturedOutput() : old(std::cout.rdbuf(buffer.rdbuf())) {}
    ~CapturedOutput() { std::cout.rdbuf(old); }
    CapturedOutput(const CapturedOutput &) = delete;
    CapturedOutput &operator=(const CapturedOutput &) = delete;
    QString text() const { return QString::fromStdString(buffer.str()); }

private:
    std::ostringstream buffer;
    std::streambuf *old;
};
