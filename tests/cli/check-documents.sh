#!/usr/bin/env bash
# What the documents of gloamfell-cli promise, tried as a new user would: check-documents.sh CHECK
# CLI SOURCE, SOURCE the repository's folder. Exit 0 passed, 1 failed.
#   examples      every command example of README.md, of --help and of the manual page runs on the
#                 demo game, and a transcript in the README ($ command, then its output) prints
#                 what it shows
#   symbol-error  the README's example of a symbol-file error is one the tool prints, and it names
#                 the file by its whole path also for a relative --symbols folder
#   lists         the README names every test program's folder and every fuzz target
set -uo pipefail

fail() { echo "FAILED: $*" >&2; exit 1; }

check=$1 cli=$2 source=$3
readme=$source/README.md
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A portable copy of the tool in a folder of its own, run by a user whose home is the scratch
# folder: make-demo writes its symbol files beside the copy, and nothing outside is touched.
setup() {
  mkdir -p "$scratch/bin" "$scratch/home"
  cp "$cli" "$scratch/bin/gloamfell-cli" || fail "cannot copy $cli"
  export HOME=$scratch/home XDG_DATA_HOME='' XDG_CONFIG_HOME=''
  export PATH=$scratch/bin:$PATH
}

# The command examples of a document, one a line, with the tool called gloamfell-cli.
readme_examples() {
  awk '/^```/ { fence = !fence; next } fence' "$readme" |
    sed -n -E 's/^(\$ )?(build\/bin\/)?(gloamfell-cli( .*)?)$/\3/p'
}
help_examples() { gloamfell-cli --help | sed -n 's/^      example: //p'; }
man_examples() {
  sed -n '/^\.SH EXAMPLES/,/^\.SH/p' "$source/packaging/gloamfell-cli.1" | sed -n '/^\.EX/,/^\.EE/p' |
    grep -v '^\.' | sed 's/\\-/-/g'
}

case "$check" in
  examples)
    setup
    gloamfell-cli make-demo "$HOME/games/gloamfell" >/dev/null || fail "make-demo"
    # The user's own symbols folder of the --symbols examples.
    mkdir -p "$HOME/my-symbols"
    gloamfell-cli --symbols "$HOME/my-symbols" make-demo "$scratch/spare" >/dev/null || fail "make-demo --symbols"
    failures=0 ran=0
    for document in README help man; do
      # Each document's examples run in order in a folder of their own, as one would type them.
      work=$scratch/work-$document
      mkdir -p "$work"
      while IFS= read -r example; do
        ran=$((ran + 1))
        if ! (cd "$work" && bash -c "$example" >"$scratch/out" 2>"$scratch/err"); then
          echo "$document: $example" >&2
          sed 's/^/    /' "$scratch/err" >&2
          failures=$((failures + 1))
        fi
      done < <("${document,,}_examples" 2>/dev/null || echo "false # ${document}_examples")
    done
    [ "$ran" -gt 20 ] || fail "only $ran examples found"
    [ "$failures" -eq 0 ] || fail "$failures of $ran documented examples fail on the demo game"

    # A transcript: "$ command" in a block without a language, its output on the lines under it.
    transcripts=0
    while IFS= read -r line; do
      example=${line#\$ }
      want=$(awk -v cmd="$line" '/^```/ { if (on) exit; fence = !fence; next }
        fence && $0 == cmd { on = 1; next } on' "$readme")
      got=$(cd "$scratch/work-README" && bash -c "$example") || fail "README: $example"
      [ "$got" = "$want" ] || fail "README: $example prints
$got
and the README shows
$want"
      transcripts=$((transcripts + 1))
    done < <(awk '/^```/ { fence = !fence; next } fence' "$readme" | grep '^\$ gloamfell-cli ')
    echo "$ran documented examples run on the demo game; $transcripts transcripts match"
    ;;

  symbol-error)
    setup
    gloamfell-cli --symbols "$scratch" make-demo "$scratch/game" >/dev/null || fail "make-demo"
    # The README's example: a pattern of 70 digits whose fifth is Q, quoted in its first 60.
    quoted=$(tr '\n' ' ' <"$readme" | grep -o '`character [0-9]* of the pattern [^`]*`' | tr -d '`')
    [ -n "$quoted" ] || fail "README.md quotes no error of a pattern"
    mkdir -p "$scratch/mine"
    printf '[Plane 0]\r\n4=W,FFFFQ%s,Long pattern\r\n' "$(printf 'F%.0s' $(seq 65))" >"$scratch/mine/Episode1.gfm"
    err=$(cd "$scratch" && gloamfell-cli --symbols mine legend game 1 0 2>&1 >/dev/null)
    grep -qF -- "$quoted" <<<"$err" || fail "the tool says
$err
not the README's example
$quoted"
    grep -qF -- "error 13: $scratch/mine/Episode1.gfm, [Plane 0] code 4: " <<<"$err" ||
      fail "the error does not name the symbol file by its whole path: $err"
    echo "the README's example is the tool's own message, with the whole path"
    ;;

  lists)
    missing=
    # The core's test programs (tests/<folder>); the window's and the tool's are named in words.
    for folder in "$source"/tests/*/; do
      name=$(basename "$folder")
      case "$name" in cli | ui | fixtures | install) continue ;; esac
      compgen -G "$folder*.cpp" >/dev/null || continue
      grep -qE "\`(tests/)?$name\`" "$readme" || missing="$missing tests/$name"
    done
    for target in "$source"/fuzz/fuzz_*.cpp; do
      name=$(basename "$target" .cpp)
      grep -qF "\`$name\`" "$readme" || missing="$missing $name"
    done
    [ -z "$missing" ] || fail "README.md does not name:$missing"
    echo "README.md names every test folder and fuzz target"
    ;;

  *) fail "unknown check $check" ;;
esac
