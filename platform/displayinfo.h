#pragma once
// Display orientations: 0 default (landscape), 1 rotated 90° (portrait), 2 rotated 180°
// (landscape flipped), 3 rotated 270° (portrait flipped). The draw test reads the primary
// display's at start; calibration reads the one of the screen that shows its settings window.

#include <optional>

class DisplayInfo
{
public:
    virtual ~DisplayInfo() = default;
    // GUI thread. 0 when the orientation cannot be had.
    virtual int primaryOrientation() const = 0;
    // GUI thread. The orientation of a screen by its number, nothing when it cannot be read.
    virtual std::optional<int> screenOrientation(int screenNumber) const = 0;
};

// Reads the screens through Qt (needs a QGuiApplication; nothing without one).
class QtDisplayInfo : public DisplayInfo
{
public:
    int primaryOrientation() const override;
    std::optional<int> screenOrientation(int screenNumber) const override;
};

// A fixed orientation for tests; values outside 0..3 read as 0, as the real one would. Not
// readable: the primary reads as 0 and every screen as nothing.
class FakeDisplayInfo : public DisplayInfo
{
public:
    explicit FakeDisplayInfo(int orientation = 0) : value(orientation) {}
    int primaryOrientation() const override
    {
        return readable && value >= 0 && value <= 3 ? value : 0;
    }
    std::optional<int> screenOrientation(int) const override
    {
        if (!readable)
            return std::nullopt;
        return primaryOrientation();
    }
    int value;
    bool readable = true;
};
