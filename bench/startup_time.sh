#!/usr/bin/env bash
# Times the program's start: from its launch (and from main()) to the first paint of the main
# window, N runs one after the other, and reports the median and the range. The program reports
# the time itself and ends when run with SNAPKEEP_STARTUP_TIMING (src/shell/startup_timing.h).
#
# Usage: bench/startup_time.sh [BUILD_DIR] [--offscreen]   (BUILD_DIR defaults to build)
#   SNAPKEEP_BENCH_RUNS  timed runs (15); one untimed run goes first, to warm the file cache
# The runs share one virtual X server (xvfb-run), or use Qt's offscreen platform with
# --offscreen. The program has a home of its own (settings, save folder, cache), so nothing of
# the user's is touched. The machine's load is printed beside the figures: other work on it
# slows the start.
set -euo pipefail

build_dir=build
platform=xcb
for argument in "$@"; do
    case $argument in
        --offscreen) platform=offscreen ;;
        *) build_dir=$argument ;;
    esac
done
program=$build_dir/bin/snapkeep
runs=${SNAPKEEP_BENCH_RUNS:-15}
if [ ! -x "$program" ]; then
    echo "startup_time.sh: $program is missing; build it first (make build)" >&2
    exit 1
fi
program=$(realpath "$program")

work=$(mktemp -d "${TMPDIR:-/tmp}/snapkeep-startup-XXXXXX")
trap 'rm -rf "$work"' EXIT
home=$work/home
# The default save folder and this month's folder exist, so the start-up asks no question.
mkdir -p "$home/Pictures/Snapkeep/$(date +%Y)年/$(date +%m)月" "$home/config" "$home/cache" "$home/runtime"
chmod 700 "$home/runtime"

# Runs inside the display: one line per run, "launch_ms main_ms".
cat >"$work/runs.sh" <<'RUNS'
#!/usr/bin/env bash
set -euo pipefail
program=$1 runs=$2 log=$3
for ((run = 0; run <= runs; run++)); do
    SNAPKEEP_STARTUP_TIMING=$(date +%s%N) "$program" 2>"$log" >/dev/null
    line=$(grep '^first paint:' "$log") || { cat "$log" >&2; exit 1; }
    # The first run only brings the program's files into memory.
    [ "$run" -eq 0 ] && continue
    echo "$line" | sed -E 's/^first paint: ([0-9.]+) ms from main\(\), ([0-9.]+) ms from launch$/\2 \1/'
done
RUNS
chmod +x "$work/runs.sh"

environment=(HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime")
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$platform" = offscreen ]; then
    env "${environment[@]}" QT_QPA_PLATFORM=offscreen "$work/runs.sh" "$program" "$runs" "$work/run.log" >"$work/times"
else
    env "${environment[@]}" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$work/runs.sh" "$program" "$runs" "$work/run.log" >"$work/times"
fi
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"

report() {
    local column=$1 label=$2
    cut -d' ' -f"$column" "$work/times" | sort -n | awk -v label="$label" -v platform="$platform" '
        { value[NR] = $1 }
        END {
            median = NR % 2 ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2
            printf "first paint (%s), %s: median %.1f ms, fastest %.1f ms, slowest %.1f ms, %d runs\n",
                   platform, label, median, value[1], value[NR], NR
        }'
}
report 1 "from launch"
report 2 "from main()"
