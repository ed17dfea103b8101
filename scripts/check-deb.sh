#!/usr/bin/env bash
# The Debian package of the default build's programs, in steps named on the command line:
#   package   makes build/vorn_<version>_<arch>.deb from what `cmake --install` puts in place;
#   lint      checks it with lintian (no error and no warning), and that its copyright file is
#             packaging/copyright and carries the licence of LICENSE word for word;
#   install   installs it with apt-get, plays the installed program once, removes it with
#             apt-get and checks that none of its files is left. This needs root, and changes
#             /usr only for the time of the check.
# A stage of the test run may write a few words about its result to the file $STAGE_NOTE.
set -euo pipefail
cd "$(dirname "$0")/.."
note() { printf '%s' "$*" >"${STAGE_NOTE:-/dev/null}"; }

package() {
    local found=(build/vorn_*.deb)
    [ -f "${found[0]}" ] || { echo "no package in build/: run make deb"; exit 1; }
    [ ${#found[@]} -eq 1 ] || { echo "more than one package in build/: ${found[*]}"; exit 1; }
    realpath "${found[0]}"
}

make_package() {
    rm -f build/vorn_*.deb
    (cd build && cpack -G DEB)
    local deb
    deb=$(package)
    dpkg-deb --info "$deb"
    dpkg-deb --contents "$deb"
    note "build/$(basename "$deb")"
}

# The licence of LICENSE as a copyright file holds it: from its permission on, each line indented
# by a space and each empty line a lone " .".
licence_in_copyright_form() {
    sed -n '/^Permission/,$p' LICENSE | sed 's/^$/./; s/^/ /'
}

# The text of the copyright file's last License paragraph, the one that gives the licence whole.
licence_of_copyright() {
    awk '/^License: / { text = ""; next } { text = text $0 "\n" } END { printf "%s", text }'
}

lint() {
    local deb
    deb=$(package)
    lintian --fail-on error,warning "$deb"
    local packaged
    packaged=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/vorn/copyright)
    [ "$packaged" = "$(cat packaging/copyright)" ] ||
        { echo "the package's copyright file is not packaging/copyright"; exit 1; }
    diff <(licence_in_copyright_form) <(licence_of_copyright <packaging/copyright) ||
        { echo "packaging/copyright does not carry the licence of LICENSE"; exit 1; }
    note "$(basename "$deb"), lintian: no error, no warning"
}

installed() {
    dpkg-query -W -f='${Status}' vorn 2>/dev/null | grep -q 'install ok installed'
}

install() {
    if [ "$(id -u)" -ne 0 ]; then
        note "skipped: needs root"
        return
    fi
    local deb
    deb=$(package)
    # Other checkouts on the same machine may run this at the same time.
    exec 9>/run/lock/vorn-package-check
    flock 9
    if installed; then
        note "skipped: a vorn package is installed on this machine already"
        return
    fi
    export DEBIAN_FRONTEND=noninteractive
    trap 'installed && apt-get remove -y -q vorn' EXIT
    apt-get install -y -q "$deb"
    local files
    files=$(dpkg-query -L vorn)
    echo "$files"
    local program
    for program in /usr/games/vorn /usr/games/vorn-window; do
        [ -x "$program" ] || { echo "$program is not installed"; exit 1; }
    done
    tests/play_to_farewell.sh /usr/games/vorn

    apt-get remove -y -q vorn
    trap - EXIT
    local left=() count=0
    while read -r path; do
        # The package's own paths all name it; the folders it shares with others do not.
        [[ "$path" == */vorn* ]] || continue
        count=$((count + 1))
        [ -e "$path" ] && left+=("$path")
    done <<<"$files"
    if [ ${#left[@]} -ne 0 ]; then
        echo "left behind after apt-get remove: ${left[*]}"
        exit 1
    fi
    note "$count paths installed, the game played, all removed"
}

[ $# -gt 0 ] || { echo "usage: $0 package|lint|install…" >&2; exit 2; }
for step in "$@"; do
    case "$step" in
        package) make_package ;;
        lint | install) "$step" ;;
        *)
            echo "usage: $0 package|lint|install…" >&2
            exit 2
            ;;
    esac
done
