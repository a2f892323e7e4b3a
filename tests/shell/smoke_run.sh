#!/bin/sh
# Runs inside an X server (started by xvfb-run): starts the program with the given home folder,
# waits for a window with the given title, sends the program the given signal and reports what
# happened.
# Usage: smoke_run.sh PROGRAM HOME SIGNAL TITLE
program=$1
home=$2
signal=$3
title=$4

# The program is started only on a display that answers; the caller tries another one otherwise.
tries=0
until xdpyinfo >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ $tries -ge 50 ]; then
        echo "display: unavailable"
        exit 0
    fi
    sleep 0.1
done

env -u QT_QPA_PLATFORM HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" \
    "$program" >"$home/program.log" 2>&1 &
pid=$!

found=no
tries=0
while [ $tries -lt 300 ]; do
    if xwininfo -root -tree 2>/dev/null | grep -F -q "\"$title\""; then
        found=yes
        break
    fi
    tries=$((tries + 1))
    sleep 0.1
done
echo "window: $found"

kill -s "$signal" "$pid"
wait "$pid"
echo "status: $?"
