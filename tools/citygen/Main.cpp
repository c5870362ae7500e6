// Writes the demo city under a content folder: `citygen <content dir> [seed]`.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/citygen/CityGen.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: citygen <content dir> [seed]\n");
        return 2;
    }
    const uint64_t seed = argc == 3 ? std::strtoull(argv[2], nullptr, 10) : citygen::kDefaultSeed;
    std::string error;
    if (!citygen::WriteCity(argv[1], seed, error)) {
        std::fprintf(stderr, "citygen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
