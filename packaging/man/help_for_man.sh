#!/bin/sh
# help_for_man.sh PROGRAM ARGS...: runs PROGRAM for help2man, which takes its
# synopsis only from a "Usage:" line; our programs say "usage:" and wrap it.
program=$1
shift
"$program" "$@" | awk '
  NR == 1 && sub(/^usage:/, "Usage:") { usage = $0; next }
  usage != "" && /^ +\[/ { sub(/^ +/, " "); usage = usage $0; next }
  usage != "" { print usage; usage = "" }
  { print }
  END { if (usage != "") print usage }'
