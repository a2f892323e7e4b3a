#!/usr/bin/env bash
# Times the whole program on a folder of generated camera photos (4000 x 3000, quality 92, a
# 160 x 120 EXIF thumbnail in each): `snapkeep FOLDER` from its start until the thumbnails of all
# the photos are in the desktop's shared thumbnail cache, against a loop of
# `vipsthumbnail -s 128` (Debian package libvips-tools) making the same thumbnails.
#
# Usage: bench/thumbnails_program.sh [BUILD_DIR]          (BUILD_DIR defaults to build)
#   SNAPKEEP_BENCH_PHOTOS  photos in the folder (40)
#   SNAPKEEP_BENCH_RUNS    timed runs of each, taking turns (5)
# The program runs on Qt's offscreen platform with a home of its own (settings, save folder,
# cache), so nothing of the user's is touched. Without vipsthumbnail the program is timed alone.
set -euo pipefail

build_dir=${1:-build}
program=$build_dir/bin/snapkeep
generator=$build_dir/bench/make-bench-photos
photo_count=${SNAPKEEP_BENCH_PHOTOS:-40}
runs=${SNAPKEEP_BENCH_RUNS:-5}
# A run that has not filled the cache by then has failed.
limit_seconds=120

for file in "$program" "$generator"; do
    if [ ! -x "$file" ]; then
        echo "thumbnails_program.sh: $file is missing; build the benchmarks first (make bench)" >&2
        exit 1
    fi
done
program=$(realpath "$program")

work=$(mktemp -d "${TMPDIR:-/tmp}/snapkeep-thumbnails-XXXXXX")
app_pid=
cleanup() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

echo "Generating $photo_count camera photos of 4000 x 3000 with EXIF thumbnails ..."
"$generator" "$work/photos" "$photo_count" --camera
home=$work/home
# The default save folder exists, so the start-up asks no question.
mkdir -p "$home/Pictures/Snapkeep" "$home/config" "$home/runtime"
chmod 700 "$home/runtime"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
seconds() { awk -v ms="$1" 'BEGIN { printf "%.3f", ms / 1000 }'; }

# One run of the program: seconds from its start until the cache holds every photo's thumbnail.
program_run() {
    local cache=$home/cache
    rm -rf "$cache"
    local start
    start=$(now_ms)
    env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$cache" XDG_RUNTIME_DIR="$home/runtime" \
        QT_QPA_PLATFORM=offscreen "$program" "$work/photos" >"$work/program.log" 2>&1 &
    app_pid=$!
    local count=0 elapsed
    while :; do
        count=0
        [ -d "$cache/thumbnails/normal" ] && count=$(find "$cache/thumbnails/normal" -maxdepth 1 -name '*.png' | wc -l)
        elapsed=$(( $(now_ms) - start ))
        if [ "$count" -ge "$photo_count" ] || [ "$elapsed" -gt $((limit_seconds * 1000)) ]; then
            break
        fi
        sleep 0.005
    done
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
    if [ "$count" -lt "$photo_count" ]; then
        echo "thumbnails_program.sh: only $count of $photo_count thumbnails after ${limit_seconds}s" >&2
        return 1
    fi
    seconds "$elapsed"
}

vips_run() {
    local out=$work/vips
    rm -rf "$out"
    mkdir -p "$out"
    local start
    start=$(now_ms)
    for photo in "$work/photos"/*.JPG; do
        vipsthumbnail -s 128 "$photo" -o "$out/%s.png"
    done
    seconds $(( $(now_ms) - start ))
}

median() {
    sort -n | awk '{ value[NR] = $1 } END { print (NR % 2 ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2) }'
}

have_vips=no
command -v vipsthumbnail >/dev/null && have_vips=yes
program_times=()
vips_times=()
program_run >/dev/null  # warm-up: libraries, fonts and the photos in the page cache
for ((run = 1; run <= runs; run++)); do
    program_times+=("$(program_run)")
    [ $have_vips = yes ] && vips_times+=("$(vips_run)")
done

program_median=$(printf '%s\n' "${program_times[@]}" | median)
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf 'snapkeep FOLDER, %d thumbnails in the cache: median %.3f s (runs: %s)\n' \
    "$photo_count" "$program_median" "${program_times[*]}"
if [ $have_vips = yes ]; then
    vips_median=$(printf '%s\n' "${vips_times[@]}" | median)
    printf 'vipsthumbnail -s 128 loop:                 median %.3f s (runs: %s)\n' "$vips_median" "${vips_times[*]}"
    printf 'ratio (vipsthumbnail / snapkeep): %s\n' "$(awk -v a="$vips_median" -v b="$program_median" 'BEGIN { printf "%.2f", a / b }')"
else
    echo "vipsthumbnail is not installed (Debian package libvips-tools): no comparison"
fi
