#!/usr/bin/env bash
# The title in a real terminal of 80 x 25: the words of the first picture, then the sun and the
# landscape in half blocks, then the colour question on a text screen with nothing of the
# picture left. Exits 77 (skipped) without tmux.
set -euo pipefail
vorn=$1
command -v tmux >/dev/null || { echo "tmux is missing: skipped"; exit 77; }
export LC_ALL=C.UTF-8

# A tmux server and a home folder of its own, so that it runs beside other tests; SDL's dummy
# audio driver, since a sound device is not for tests to share.
socket="vorn-title-$$"
home=$(mktemp -d)
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
export XDG_STATE_HOME=$home/.local/state XDG_CACHE_HOME=$home/.cache
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$home"' EXIT
tmux_ new-session -d -x 80 -y 25 \
    "env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color SDL_AUDIODRIVER=dummy $vorn"

# Polls the screen until it matches the extended regular expression $1.
screen=""
wait_for() {
    for _ in $(seq 1 200); do
        screen=$(tmux_ capture-pane -p 2>/dev/null || true)
        if grep -Eq -- "$1" <<<"$screen"; then return 0; fi
        sleep 0.05
    done
    echo "never saw: $2"
    echo "$screen"
    exit 1
}
fail() {
    echo "$1"
    echo "$screen"
    exit 1
}

wait_for "T a r n v o l d e   P r o d u c t i o n s" "the maker's line"
grep -q "B r i n g s   Y o u   A n o t h e r   C o o l   G a m e" <<<"$screen" ||
    fail "the second line is missing"

# The landscape's bottom edge spans the screen in the last row.
wait_for "(▀){70}" "the landscape"
grep -q "T a r n" <<<"$screen" && fail "the first picture is still shown"
[ "$(tail -n 1 <<<"$screen" | grep -o "▀" | wc -l)" -ge 70 ] || fail "no ground in the last row"
# The sun stands in the top three rows around column 50.
head -n 3 <<<"$screen" | cut -c 45-56 | grep -q "▀" || fail "no sun"

wait_for "Would You Like Color\?\?" "the colour question"
grep -q "▀" <<<"$screen" && fail "half blocks left on the text screen"
tmux_ send-keys C-c
echo "title shown in the terminal"
