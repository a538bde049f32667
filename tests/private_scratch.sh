#!/bin/sh
# Runs one test process with a scratch folder of its own under the build's
# scratch folder (given first), and removes it afterwards. CTest runs every
# test case as a process of its own, several at once: cases that wrote a
# fixture under the same name in a shared folder cut each other's files
# short.
root=$1
shift
dir=$(mktemp -d "$root/run.XXXXXX") || exit 1
TEST_TMPDIR="$dir/" "$@"
status=$?
rm -rf "$dir"
exit $status
