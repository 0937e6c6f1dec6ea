#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the benchmarks and `make run` need.
# Idempotent: does nothing when all packages are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache mold pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libusb-1.0-0-dev libhidapi-dev libudev-dev
  libboost-dev libbz2-dev zlib1g-dev
  libwxgtk3.2-dev libgtk-3-dev libgl-dev libgl1-mesa-dri libglx-mesa0 libxtst-dev libxfixes-dev xvfb xauth adwaita-icon-theme librsvg2-common librsvg2-dev
  libpugixml-dev libssl-dev libcurl4-openssl-dev
  libtiff-dev libpng-dev libjpeg-dev libopencv-dev libfftw3-dev
  # LibRaw's interpolations beside ours in the demosaic benchmark, and the photographs its quality rows use.
  libraw-dev python3-skimage python3-matplotlib
  libluajit-5.1-dev nlohmann-json3-dev libeigen3-dev
  libtiff-tools python3 python3-pil imagemagick openssl poppler-utils libzip-dev xdg-utils
  # The desktop's programs that show the reports and workbooks: LibreOffice with its windows (which
  # registers itself for .docx and .xlsx) and a small browser for the HTML report; the tests read the files
  # with python-docx and openpyxl too.
  libreoffice-calc libreoffice-writer dillo python3-docx python3-openpyxl
  libcfitsio-dev fitsverify python3-astropy python3-numpy
  clang-16 libclang-rt-16-dev llvm-16
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev ffmpeg
  libsecret-1-dev gnome-keyring dbus
  unixodbc-dev odbc-postgresql odbc-mariadb postgresql postgresql-client mariadb-server mariadb-client uuid-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
