# shellcheck shell=bash
# What every script shares: where things are, how a step is shown, and the set-up.

set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
cache=$root/.cache
logs=$root/build/logs

JAVA_HOME=/usr/lib/jvm/java-17-openjdk-$(dpkg --print-architecture)
export JAVA_HOME
export PATH=$cache/llvm-tools/bin:/usr/lib/llvm-19/bin:$PATH

packages=(
  clang-19 clang-format-19 clang-tidy-19 libclang-rt-19-dev lld-19 g++-12
  cmake make ninja-build python3 shellcheck bzip2 xz-utils
  googletest openjdk-17-jdk-headless
)

# step TITLE COMMAND...
# Runs the command with its output in the file $log, which is shown only if it fails.
step() {
  local title=$1 start=$SECONDS status
  shift
  mkdir -p "$logs"
  log=$logs/$(printf %s "${title%% (*}" | tr -cs '[:alnum:]+' -).log
  printf '==> %s ... ' "$title"
  # Not `if` or `||`: either would switch errexit off inside the command.
  set +e
  (set -e; "$@") >"$log" 2>&1 </dev/null
  status=$?
  set -e
  if ((status != 0)); then
    printf 'FAILED\n'
    cat "$log" >&2
    printf '\nFailed: %s. The log is %s\n' "$title" "$log" >&2
    exit "$status"
  fi
  printf '%d s\n' $((SECONDS - start))
}

as_root() {
  if ((EUID == 0)); then "$@"; else sudo "$@"; fi
}

apt_install() {
  # apt refuses to work after an interrupted installation until dpkg has done what it can.
  as_root env DEBIAN_FRONTEND=noninteractive dpkg --configure --pending || true
  # An unrelated source may be broken; if it matters, the installation says so.
  as_root apt-get update || true
  as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install --yes --no-install-recommends --fix-broken --no-remove "$@"
}

install_missing_packages() {
  local package missing=()
  for package in "${packages[@]}"; do
    [[ $(dpkg-query --show --showformat='${Status}' "$package" 2>/dev/null) == *'ok installed' ]] ||
      missing+=("$package")
  done
  ((${#missing[@]} > 0)) || return 0
  echo "Missing packages: ${missing[*]}"
  as_root true # Any password prompt comes now, on a line of its own.
  step 'Installing packages (up to 2 min)' apt_install "${missing[@]}"
}

# prepare NAME [FILE...]
# Has scripts/prepare-NAME fill .cache/NAME, unless that was already done, to the end, with the
# same script and FILEs. The script starts in an empty scratch folder.
prepare() {
  local script=$root/scripts/prepare-$1 folder=$cache/$1 scratch=$cache/scratch stamp
  shift
  stamp=$(sha256sum "$script" "$root/scripts/private-apt.sh" "$@")
  [[ -f $folder/stamp && $(<"$folder/stamp") == "$stamp" ]] && return
  rm -rf "$folder/stamp" "$folder" "$scratch"
  mkdir -p "$folder" "$scratch"
  (cd "$scratch" && "$script" "$folder")
  rm -rf "$scratch"
  echo "$stamp" >"$folder/stamp"
}

set_up_host() {
  if [[ $root == *[[:space:]]* ]]; then
    echo "The toolchain cannot be built under a path with white space: $root" >&2
    exit 1
  fi
  cd "$root"
  install_missing_packages
  prepare llvm-tools
}

set_up_windows() {
  prepare toolchain "$root/cmake/windows-arm64.cmake"
  prepare emulator
}

# build PRESET [TARGET...]
build() {
  local preset=$1
  shift
  cmake --preset "$preset"
  cmake --build --preset "$preset" --target "${@:-all}"
}
