#!/usr/bin/env bash
# Builds the benchmarks, makes the large demo book once (20,000 customers, 200,000 loans with
# about 2.4 million agreement lines, 200 providers, 5,000 financing records) and measures the
# schedule arithmetic and every operation on the book against its floor.
#
# The book is kept in a cache folder and reused while the generator and the ledger are
# unchanged (their last commit is part of the folder name); delete the folder to make it anew.
#
#   LEND_BUILD_DIR    build folder (default: build/ in the source tree)
#   LEND_BENCH_CACHE  cache folder (default: $XDG_CACHE_HOME/lend-bench or ~/.cache/lend-bench)
#   Further arguments go to bench_book (for example --benchmark_filter=Loan).
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LEND_BUILD_DIR:-$source_dir/build}
cache_dir=${LEND_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lend-bench}

today=2025-06-30
seed=1
customers=20000
loans=200000
providers=200
financing=5000

cmake -S "$source_dir" -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir" -j2 --target lendctl bench_schedules bench_book

lendctl=$build_dir/program/lendctl
version=$(git -C "$source_dir" log -1 --format=%h -- core/store/demo*.h core/store/demo*.cpp core/store/database.cpp core/store/schema.cpp core/ledger 2>/dev/null || true)
book=$cache_dir/book-$loans-seed$seed-$today-${version:-local}

if [[ ! -f $book/ready ]]; then
    echo "== making the demo book in $book"
    rm -rf "$book"
    mkdir -p "$book"
    "$lendctl" init --dir "$book" >/dev/null
    demo=("$lendctl" demo --dir "$book" --now "$today" --seed "$seed" --customers "$customers"
          --loans "$loans" --providers "$providers" --financing "$financing")
    if [[ -x /usr/bin/time ]]; then
        /usr/bin/time -f "book made in %e s, peak memory %M KiB" "${demo[@]}"
    else
        time "${demo[@]}"
    fi
    touch "$book/ready"
else
    echo "== reusing the demo book in $book"
fi

echo
echo "== schedule arithmetic"
"$build_dir/bench/bench_schedules"

echo
echo "== operations on the book"
"$build_dir/bench/bench_book" --book "$book" --today "$today" "$@"
