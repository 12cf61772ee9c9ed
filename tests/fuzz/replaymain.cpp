// Replays a corpus folder through LLVMFuzzerTestOneInput when libFuzzer is not linked.
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Provided by the fuzz target this file is linked with, in place of libFuzzer's driver.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
        return 2;
    }
    DIR *folder = opendir(argv[1]);
    if (!folder) {
        std::fprintf(stderr, "cannot open corpus %s\n", argv[1]);
        return 2;
    }
    int replayed = 0;
    // Every directory entry other than . and .. is replayed, in the order readdir gives; entries
    // are not filtered by type.
    while (dirent *entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        std::ifstream file(std::string(argv[1]) + "/" + name, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                      std::istreambuf_iterator<char>());
        // The return value is ignored: an input fails the replay only by aborting or by a
        // sanitizer report.
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
        ++replayed;
    }
    closedir(folder);
    std::printf("replayed %d inputs\n", replayed);
    // Exit status 1 when the folder held no inputs, so an empty corpus does not pass as a run.
    return replayed > 0 ? 0 : 1;
}
