// Report descriptors come from the device: any bytes must be read within bounds, and an accepted
// descriptor must describe reports a hidraw node can carry.
#include "platform/reportdescriptor.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int length = size > size_t(maxReportDescriptorSize) + 1 ? maxReportDescriptorSize + 1
                                                                   : int(size);
    const auto info = parseReportDescriptor(data, length);
    if (info) {
        const int lengths[] = {info->inputReportLength, info->outputReportLength,
                               info->featureReportLength};
        for (int reportLength : lengths)
            if (reportLength < 0 || reportLength > 16385)
                std::abort();
        if (!info->usesReportIds && (info->inputReportId != 0 || info->outputReportId != 0))
            std::abort();
    }
    return 0;
}
