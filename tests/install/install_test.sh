#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks it as the desktop
# sees it: the desktop entry validates, module files get Quillet's MIME type
# and Quillet is their default program, the manual page renders without
# warnings, and the installed program plays a scripted run as the file
# manager starts it: in Quillet's own folder, on the module double-clicked,
# with its help library and the version of the build.
#
# Usage: install_test.sh CMAKE BUILD_DIR VERSION
# Exits 77 (skipped) when a tool of the checks is missing.
set -u
cmake=$1
build=$2
version=$3

for tool in desktop-file-validate update-mime-database update-desktop-database xdg-mime \
  mimetype man; do
  if ! command -v "$tool" > /dev/null; then
    echo "skipped: $tool is missing (scripts/setup.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/quillet-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

prefix=/opt/quillet-test
root=$work/root
DESTDIR=$root "$cmake" --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
share=$root$prefix/share
program=$root$prefix/bin/quillet
for file in bin/quillet share/quillet/quillet.hlp share/applications/quillet.desktop \
  share/mime/packages/quillet.xml share/icons/hicolor/scalable/apps/quillet.svg \
  share/man/man1/quillet.1 share/bash-completion/completions/quillet share/doc/quillet/README.md \
  bin/qnb share/man/man1/qnb.1 share/bash-completion/completions/qnb; do
  [ -f "$root$prefix/$file" ] || fail "$prefix/$file was not installed under DESTDIR"
done
[ -e "$share/mime/mime.cache" ] && fail "with DESTDIR the MIME cache is the packager's to make"
grep -qx "Exec=$prefix/bin/quillet --desktop %f" "$share/applications/quillet.desktop" ||
  fail "the desktop entry does not start $prefix/bin/quillet --desktop"

desktop-file-validate "$share/applications/quillet.desktop" || fail "desktop-file-validate"

# The desktop's view, with nothing of the session's own desktop in the way.
update-mime-database "$share/mime" > /dev/null 2>&1 || fail "update-mime-database"
update-desktop-database "$share/applications" || fail "update-desktop-database"
mkdir -p "$work/config" "$work/start"
desk() {
  env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
    XDG_DATA_HOME="$share" XDG_DATA_DIRS="$share" XDG_CONFIG_HOME="$work/config" \
    XDG_CONFIG_DIRS="$work/config" HOME="$work" "$@"
}
cp "$QUILLET_FIXTURES/C.QNB" "$work/start/Notes.QNB"
cp "$QUILLET_FIXTURES/C.QNB" "$work/start/lower.qnb"
for module in Notes.QNB lower.qnb; do
  type=$(desk xdg-mime query filetype "$work/start/$module")
  [ "$type" = application/x-quillet-module ] || fail "xdg-mime names $module '$type'"
done
app=$(desk xdg-mime query default application/x-quillet-module)
[ "$app" = quillet.desktop ] || fail "xdg-mime names '$app' as the default for modules"

warnings=$(MANWIDTH=80 man --warnings -l "$share/man/man1/quillet.1" 2>&1 > /dev/null)
[ -z "$warnings" ] || fail "man warns: $warnings"
MANWIDTH=80 man -l "$share/man/man1/quillet.1" 2> /dev/null | grep -q "Quillet $version" ||
  fail "the manual page does not name version $version"

[ "$("$program" --version)" = "Quillet ver. $version" ] || fail "quillet --version"

# qnb beside it: its manual page, its completion, and the installed tool at work.
warnings=$(MANWIDTH=80 man --warnings -l "$share/man/man1/qnb.1" 2>&1 > /dev/null)
[ -z "$warnings" ] || fail "man warns of qnb.1: $warnings"
qnb=$root$prefix/bin/qnb
[ "$("$qnb" --version)" = "qnb $version" ] || fail "qnb --version"
[ "$("$qnb" list "$QUILLET_FIXTURES/C.QNB")" = "$(printf 'Car service\nPlumber')" ] || fail "qnb list"
bash -c "source '$share/bash-completion/completions/qnb' && complete -p qnb" > /dev/null ||
  fail "the completion does not complete qnb"

# The file manager starts the entry's command in a folder of its own
# choosing (here start/) on the module double-clicked; the list and the
# settings are those of Quillet's own folder, which the script's setup
# fills in (the setup plays in the folder the program runs in).
cat > "$work/double_click.qs" << SCRIPT
copy "\$FIXTURES/A.QNB" "A.QNB"
file "QUILLET.DAT" records 255 50 "\$RUN/A.QNB"
wait dialog 256
expect beeps none
expect text dialog 256 control 1009 "Notes.QNB    2    1k Records"
key dialog 256 control 1000 F1
wait frame 32528
expect selected frame 32528 control 1 "The main window"
close frame 32528
menu frame 256 item 101
wait dialog 101
expect text dialog 101 control 101 "Quillet ver. $version"
key Escape
click dialog 256 control 1006
expect exit 0
expect file "QUILLET.DAT" records 255 50 "\$RUN/A.QNB"
expect file "QUILLET.INI" exists
SCRIPT
(
  cd "$work/start" || exit 1
  env -u QUILLET_HELP_DIR -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" \
    XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/home/.config" \
    QUILLET_PRINTER="$work/printer.out" \
    "$program" --desktop --headless --script "$work/double_click.qs" Notes.QNB
) > "$work/run.log" 2>&1 || { cat "$work/run.log"; fail "the installed program's scripted run"; }
[ -f "$work/data/quillet/QUILLET.INI" ] || fail "the settings are not in Quillet's own folder"
[ "$(stat -c %a "$work/data/quillet")" = 700 ] || fail "Quillet's own folder is not private"
extra=$(cd "$work/start" && ls -A | grep -vx -e Notes.QNB -e lower.qnb)
[ -z "$extra" ] || fail "the run wrote into the folder it was started in: $extra"
[ -e "$work/home/QUILLET.INI" ] && fail "the run wrote into the home folder"
echo "installed into DESTDIR$prefix: all checks passed"
