#include "shared_figures.h"

#include <sys/resource.h>

#include <cstdlib>

namespace snapkeep::bench {

int BenchPhotoCount(int fallback) {
    const char* text = std::getenv("SNAPKEEP_BENCH_PHOTOS");
    const int count = text != nullptr ? std::atoi(text) : fallback;
    return count > 0 ? count : fallback;
}

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace snapkeep::bench
