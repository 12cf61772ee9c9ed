#pragma once
// The command line: only the first word after the program path counts, compared byte for byte.

struct StartOptions
{
    bool showTuio = false;  // "-tuio": open the TUIO service manager at start
    bool oldAdMode = false; // "-oldAD": older mode bytes of the frame's mode command
};

StartOptions parseStartOptions(int argc, const char *const *argv);
