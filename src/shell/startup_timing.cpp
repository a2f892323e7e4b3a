/*
 * Measures start-up with one process-wide timer, started by StartStartupClock and read when the
 * first paint is reported. The report goes to standard error, then the event loop is asked to exit
 * with status 0.
 */
#include "shell/startup_timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cstdio>

namespace snapkeep {
namespace {

constexpr char kVariable[] = "SNAPKEEP_STARTUP_TIMING";

QElapsedTimer& Clock() {
    static QElapsedTimer clock;
    return clock;
}

}  // namespace

void StartStartupClock() {
    Clock().start();
}

void ReportStartupTime() {
    if (!qEnvironmentVariableIsSet(kVariable) || !Clock().isValid())
        return;
    // Nanoseconds divided by 1e6 give milliseconds: 123456789 ns prints as 123.5 ms.
    const double fromMain = static_cast<double>(Clock().nsecsElapsed()) / 1e6;
    std::fprintf(stderr, "first paint: %.1f ms from main()", fromMain);
    bool isNumber = false;
    const qint64 launched = qEnvironmentVariable(kVariable).toLongLong(&isNumber);
    // An empty or non-numeric value, or zero, prints only the time from main().
    if (isNumber && launched > 0) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const qint64 nowNs = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
        std::fprintf(stderr, ", %.1f ms from launch", static_cast<double>(nowNs - launched) / 1e6);
    }
    std::fprintf(stderr, "\n");
    QCoreApplication::exit(0);
}

}  // namespace snapkeep
