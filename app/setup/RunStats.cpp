/*
 * Reads memory figures from the kernel's process status and picks percentiles from samples.
 */
#include "app/setup/RunStats.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace gridtown {

double StatusMegabytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(status, line)) {
        // The kernel reports kB, so 2048 becomes 2.0.
        if (line.compare(0, n, key) == 0) return std::atof(line.c_str() + n) / 1024.0;
    }
    return 0;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Adding 0.5 rounds to the nearest index: p = 0.5 of four values gives 2, the third.
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace gridtown
