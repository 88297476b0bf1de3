# Shared by the project's scripts. Source it from bash.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

install_packages() {
    local package missing=() as_root=()
    while read -r package; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
    done < <(grep -vE '^(#|$)' "$root/scripts/packages.txt")
    ((${#missing[@]})) || return 0

    echo "Installing: ${missing[*]}"
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    [[ -f $root/build/$preset/build.ninja ]] || cmake -S "$root" --preset "$preset"
    cmake --build "$root/build/$preset" --target "${@:-all}"
}

# start_backend BUILD_DIR CONTENT_DIR DATA_DIR [ARG...] returns once DATA_DIR/settings.json names a running server.
start_backend() {
    local build=$1 content=$2 data=$3
    shift 3
    mkdir -p "$data"
    rm -f "$data/settings.json"
    "$build/bin/quor-server" --content "$content" --data "$data" "$@" >"$data/server.log" 2>&1 &
    backend=$!
    until [[ -s $data/settings.json ]]; do
        if ! kill -0 "$backend" 2>/dev/null; then
            echo "The local backend did not start:" >&2
            cat "$data/server.log" >&2
            return 1
        fi
        sleep 0.05
    done
}

stop_backend() {
    [[ -n ${backend:-} ]] || return 0
    kill "$backend" 2>/dev/null || true
    wait "$backend" 2>/dev/null || true
    backend=
}
