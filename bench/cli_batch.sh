#!/usr/bin/env bash
# Times snapkeep-cli's batch commands as whole processes against loops of the Debian tools doing
# the same jobs, on generated 12 MP photos (4000 × 3000, quality 92, 4:2:0, EXIF block first):
#   shrink  `snapkeep-cli shrink --scale 2 --quality 60 --out DIR`
#           against `djpeg -scale 1/2 -dct fast -nosmooth | cjpeg -quality 60` per photo
#   rotate  `snapkeep-cli rotate 90 --keep`
#           against `jpegtran -copy all -rotate 90` per photo
#
# Usage: bench/cli_batch.sh [BUILD_DIR]          (BUILD_DIR defaults to build)
#   SNAPKEEP_BENCH_PHOTOS  photos per run (40)
#   SNAPKEEP_BENCH_RUNS    timed runs of each command, after one warm-up run (5)
# Uses hyperfine when it is installed, else /usr/bin/time; the two commands of a comparison take
# turns, so a change in the machine's load falls on both. Outputs are removed before every run.
set -euo pipefail

build_dir=${1:-build}
cli=$build_dir/bin/snapkeep-cli
generator=$build_dir/bench/make-bench-photos
photo_count=${SNAPKEEP_BENCH_PHOTOS:-40}
runs=${SNAPKEEP_BENCH_RUNS:-5}

for program in "$cli" "$generator"; do
    if [ ! -x "$program" ]; then
        echo "cli_batch.sh: $program is missing; build the benchmarks first (make bench)" >&2
        exit 1
    fi
done
for tool in djpeg cjpeg jpegtran; do
    if ! command -v "$tool" >/dev/null; then
        echo "cli_batch.sh: $tool is missing (Debian package libjpeg-turbo-progs)" >&2
        exit 1
    fi
done
if ! command -v hyperfine >/dev/null && [ ! -x /usr/bin/time ]; then
    echo "cli_batch.sh: needs hyperfine or /usr/bin/time (Debian packages hyperfine, time)" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/snapkeep-cli-batch-XXXXXX")
trap 'rm -rf "$work"' EXIT
# The tool reads its defaults from the user's settings and may put files it replaces in the
# trash: both stay inside the work folder.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
photos=$work/photos
out=$work/out
mkdir -p "$out" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

echo "Generating $photo_count photos of 4000 x 3000 ..."
"$generator" "$photos" "$photo_count"
cli=$(realpath "$cli")

# Removes every output, so that each run writes into the same empty places.
clean="rm -f '$out'/* '$photos'/*r.jpg"

median() {
    sort -n | awk '{ value[NR] = $1 } END { print (NR % 2 ? value[(NR + 1) / 2] : (value[NR / 2] + value[NR / 2 + 1]) / 2) }'
}

# One run of a shell command; prints its wall and processor (user + system) seconds.
timed_run() {
    sh -c "$clean"
    /usr/bin/time -f '%e %U %S' -o "$work/time" sh -c "$1" >/dev/null
    awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$work/time"
}

# compare LABEL OURS THEIRS: times both in turn and prints the medians and how many times faster
# snapkeep-cli is in wall time.
compare() {
    local label=$1 ours=$2 theirs=$3
    echo
    echo "== $label ($photo_count photos)"
    if command -v hyperfine >/dev/null; then
        hyperfine --warmup 1 --runs "$runs" --prepare "$clean" \
            --command-name "snapkeep-cli" "$ours" --command-name "reference loop" "$theirs"
        return
    fi
    timed_run "$ours" >/dev/null
    timed_run "$theirs" >/dev/null
    local ours_times="" theirs_times=""
    for _ in $(seq "$runs"); do
        ours_times+="$(timed_run "$ours")"$'\n'
        theirs_times+="$(timed_run "$theirs")"$'\n'
    done
    local ours_wall ours_cpu theirs_wall theirs_cpu
    ours_wall=$(printf '%s' "$ours_times" | awk '{ print $1 }' | median)
    ours_cpu=$(printf '%s' "$ours_times" | awk '{ print $2 }' | median)
    theirs_wall=$(printf '%s' "$theirs_times" | awk '{ print $1 }' | median)
    theirs_cpu=$(printf '%s' "$theirs_times" | awk '{ print $2 }' | median)
    printf '  %-16s wall %6.2f s   processor %6.2f s   (median of %d runs)\n' \
        "snapkeep-cli" "$ours_wall" "$ours_cpu" "$runs"
    printf '  %-16s wall %6.2f s   processor %6.2f s   (median of %d runs)\n' \
        "reference loop" "$theirs_wall" "$theirs_cpu" "$runs"
    awk -v ours="$ours_wall" -v theirs="$theirs_wall" \
        'BEGIN { if (ours > 0) printf "  snapkeep-cli is %.2fx as fast as the reference loop in wall time\n", theirs / ours }'
}

# Checks that the last run wrote one output per photo, so a failing command is not timed as a fast one.
expect_outputs() {
    local pattern=$1 found
    found=$(find "$(dirname "$pattern")" -maxdepth 1 -name "$(basename "$pattern")" | wc -l)
    if [ "$found" -ne "$photo_count" ]; then
        echo "cli_batch.sh: expected $photo_count outputs $pattern, found $found" >&2
        exit 1
    fi
}

compare "shrink 1/2 at quality 60" \
    "'$cli' shrink --scale 2 --quality 60 --out '$out' '$photos'/*.JPG" \
    "for photo in '$photos'/*.JPG; do name=\${photo##*/}; djpeg -scale 1/2 -dct fast -nosmooth \"\$photo\" | cjpeg -quality 60 > '$out'/\"\${name%.JPG}t.jpg\"; done"
expect_outputs "$out/*t.jpg"
sh -c "$clean" && "$cli" shrink --scale 2 --quality 60 --out "$out" "$photos"/*.JPG >/dev/null
expect_outputs "$out/*s.jpg"

compare "lossless rotation by 90 degrees" \
    "'$cli' rotate 90 --keep '$photos'/*.JPG" \
    "for photo in '$photos'/*.JPG; do name=\${photo##*/}; jpegtran -copy all -rotate 90 -outfile '$out'/\"\${name%.JPG}j.jpg\" \"\$photo\"; done"
expect_outputs "$out/*j.jpg"
sh -c "$clean" && "$cli" rotate 90 --keep "$photos"/*.JPG >/dev/null
expect_outputs "$photos/*r.jpg"
