#!/bin/sh
# Starts the program under test and records its exit status, which the driver cannot report.
"$VELLIX_BINARY" "$@"
status=$?
echo "$status" > "$VELLIX_EXIT_FILE.tmp" && mv "$VELLIX_EXIT_FILE.tmp" "$VELLIX_EXIT_FILE"
exit "$status"
