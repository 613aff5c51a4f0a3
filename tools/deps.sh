# Installs the Debian packages the build and the tests need, when missing.
# Sourced by run.sh and test.sh.
quol_packages=(build-essential cmake clang-14 pkg-config libgtk2.0-dev libxml2-dev libpng-dev gettext
               libgtest-dev libbenchmark-dev xvfb xauth imagemagick grace locales
               libxrl-dev python3-xraylib slurm-wlm munge)

quol_install_deps() {
    local missing=()
    for p in "${quol_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
    fi
    # A decimal-comma locale, to check that numbers never follow the user's locale.
    if ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo localedef -i fr_FR -f UTF-8 fr_FR.UTF-8 || echo "warning: could not make fr_FR.UTF-8"
    fi
}

quol_build() {  # quol_build BUILD_DIR [cmake options...]
    local dir=$1; shift
    cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j2
}
