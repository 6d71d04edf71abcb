# Shared by ./scripts/play and ./scripts/test: installs the Debian packages Gloop needs that
# are missing, and builds into build/. Sourced, not run.

GLOOP_PACKAGES=(cmake g++ make pkg-config libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core)

# What scripts/bench needs besides: /usr/bin/time for peak memory, strip for the binary's size.
GLOOP_BENCH_PACKAGES=(time binutils)

# gloop_install_missing [PACKAGE...]: the packages above and any named.
gloop_install_missing() {
  local missing=()
  for p in "${GLOOP_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local apt=(apt-get)
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      apt=(sudo apt-get)
    else
      echo "error: these Debian packages are missing and neither root nor sudo is available to install them:" >&2
      echo "  ${missing[*]}" >&2
      echo "Install them (apt-get install ${missing[*]}) and run this again." >&2
      return 1
    fi
  fi
  if ! { DEBIAN_FRONTEND=noninteractive "${apt[@]}" update -qq &&
         DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"; }; then
    echo "error: could not install: ${missing[*]}" >&2
    return 1
  fi
}

gloop_build() {
  local root="$1"; shift
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null &&
    cmake --build "$root/build" -j "$jobs"
}
