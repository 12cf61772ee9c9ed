// Report descriptors come from the device: any bytes must be read within bounds, and an accepted
// descriptor must describe reports a hidraw node can carry.
#include "platform/reportdescriptor.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int length =
        size > size_t(maxReportDescriptorSize) + 1 ? maxReportDescriptorSize + 1 : int(size);
    const auto info = parseReportDescriptor(data, length);
    if (info) {
        if (info->collections.empty())
            std::abort();
        for (const HidCollectionShape &shape : info->collections) {
            const int lengths[] = {shape.inputReportLength, shape.outputReportLength,
                                   shape.featureReportLength};
            for (int reportLength : lengths)
                if (reportLength < 0 || reportLength > 16385)
                    std::abort();
            if (!info->usesReportIds && (shape.inputReportId != 0 || shape.outputReportId != 0))
                std::abort();
        }
    }
    return 0;
}
