# shellcheck shell=bash
# apt with the machine's own sources but with all its state in ./apt. It can fetch source packages
# and other architectures without root, and leaves the system as it was.

# open_private_apt ARCHITECTURE TYPE
# Makes `private_apt` see packages of one architecture and type (deb or deb-src), none installed.
open_private_apt() {
  local state=$PWD/apt list parts file
  rm -rf "$state"
  mkdir -p "$state"/{lists/partial,archives/partial,sources}
  touch "$state/status"

  eval "$(apt-config shell list Dir::Etc::SourceList/f parts Dir::Etc::SourceParts/d)"
  for file in "$list" "$parts"*.list "$parts"*.sources; do
    [[ -f $file ]] || continue
    sed -E -e '/^\s*deb-src\s/d; /^Architectures/d; s/\barch=[^] ]*//; s/\[\s*\]//' \
      -e "s/^\s*deb\s/$2 /; s/^Types:.*/Types: $2/" "$file" >>"$state/sources/${file##*/}"
  done

  cat >"$state/apt.conf" <<CONF
#clear APT::Architectures;
#clear APT::Update;
#clear DPkg;
APT::Architecture "$1";
Acquire::Languages "none";
Acquire::Retries "3";
Dir::Cache "$state";
Dir::State "$state";
Dir::State::status "$state/status";
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$state/sources";
CONF
  # A third party's source may have nothing of this kind; if it matters, the download says so.
  private_apt update || true
}

private_apt() {
  apt-get --config-file "$PWD/apt/apt.conf" --yes "$@"
}

# unpack_native_package NAME FOLDER
# For a package whose installation would register binary formats with the kernel.
unpack_native_package() {
  open_private_apt "$(dpkg --print-architecture)" deb
  private_apt download "$1"
  dpkg-deb --extract "$1"_*.deb "$2"
}
