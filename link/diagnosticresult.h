#pragma once
// The self-test window's result fields, filled by AdDataStore::evaluateSelfTest while the
// window's check timer runs. GUI thread only.

#include <QtGlobal>

#include <array>

constexpr int MAX_LISTED_FAULT_LEDS = 20;

struct DiagnosticResult
{
    int resultCode = 0;      // 1 once any fault or a low axis was found in the run
    int evaluationCount = 0; // evaluations done
    std::array<int, MAX_LISTED_FAULT_LEDS> xFaultLeds{}; // 1-based positions, in LED order
    std::array<int, MAX_LISTED_FAULT_LEDS> yFaultLeds{};
    int xFaultCount = 0;
    int yFaultCount = 0;
    int xBoardMarks = 0;
    int yBoardMarks = 0;
    int emitterFaultMarks = 0;
    int receiverFaultMarks = 0;
    int lowAxis = 0; // 1 X average low, 2 Y average low (the later test wins)
    quint8 signalPresent = 0;
    quint8 resultsArrived = 0; // set before each evaluation

    // What the window clears before a run; the lists and marks are rewritten by every evaluation.
    void resetRun()
    {
        resultCode = 0;
        evaluationCount = 0;
        lowAxis = 0;
        signalPresent = 0;
    }
};
