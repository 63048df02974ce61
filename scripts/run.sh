#!/usr/bin/env bash
# Builds and starts lendmain on a data folder (default: a fresh one under $HOME/lend-data).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
data="${1:-$HOME/lend-data}"
mkdir -p "$data/DB"
# A fresh data folder gets the region database built with the program.
[[ -f "$data/DB/ZYDBSS.dat" ]] || cp build/program/DB/ZYDBSS.dat "$data/DB/"
exec build/program/lendmain --program-dir "$data"
