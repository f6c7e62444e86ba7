#!/usr/bin/env bash
# The checks of an installation, one per call: check-install.sh CHECK ARGS... (see CMakeLists.txt).
# Exit 0 passed, 1 failed, 77 skipped because a tool is missing.
set -uo pipefail

fail() { echo "FAILED: $*" >&2; exit 1; }
skip() { echo "SKIPPED: $1 not found (install the Debian package $2)"; exit 77; }
need() { command -v "$1" >/dev/null 2>&1 || skip "$1" "$2"; }

# The width and height of a PNG file, from its header chunk.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }

# The files under a folder, relative to it, sorted.
list_files() { (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort); }

check=$1
shift
case "$check" in
  tree) # BUILD PREFIX: a fresh installation
    build=$1 prefix=$2
    rm -rf "$prefix"
    cmake --install "$build" --prefix "$prefix" || fail "cmake --install $build --prefix $prefix"
    ;;

  files) # PREFIX EXPECTED...: exactly these files, and each fit for its use
    prefix=$1
    shift
    diff <(printf '%s\n' "$@" | LC_ALL=C sort) <(list_files "$prefix") ||
      fail "the installed files differ from the expected ones (< expected, > installed)"
    for f in "$@"; do
      case "$f" in
        bin/*) [ -x "$prefix/$f" ] || fail "$f is not executable" ;;
        *.png)
          want=$(basename "$(dirname "$(dirname "$f")")")
          [ "$(png_size "$prefix/$f")" = "$want" ] || fail "$f is $(png_size "$prefix/$f"), not $want" ;;
        *.svg) grep -q '<svg ' "$prefix/$f" || fail "$f holds no <svg> element" ;;
        *.gfm) grep -q '^\[Plane 0\]' "$prefix/$f" || fail "$f has no [Plane 0] section" ;;
      esac
    done
    # The installed tool runs from its new place.
    cli="$prefix/bin/gloamfell-cli"
    # The whole text is taken before it is searched: grep -q stops reading at the first match, and the
    # tool reports a standard output it can no longer write to as a failure.
    help=$("$cli" --help) || fail "$cli --help failed"
    grep -q '^usage: gloamfell-cli' <<<"$help" || fail "$cli --help prints no usage"
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    "$cli" --symbols "$prefix/share/gloamfell" make-demo "$scratch/game" >/dev/null &&
      "$cli" --symbols "$prefix/share/gloamfell" render-map "$scratch/game" 1 0 "$scratch/map.png" ||
      fail "$cli cannot draw a demo map with the installed symbol files"
    [ "$(png_size "$scratch/map.png")" = 448x448 ] || fail "the drawn map is not 448 x 448"
    # Without --symbols the installed tool finds the installed symbol files by itself, and the user
    # has none of their own yet.
    HOME="$scratch/home" XDG_DATA_HOME='' "$cli" render-map "$scratch/game" 1 0 "$scratch/found.png" &&
      cmp -s "$scratch/map.png" "$scratch/found.png" ||
      fail "$cli does not find the installed symbol files by itself"
    echo "all $# files present and sound"
    ;;

  version) # VERSION PROGRAM...: each installed program prints "<name> VERSION" for --version
    version=$1
    shift
    for program in "$@"; do
      out=$("$program" --version) || fail "$program --version"
      [ "$out" = "$(basename "$program") $version" ] || fail "$program --version prints \"$out\""
    done
    echo "every program is version $version"
    ;;

  desktop) # PREFIX ENTRY: the desktop entry validates and names an installed program and icon
    prefix=$1 entry=$prefix/$2
    need desktop-file-validate desktop-file-utils
    desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -x "$prefix/bin/$exec_name" ] || fail "Exec=$exec_name is no installed program"
    ls "$prefix"/share/icons/hicolor/*/apps/"$icon".png >/dev/null 2>&1 || fail "Icon=$icon is no installed icon"
    echo "desktop entry valid: Exec=$exec_name Icon=$icon"
    ;;

  metainfo) # FILE: the AppStream metadata validates, offline
    need appstreamcli appstream
    appstreamcli validate --no-net "$1" || fail "appstreamcli validate --no-net $1"
    ;;

  man) # PAGE CLI: renders with no warning and describes every command of CLI --help
    page=$1 cli=$2
    need man man-db
    need groff groff-base
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man -l $page warns: $warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
    for heading in NAME SYNOPSIS DESCRIPTION OPTIONS COMMANDS 'EXIT STATUS'; do
      grep -q "^$heading\$" <<<"$text" || fail "the manual page has no $heading section"
    done
    # Every option and command of the tool's help is described.
    help=$("$cli" --help) || fail "$cli --help"
    names=$(sed -n 's/^  \([a-z-]*\) .*/\1/p' <<<"$help")
    [ -n "$names" ] || fail "no commands found in $cli --help"
    for name in $names; do
      # The name starts its entry: its arguments follow, or its text on the next line.
      grep -qE -- "^       $name( |\$)" <<<"$text" || fail "the manual page does not describe $name"
    done
    # Each command's entry is headed by the help's synopsis of it, options and all; wide, so that
    # no heading wraps.
    wide=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null)
    while IFS= read -r synopsis; do
      grep -qxF -- "       $synopsis" <<<"$wide" || fail "the manual page has no heading \"$synopsis\""
    done < <(sed -n '/^commands:$/,$ s/^  \([a-z][a-z-]* .*\)$/\1/p' <<<"$help")
    echo "manual page renders without warnings"
    ;;

  package) # BUILD FOLDER README EXPECTED...: cpack -G DEB makes a package of exactly these files,
    # whose dependencies README names
    build=$1 out=$2 readme=$3
    shift 3
    need dpkg-shlibdeps dpkg-dev
    need dpkg-deb dpkg
    need file file
    rm -rf "$out"
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out.log" 2>&1 ||
      { cat "$out.log"; fail "cpack -G DEB"; }
    debs=("$out"/gloamfell_*.deb)
    [ -f "${debs[0]}" ] || fail "cpack made no gloamfell_*.deb"
    deb=${debs[0]}
    info=$(dpkg-deb -I "$deb") || fail "dpkg-deb -I $deb"
    echo "$info"
    field() { sed -n "s/^ $1: //p" <<<"$info"; }
    [ "$(field Package)" = gloamfell ] || fail "package name"
    [ "$(field Section)" = graphics ] || fail "section"
    [ -n "$(field Maintainer)" ] || fail "no maintainer"
    depends=$(field Depends)
    for lib in libc6 libstdc++6 libpng16-16; do
      grep -q "\\b$lib\\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
    done
    # The README's sentence on them names each library the programs link with (its package name
    # without lib, version and suffixes: libpugixml1v5 is pugixml, zlib1g zlib); the C and C++
    # runtimes are "the C++ runtime".
    said=$(tr '\n' ' ' <"$readme" | grep -o 'The package depends on the [^.]*packages') ||
      fail "$readme has no sentence \"The package depends on the ... packages\""
    for dep in $(sed 's/([^)]*)//g; s/,/ /g' <<<"$depends"); do
      # A sanitizer build links the sanitizers' runtimes, and keeps libraries that a normal build
      # drops as unused (Qt's GL libraries, the stream library under libadplug): none of them is
      # a library the program itself uses.
      case "$dep" in libc6 | libgcc-s1 | libstdc++6 | libasan* | libubsan* | libglx0 | libopengl0 | libbinio*) continue ;; esac
      lib=$(sed -E 's/^lib//; s/[-0-9].*$//' <<<"$dep")
      grep -qi -- "$lib" <<<"$said" || fail "$readme does not name $lib ($dep) among the dependencies: $said"
    done
    if grep -q '^bin/gloamfell$' < <(printf '%s\n' "$@"); then
      grep -q '\blibqt6widgets6\b' <<<"$depends" || fail "Depends lacks libqt6widgets6: $depends"
    fi
    diff <(printf 'usr/%s\n' "$@" | LC_ALL=C sort) \
      <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | LC_ALL=C sort) ||
      fail "the package's files differ from the expected ones (< expected, > packaged)"
    rm -rf "$out" "$out.log"
    ;;

  run-build) # BUILD SCRIPT: the targets SCRIPT builds make every file an installation takes from BUILD
    build=$1 script=$2
    need ninja ninja-build
    [ -f "$build/build.ninja" ] || { echo "SKIPPED: $build is no Ninja build"; exit 77; }
    targets=$(sed -n 's/^cmake --build .* --target \(.*\)$/\1/p' "$script")
    [ -n "$targets" ] || fail "$script has no line cmake --build ... --target ..."
    # Every file building them makes or reads: the nodes of their build graph.
    # shellcheck disable=SC2086
    made=$(cd "$build" && ninja -t graph $targets | sed -n 's/^"[^"]*" \[label="\([^"]*\)".*/\1/p' |
      sed "s|^$build/||" | LC_ALL=C sort -u) || fail "ninja -t graph $targets"
    # The files cmake --install copies from the build folder.
    installed=$(find "$build" -name cmake_install.cmake -exec grep -ho "\"$build/[^\"\$]*\"" {} + | tr -d '"' |
      grep -v '/cmake_install\.cmake$' | sed "s|^$build/||" | LC_ALL=C sort -u)
    [ -n "$installed" ] || fail "no installed file of $build found"
    missing=$(LC_ALL=C comm -23 <(printf '%s\n' "$installed") <(printf '%s\n' "$made"))
    [ -z "$missing" ] || fail "after $script builds $targets, cmake --install lacks: $missing"
    echo "the targets of $script make all $(wc -l <<<"$installed") files an installation takes from the build"
    ;;

  *) fail "unknown check $check" ;;
esac
