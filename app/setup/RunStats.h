#pragma once
#include <string>
#include <vector>

namespace gridtown {

// A field of /proc/self/status in MB: "VmRSS:" (now) or "VmHWM:" (the peak). 0 when unreadable.
double StatusMegabytes(const char* key = "VmRSS:");

// The value at fraction p (0..1) of the sorted values; 0 for none.
double Percentile(std::vector<double> values, double p);

}  // namespace gridtown
