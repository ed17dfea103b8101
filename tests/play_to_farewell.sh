#!/usr/bin/env bash
# Plays the shortest game in a real terminal of 80 x 25 with the given binary: past the title and
# the opening questions to the map, then quits. Passes when the program ends with status 0 and
# leaves no game to continue in the home of its own that it is given.
set -euo pipefail
vorn=$1
command -v tmux >/dev/null || { echo "tmux is missing"; exit 1; }

socket="vorn-farewell-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
home=$(mktemp -d)
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$home"' EXIT
status_file=$home/status
tmux_ new-session -d -x 80 -y 25 \
    "env HOME=$home XDG_STATE_HOME=$home/state LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color \
    $vorn; echo \$? >$status_file; sleep 30"

# Polls the screen until it matches the extended regular expression $1.
wait_for() {
    for _ in $(seq 1 300); do
        if tmux_ capture-pane -p 2>/dev/null | grep -Eq -- "$1"; then return 0; fi
        sleep 0.05
    done
    echo "never saw: $1"
    tmux_ capture-pane -p
    exit 1
}

wait_for 'Would You Like Color'
tmux_ send-keys N Enter
wait_for 'See The Credits'
tmux_ send-keys N Enter
wait_for 'On With The Game'
tmux_ send-keys n Enter
wait_for 'you are at'
tmux_ send-keys q
wait_for 'Want To Quit'
tmux_ send-keys y Enter
for _ in $(seq 1 100); do
    [ -s "$status_file" ] && break
    sleep 0.05
done
status=$(cat "$status_file")
[ "$status" = 0 ] || { echo "status $status"; exit 1; }
[ -d "$home/state/vorn" ] || { echo "the game was not kept while it was played"; exit 1; }
[ ! -e "$home/state/vorn/game.keys" ] || { echo "a game that ended is left to continue"; exit 1; }
echo "played to the farewell: status 0"
