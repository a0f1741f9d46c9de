#!/usr/bin/env bash
# Makes the spoken messages and the two feedback pings of the module's archive.
# Run by hand after changing a text or a setting here; the files it writes are kept in the
# repository, so neither the build nor CI needs espeak-ng or sox.
#   usage: tools/assets/make_sounds.sh [output folder, default data/sounds]
# Needs Debian's espeak-ng and sox.
set -euo pipefail

out=${1:-"$(dirname "$0")/../../data/sounds"}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One format for every sound: what the player takes from memory without conversion.
# -D: no dither, so the same input always gives the same bytes.
fmt=(-D -r 22050 -c 1 -b 16 -e signed-integer)

# A calm, slightly slow voice: the listeners have aphasia. Silence is trimmed at both ends
# (the window waits for a synchronous sound to end) and a short pad keeps the first syllable.
speak() { # file, text
    espeak-ng -v pl+f2 -s 130 -p 45 -w "$work/raw.wav" "$2"
    sox "$work/raw.wav" "${fmt[@]}" "$out/$1" \
        silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse \
        pad 0.08 0.12 gain -n -1
}

speak prosze_wykluczyc.wav "Proszę wykluczyć to, co nie pasuje do pozostałych elementów."
speak prosze_poprawic.wav "Proszę poprawić."
speak minal_czas.wav "Minął czas."
speak prawidlowe_wykonanie.wav "Prawidłowe wykonanie."

# Right: two bright rising notes, like a small bell. Wrong: two soft falling low notes,
# clearly different but not harsh. Both short, since they hold the window while they sound.
note() { # file, seconds, wave, frequency, overtone frequency
    local fade=(fade q 0.006 "$2" "$(awk "BEGIN { print $2 * 0.8 }")")
    sox -n "${fmt[@]}" "$work/f.wav" synth "$2" "$3" "$4" "${fade[@]}"
    sox -n "${fmt[@]}" "$work/o.wav" synth "$2" "$3" "$5" "${fade[@]}"
    sox -m -v 1 "$work/f.wav" -v 0.3 "$work/o.wav" "${fmt[@]}" "$1" gain -n -3
}
note "$work/d1.wav" 0.14 sine 784 1568
note "$work/d2.wav" 0.36 sine 1175 2350
sox "$work/d1.wav" "$work/d2.wav" "${fmt[@]}" "$out/_ping_dobrze.wav" gain -n -1
note "$work/z1.wav" 0.20 triangle 294 147
note "$work/z2.wav" 0.40 triangle 220 110
sox "$work/z1.wav" "$work/z2.wav" "${fmt[@]}" "$out/_ping_zle.wav" gain -n -1

for f in "$out"/*.wav; do printf '%-30s %s s\n' "$(basename "$f")" "$(soxi -D "$f")"; done
