#pragma once
// A bounded reader of HID report descriptors: just what the link needs to judge an interface.
// The descriptor comes from the device, so every size and count is checked before use.
//
// A hidraw node carries every top-level collection of its interface, where other systems show
// each collection as an interface of its own; so the shape is kept per top-level collection.

#include <QtGlobal>

#include <optional>
#include <vector>

struct HidCollectionShape
{
    quint16 usagePage = 0;
    int inputReportLength = 0;  // bytes of the longest input report plus the id byte; 0: none
    int outputReportLength = 0; // the same for output reports
    int featureReportLength = 0;
    bool hasInputButton = false; // an input field that is an array or 1 bit wide
    bool hasOutputValue = false; // an output variable field wider than 1 bit
    quint8 inputReportId = 0;    // id of the first input button field
    quint8 outputReportId = 0;   // id of the first output value field
};

struct ReportDescriptorInfo
{
    bool usesReportIds = false;
    std::vector<HidCollectionShape> collections; // top-level, in order; never empty

    // The collection a vendor-defined device talks through: the first with a vendor usage page
    // and both an input button and an output value, else the first collection.
    const HidCollectionShape &preferred() const;
};

constexpr int maxReportDescriptorSize = 4096;

// Nothing for an empty, oversized, truncated or malformed descriptor.
std::optional<ReportDescriptorInfo> parseReportDescriptor(const quint8 *data, int length);
