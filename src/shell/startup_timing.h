#pragma once

namespace snapkeep {

// How long start-up takes, for bench/startup_time.sh. With SNAPKEEP_STARTUP_TIMING set, the
// program writes on standard error the milliseconds from main() to the main window's first
// paint and, when the variable holds the launch time (nanoseconds since 1970, as `date +%s%N`
// gives it), also from the launch; then it ends. Without the variable nothing changes.
void StartStartupClock();
// Runs once the main window has first been painted.
void ReportStartupTime();

}  // namespace snapkeep
