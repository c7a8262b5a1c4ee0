#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks use.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho zlib1g-dev libpng-dev libjpeg62-turbo-dev libzip-dev
  libvorbis-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  espeak-ng sox vorbis-tools ffmpeg
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Another package manager (an unattended upgrade, a second setup) may hold the
# dpkg or apt lock. apt-get waits silently, and "apt-get update" does not wait
# at all, so wait here and say so: up to ORBE_SETUP_LOCK_WAIT seconds (600).
lock_wait="${ORBE_SETUP_LOCK_WAIT:-600}"
apt_waiting() {
  local started=$SECONDS said="" err rc
  while :; do
    rc=0
    err="$("$@" -o DPkg::Lock::Timeout=0 2>&1 >/dev/null)" || rc=$?
    if [ $rc -eq 0 ]; then return 0; fi
    if ! grep -qiE "could not get lock|unable to (acquire|lock)" <<<"$err"; then
      printf '%s\n' "$err" >&2
      return $rc
    fi
    if [ $((SECONDS - started)) -ge "$lock_wait" ]; then
      printf '%s\n' "$err" >&2
      echo "setup: gave up after ${lock_wait} s waiting for the package manager's lock" >&2
      return $rc
    fi
    if [ -z "$said" ]; then
      holder="$(grep -oE "held by process [0-9]+( \([^)]*\))?" <<<"$err" | head -n 1 || true)"
      echo "setup: another package manager is running${holder:+ ($holder)}; waiting up to ${lock_wait} s for it to finish" >&2
      said=1
    fi
    sleep 3
  done
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  apt_waiting "${sudo_cmd[@]}" apt-get update -qq
  apt_waiting "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  echo "setup: done"
fi
