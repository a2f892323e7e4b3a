#pragma once

namespace snapkeep::bench {

// The number of photos a benchmark runs on: SNAPKEEP_BENCH_PHOTOS when it is a positive number,
// else `fallback`.
int BenchPhotoCount(int fallback);

// Processor seconds (user and system) used so far by this process (RUSAGE_SELF) or by the
// finished programs it ran (RUSAGE_CHILDREN).
double CpuSeconds(int who);

}  // namespace snapkeep::bench
