#!/usr/bin/env bash
# Regenerates the module's sounds in data/sounds/: the spoken messages (Polish
# espeak-ng voice) and the two short answer chimes. The results are committed,
# so a normal build needs neither espeak-ng nor sox; run this only to change them.
#
# Every file is RIFF WAVE, PCM 16-bit, mono, 22050 Hz: the form the module plays
# from memory without any conversion.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-"$here/../../data/sounds"}
mkdir -p "$out"
out=$(cd "$out" && pwd)

for tool in espeak-ng sox; do
    command -v "$tool" >/dev/null || { echo "gen_sounds.sh: $tool is needed" >&2; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# -D everywhere: no dither noise, so the same tools give the same bytes again.
fmt=(-r 22050 -b 16 -c 1 -e signed-integer)

# Slower than the voice's default (175 words a minute) with a longer gap
# between words: the listeners have aphasia.
speak() {  # speak TEXT FILE
    espeak-ng -v pl -s 135 -g 4 -a 150 -w "$tmp/raw.wav" "$1"
    # Cut silence at both ends, then a 10 ms fade on each side so the cut
    # never lands on a click; peak normalised to -1 dBFS.
    sox -D "$tmp/raw.wav" "${fmt[@]}" "$tmp/trim.wav" \
        silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse
    sox -D "$tmp/trim.wav" "${fmt[@]}" "$out/$2" fade t 0.01 -0 0.01 gain -n -1
}

speak "Proszę wykluczyć to, co nie pasuje do pozostałych elementów." \
      "Proszę wykluczyć to, co nie pasuje do pozostałych elementów.wav"
speak "Proszę poprawić." "proszę poprawić.wav"
speak "Minął czas." "minął czas.wav"
speak "Prawidłowe wykonanie." "prawidłowe wykonanie.wav"

# A bell-like note: sine with a quiet octave partial, 4 ms attack,
# logarithmic decay to silence at its end.
note() {  # note FREQ SECONDS FILE
    sox -D -n "${fmt[@]}" "$tmp/a.wav" synth "$2" sine "$1"
    sox -D -n "${fmt[@]}" "$tmp/b.wav" synth "$2" sine "$(awk "BEGIN { print $1 * 2 }")" vol 0.15
    sox -D -m "$tmp/a.wav" "$tmp/b.wav" "${fmt[@]}" "$3" fade l 0.004 -0 "$(awk "BEGIN { print $2 - 0.004 }")"
}

# Right answer: G5 then C6 (a rising fourth), the second note overlapping the
# first so it sounds like one chime. 0.42 s in all; peak -4 dBFS, but it decays
# at once, so on average it is about as
# loud as the speech and never a jolt.
note 783.99 0.20 "$tmp/n1.wav"
note 1046.50 0.30 "$tmp/n2.wav"
sox -D "$tmp/n2.wav" "$tmp/n2d.wav" pad 0.12
sox -D -m "$tmp/n1.wav" "$tmp/n2d.wav" "${fmt[@]}" "$out/_ping_dobrze.wav" \
    trim 0 0.42 fade t 0 -0 0.02 gain -n -4

# Wrong answer: one soft, low note (A3 with its octave for small speakers),
# slow attack and a long gentle fade, no buzz. 0.35 s, peak -10 dBFS.
sox -D -n "${fmt[@]}" "$tmp/l1.wav" synth 0.35 sine 220
sox -D -n "${fmt[@]}" "$tmp/l2.wav" synth 0.35 sine 440 vol 0.3
sox -D -m "$tmp/l1.wav" "$tmp/l2.wav" "${fmt[@]}" "$out/_ping_zle.wav" \
    fade h 0.03 -0 0.25 gain -n -10

ls -l "$out"
