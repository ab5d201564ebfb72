# Shared by scripts/run and scripts/test: installs what is missing, then configures and builds.
# Sourced, not run.

TH_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TH_BUILD="${TH_BUILD_DIR:-$TH_ROOT/build}"

TH_PACKAGES=(
    cmake ninja-build ccache g++ pkg-config git
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-networkauth-dev
    qt6-httpserver-dev qt6-websockets-dev qt6-tools-dev qt6-l10n-tools
    libqt6svg6
    libarchive-dev libarchive-tools zlib1g-dev libcmark-dev libqrencode-dev libtomlplusplus-dev
    libsecret-1-dev libssl-dev libgl-dev libxkbcommon-dev
    default-jdk-headless
    fonts-inter fonts-dejavu-core qt6-translations-l10n gettext
    xvfb xauth libgl1-mesa-dri libglx-mesa0
    openssl zbar-tools imagemagick
)

# Only bench/run needs these: CI never runs the benchmarks.
TH_BENCH_PACKAGES=(nginx-light curl)

# th_install_missing [package...]: the given packages, or TH_PACKAGES without arguments.
th_install_missing() {
    local missing=()
    local package
    local wanted=("$@")
    [ ${#wanted[@]} -gt 0 ] || wanted=("${TH_PACKAGES[@]}")
    for package in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# th_build [extra cmake options...]
th_build() {
    local jobs
    jobs="${TH_JOBS:-$(nproc)}"
    if [ ! -f "$TH_BUILD/build.ninja" ]; then
        cmake -S "$TH_ROOT" -B "$TH_BUILD" -G Ninja "$@"
    else
        cmake "$TH_BUILD" "$@" >/dev/null
    fi
    cmake --build "$TH_BUILD" --parallel "$jobs"
}
