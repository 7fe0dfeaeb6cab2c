# Sourced by ./run and ./test: installs the Debian packages HerdCalc needs,
# and skips the installation when every one of them is present.
herdcalc_packages=(
  g++ cmake make ninja-build pkg-config
  qt6-base-dev libgl-dev qt6-charts-dev libqt6opengl6-dev
  libgtest-dev libbenchmark-dev libboost-dev libsqlite3-dev
  fonts-liberation locales-all
  poppler-utils xvfb xauth imagemagick clang-format
  librsvg2-bin desktop-file-utils appstream dpkg-dev man-db
)

herdcalc_install() {
  local missing=()
  for p in "${herdcalc_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures a build tree: with Ninja where the machine has it (it starts
# the next compile sooner than make's nested makefiles), unless the tree
# was made with another generator. Usage: herdcalc_configure SOURCE BUILD ARGS...
herdcalc_configure() {
  local source=$1 build=$2
  shift 2
  local generator=()
  if [ ! -f "$build/CMakeCache.txt" ] && command -v ninja >/dev/null; then generator=(-G Ninja); fi
  cmake -S "$source" -B "$build" "${generator[@]}" "$@" >/dev/null
}
