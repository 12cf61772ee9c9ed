/*
 * Turns the first argument into at most one start flag; any other word sets neither.
 */
#include "app/startoptions.h"

#include <cstring>

StartOptions parseStartOptions(int argc, const char *const *argv)
{
    StartOptions options;
    if (argc < 2 || !argv || !argv[1])
        return options;
    if (std::strcmp(argv[1], "-tuio") == 0)
        options.showTuio = true;
    else if (std::strcmp(argv[1], "-oldAD") == 0)
        options.oldAdMode = true;
    return options;
}
