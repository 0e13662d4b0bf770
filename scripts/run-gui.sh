#!/usr/bin/env bash
# Starts the GUI; on a machine without a display it runs under a virtual one.
set -euo pipefail
exe="$1"
shift
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$exe" "$@"
fi
echo "No display found: running Sondrel on a virtual X display (xvfb-run)." >&2
exec xvfb-run -a -s "-screen 0 1280x800x24" "$exe" "$@"
