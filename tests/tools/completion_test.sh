#!/usr/bin/env bash
# orvel-scene's bash completion as bash runs it: commands, each command's options from its
# help, values of the options that take one, and file names elsewhere. Where zsh and fish
# are installed, their completions are checked for syntax, and fish's also as fish runs it.
# Usage: completion_test.sh COMPLETION_DIR ORVEL_SCENE
set -euo pipefail
DIR="$1"
TOOL="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# shellcheck source=/dev/null
source "$DIR/orvel-scene"
[[ $(complete -p orvel-scene) == "complete -F _orvel_scene orvel-scene" ]] || fail "not registered"

# Completes the words given, the last one being the word under the cursor; prints the
# offers sorted, one a line.
offers() {
  COMP_WORDS=(orvel-scene "$@")
  COMP_CWORD=$(($# ))
  COMPREPLY=()
  _orvel_scene
  ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}" | sort
  return 0
}
expect() {
  local want="$1"
  shift
  local got
  got=$(offers "$@" | paste -sd ' ')
  [[ $got == "$want" ]] || fail "orvel-scene $* <TAB>: offered '$got', expected '$want'"
}

expect "render" ren
expect "thumbnail turntable" t
expect "--help --version" --
expect "dump" help du
# Every command the tool lists is offered, and each one's options are the ones its help
# lists.
all=$(offers "" | paste -sd ' ')
for command in dump build render thumbnail turntable export; do
  [[ " $all " == *" $command "* ]] || fail "$command is not offered: $all"
  from_help=$("$TOOL" help "$command" | sed -n 's/^  \(--[a-z][a-z-]*\).*/\1/p' | sort -u)
  offered=$(offers "$command" x -- | grep -vx -- --help || true)
  [[ $offered == "$from_help" ]] || fail "$command offers '$offered', its help lists '$from_help'"
done
expect "--size --supersample" render a.3dx b.png --s
expect "y z" export a.3dx b.stl --up ""
expect "" render a.3dx b.png --size ""   # a size: nothing to offer

# File names: the scene and the model's value.
mkdir -p "$WORK/scenes"
touch "$WORK/scenes/demo.3dx" "$WORK/scenes/model.stl" "$WORK/scenes/with space.3dx"
cd "$WORK/scenes"
expect "demo.3dx" render de
expect "model.stl" render demo.3dx out.png --model mo
expect "with space.3dx" dump wi
expect "" frobnicate ""

if command -v zsh >/dev/null; then
  zsh -n "$DIR/_orvel-scene" || fail "zsh finds its completion malformed"
fi
if command -v fish >/dev/null; then
  fish -n "$DIR/orvel-scene.fish" || fail "fish finds its completion malformed"
  # fish's own completer, given the same lines.
  fish_offers() {
    XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data" XDG_CACHE_HOME="$WORK/cache" \
      fish -c "source '$DIR/orvel-scene.fish'; complete -C '$1'" | cut -f1 | sort | paste -sd ' '
  }
  [[ $(fish_offers "orvel-scene ren") == render ]] || fail "fish: $(fish_offers "orvel-scene ren")"
  [[ $(fish_offers "orvel-scene export a.3dx b.stl --up ") == "y z" ]] ||
    fail "fish --up: $(fish_offers "orvel-scene export a.3dx b.stl --up ")"
  [[ $(fish_offers "orvel-scene render a.3dx b.png --s") == "--size --supersample" ]] ||
    fail "fish render --s: $(fish_offers "orvel-scene render a.3dx b.png --s")"
fi
echo "completion OK"
