#!/bin/sh
# Runs a command on a session bus of its own, with a Secret Service (the
# desktop keyring, unlocked) answering on it, in a home folder of its own.
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/share" XDG_CONFIG_HOME="$home/config" \
  XDG_RUNTIME_DIR="$home"
dbus-run-session -- sh -c \
  'printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null && "$@"' \
  sh "$@"
