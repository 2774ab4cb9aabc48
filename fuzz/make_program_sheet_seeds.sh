#!/bin/sh
# Copies the shipped sheets (the sample sheets and the built-in ones) into seeds/program_sheet/,
# the seeds of fuzz_program_sheet; run again after a shipped sheet changed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
seeds=$here/seeds/program_sheet
rm -rf "$seeds"
mkdir -p "$seeds"
cp "$here"/../data/sheets/*.nbx "$here"/../data/builtin/*.nbx "$seeds"/
