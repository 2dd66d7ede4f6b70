# Shared helpers of the project's scripts: package installation on Debian 12.

as_root() {
    if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

# Installs the given Debian packages that are not installed yet.
ensure_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    ((${#missing[@]} == 0)) && return 0
    echo "Installing: ${missing[*]}" >&2
    as_root apt-get update -qq >&2
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Source packages need a deb-src entry for bookworm main.
ensure_deb_src() {
    local list=/etc/apt/sources.list.d/tapwright-src.sources
    if ! apt-cache showsrc wxwidgets3.2 >/dev/null 2>&1 || ! apt-cache showsrc wxwidgets3.2 | grep -q '^Version:'; then
        as_root tee "$list" >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
        as_root apt-get update -qq >&2
    fi
    ensure_packages dpkg-dev
}

LINUX_BUILD_PACKAGES=(cmake make g++ pkg-config libwxgtk3.2-dev nlohmann-json3-dev libgtest-dev
    libx11-dev libxtst-dev libxi-dev libxres-dev libxext-dev libgtk-3-dev zlib1g-dev gettext)
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)
LINUX_TEST_PACKAGES=(xvfb xauth xdotool x11-utils x11-xkb-utils openbox imagemagick
    xserver-xephyr wx3.2-i18n fonts-noto-cjk trayer)
E2E_TEST_PACKAGES=(at-spi2-core gir1.2-atspi-2.0 python3-gi dbus-daemon dbus-bin libxi6
    fonts-noto-color-emoji wine wine64 weston xwayland)
PACKAGE_BUILD_PACKAGES=(nsis dpkg-dev gzip file)
PACKAGE_TEST_PACKAGES=(lintian appstream unzip xvfb xauth xdotool x11-utils wine wine64)
WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
    binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev libz-mingw-w64-dev dpkg-dev gettext)
