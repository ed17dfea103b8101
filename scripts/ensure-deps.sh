#!/usr/bin/env bash
# Makes sure the Debian packages of the named lists (scripts/deps/NAME.txt, one package a line)
# are installed: `ensure-deps.sh play test`. As root it installs what is missing; otherwise it
# prints the one command to run and fails.
set -euo pipefail
cd "$(dirname "$0")"

packages=()
for list in "$@"; do
    [ -f "deps/$list.txt" ] || { echo "no list of packages named $list" >&2; exit 2; }
    while read -r package command _; do
        case "$package" in '' | '#'*) continue ;; esac
        # "PACKAGE COMMAND": that command on the PATH, from wherever it came, does as well.
        if [ -n "${command:-}" ] && command -v "$command" >/dev/null; then continue; fi
        packages+=("$package")
    done <"deps/$list.txt"
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    # Waits for the package database when another apt-get holds it.
    apt_get=(apt-get -q -o DPkg::Lock::Timeout=600)
    "${apt_get[@]}" update -qq
    "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
    echo "Some packages are missing. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
