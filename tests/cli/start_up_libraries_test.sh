#!/bin/sh
# duello-cli loads neither Open MPI nor Qt nor libpng: the sweep over MPI ranks is duello-cli-mpi's, the
# windows are duello's, libpng is loaded only when spatial --frames writes a picture, and every call of
# duello-cli would otherwise pay for loading them.
# Usage: start_up_libraries_test.sh DUELLO-CLI
set -e
cli=$1
libraries=$(ldd "$cli")
echo "$libraries"
if echo "$libraries" | grep -E 'libmpi|libopen-pal|libopen-rte|libpmix|libQt|libpng'; then
    echo "duello-cli loads the libraries above" >&2
    exit 1
fi
# The check reads a real list: the C++ library is in it.
echo "$libraries" | grep -q 'libstdc++'
"$cli" --version
