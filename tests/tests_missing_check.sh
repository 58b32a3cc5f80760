#!/usr/bin/env bash
# The test that stands in for the unit and end-to-end tests of a build
# configured without GoogleTest, and fails: it names the Debian packages to
# install, GoogleTest's and those of the tools the other tests run that are
# missing here too, so that one install brings them all.
#
# Usage: tests_missing_check.sh BUILD
set -u
build=$1

missing=(libgtest-dev)
for tool in groff:groff-base man:man-db tmux:tmux strace:strace; do
  command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
cat >&2 <<EOF
FAIL: GoogleTest was not found when $build was configured, so the unit tests
and the end-to-end tests are not built and none of them has run.
The tests need these Debian packages, missing here: ${missing[*]}
  apt-get install ${missing[*]}
then run make test again (it configures the build again), or cmake $build
EOF
exit 1
