# Shared by ./scripts/play and ./scripts/test: installs the Debian packages Gloop needs that
# are missing, and builds into build/. Sourced, not run.

GLOOP_PACKAGES=(cmake g++ make pkg-config libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core)
# Only for ./scripts/fuzz (and CI): clang with libFuzzer and the sanitizer runtimes.
GLOOP_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# The browser build and its tests: the compiler, the browser they run in, the page's font, and
# Node with npm (only when there is no node or npm at all: a Node of another origin is kept).
GLOOP_WEB_PACKAGES=(cmake make emscripten chromium fonts-dejavu-core)
# What scripts/bench needs besides: /usr/bin/time for peak memory, strip for the binary's size.
GLOOP_BENCH_PACKAGES=(time binutils)

# gloop_install_missing [PACKAGE...]: the Debian packages given (default: GLOOP_PACKAGES) that are
# not installed yet.
gloop_install_missing() {
  local missing=() wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${GLOOP_PACKAGES[@]}")
  for p in "${wanted[@]}"; do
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

# gloop_build ROOT [CMAKE ARGS...]: everything, the tests and benchmarks included, into ROOT/build/.
# With GLOOP_BUILD_TARGET set, only that target (the game alone: GLOOP_BUILD_TARGET=gloop).
gloop_build() {
  local root="$1"; shift
  local jobs target=()
  jobs=$(nproc 2>/dev/null || echo 2)
  [ -n "${GLOOP_BUILD_TARGET:-}" ] && target=(--target "$GLOOP_BUILD_TARGET")
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null &&
    cmake --build "$root/build" -j "$jobs" "${target[@]}"
}

# What the browser build and its tests need: the Debian packages, then the Node packages of
# tests/web/ (exactly as its package-lock.json has them) into that folder. No browser is
# downloaded: the tests drive Debian's Chromium.
gloop_install_web() {
  local root="$1" extra=()
  command -v node >/dev/null 2>&1 || extra+=(nodejs)
  command -v npm >/dev/null 2>&1 || extra+=(npm)
  gloop_install_missing "${GLOOP_WEB_PACKAGES[@]}" "${extra[@]}" || return 1
  local lock="$root/tests/web/package-lock.json" have="$root/tests/web/node_modules/.package-lock.json"
  if [ ! -f "$have" ] || [ "$lock" -nt "$have" ]; then
    echo "Installing the Node packages of tests/web/"
    PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefix "$root/tests/web" --no-audit --no-fund --loglevel=error || return 1
  fi
}

# gloop_build_web ROOT [CMAKE ARGS...]: the page and its module, Release, into ROOT/build-web/.
gloop_build_web() {
  local root="$1"; shift
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  # The emscripten package's tools find their own Node modules (acorn) only there.
  export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
  emcmake cmake -S "$root" -B "$root/build-web" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null &&
    cmake --build "$root/build-web" -j "$jobs"
}
