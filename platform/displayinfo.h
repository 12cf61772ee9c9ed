#pragma once
// The primary display's orientation, as the draw test needs it: 0 default, 1 rotated 90°,
// 2 rotated 180°, 3 rotated 270°.

class DisplayInfo
{
public:
    virtual ~DisplayInfo() = default;
    // GUI thread. 0 when the orientation cannot be had.
    virtual int primaryOrientation() const = 0;
};

// Reads the primary screen through Qt (needs a QGuiApplication; 0 without one).
class QtDisplayInfo : public DisplayInfo
{
public:
    int primaryOrientation() const override;
};

// A fixed orientation for tests; values outside 0..3 read as 0, as the real one would.
class FakeDisplayInfo : public DisplayInfo
{
public:
    explicit FakeDisplayInfo(int orientation = 0) : value(orientation) {}
    int primaryOrientation() const override { return value >= 0 && value <= 3 ? value : 0; }
    int value;
};
