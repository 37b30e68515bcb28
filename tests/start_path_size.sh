#!/bin/sh
# Passes when the program's start-up path section holds at least 32 KB of
# code: the list in link/start_path.ld still names the functions it runs.
size=$(readelf -SW "$1" |
       sed -n 's/.* \.text\.start_path  *PROGBITS  *[0-9a-f]*  *[0-9a-f]*  *\([0-9a-f]*\) .*/\1/p')
[ -n "$size" ] || { echo "no .text.start_path section in $1"; exit 1; }
echo ".text.start_path holds $((0x$size)) bytes"
[ $((0x$size)) -ge 32768 ]
