#!/usr/bin/env python3
"""Writes orvel-scene's shell completions (bash, zsh, fish) from the program's own help.

The commands are those "orvel-scene --help" lists; each command's options, and which of them
take a value, are those "orvel-scene help COMMAND" lists under "Options:". A value named
FILE completes file names, one written as a|b completes its choices; the other words of a
command are files (scenes, pictures, JSON). Run at build time:

    make_completions.py ORVEL_SCENE OUT_DIR
"""
import pathlib
import re
import subprocess
import sys

PROGRAM = "orvel-scene"


def help_text(tool, *args):
    return subprocess.run([tool, *args], check=True, capture_output=True, text=True).stdout


def block(text, title):
    """The lines of the block after the line `title` up to the first blank line."""
    lines = text.splitlines()
    try:
        start = lines.index(title) + 1
    except ValueError:
        return []
    out = []
    for line in lines[start:]:
        if not line.strip():
            break
        out.append(line)
    return out


def first_sentence(text):
    """The text up to its first full stop or semicolon outside brackets, capitalised."""
    text = " ".join(text.split())
    depth = 0
    for i, ch in enumerate(text):
        depth += {"(": 1, ")": -1}.get(ch, 0)
        if depth == 0 and (ch == ";" or (ch == "." and text[i + 1:i + 2] in ("", " "))):
            text = text[:i]
            break
    return text[:1].upper() + text[1:]


class Option:
    def __init__(self, name, value, about):
        self.name, self.value, self.about = name, value, about

    @property
    def kind(self):
        """None (a flag), "file", "choice" or "word"."""
        if self.value is None:
            return None
        if self.value == "FILE":
            return "file"
        if re.fullmatch(r"[a-z]+(\|[a-z]+)+", self.value):
            return "choice"
        return "word"

    @property
    def choices(self):
        return self.value.split("|") if self.kind == "choice" else []


def entries(lines, pattern):
    """(match, description) for each entry line of a help block; continuation lines (deeper
    indent, no entry of their own) add to the entry before them."""
    found = []
    for line in lines:
        m = re.match(pattern, line)
        if m:
            found.append([m, line[m.end():].strip()])
        elif found:
            found[-1][1] += " " + line.strip()
    return [(m, first_sentence(about)) for m, about in found]


def read_commands(tool):
    top = help_text(tool, "--help")
    commands = []
    for m, about in entries(block(top, "Commands:"), r"^  ([a-z][a-z-]*)(?: \S+)*(?:  +|$)"):
        name = m.group(1)
        if name == "help":
            continue
        options = []
        for om, oabout in entries(block(help_text(tool, "help", name), "Options:"),
                                  r"^  (--[a-z][a-z-]*)(?: (\S+))?(?:  +|$)"):
            options.append(Option(om.group(1), om.group(2), oabout))
        commands.append((name, about, options))
    if not commands:
        sys.exit(f"{PROGRAM} --help lists no commands")
    return commands


def bash(commands):
    names = " ".join(c[0] for c in commands)
    out = [
        f"# bash completion for {PROGRAM}; made from its help when orvel is built.",
        "_orvel_scene() {",
        '  local cur="${COMP_WORDS[COMP_CWORD]}" prev="${COMP_WORDS[COMP_CWORD-1]}"',
        f'  local commands="{names}"',
        "  COMPREPLY=()",
        "  if ((COMP_CWORD == 1)); then",
        '    mapfile -t COMPREPLY < <(compgen -W "$commands help --help -h --version" -- "$cur")',
        "    return",
        "  fi",
        '  local options=""',
        '  case "${COMP_WORDS[1]}" in',
        "    help)",
        '      ((COMP_CWORD == 2)) && mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")',
        "      return ;;",
    ]
    for name, _, options in commands:
        out.append(f"    {name})")
        out.append(f'      options="{" ".join(o.name for o in options)}"')
        valued = [o for o in options if o.kind]
        if valued:
            out.append('      case "$prev" in')
            for o in valued:
                if o.kind == "file":
                    action = 'compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -f -- "$cur")'
                elif o.kind == "choice":
                    action = f'mapfile -t COMPREPLY < <(compgen -W "{" ".join(o.choices)}" -- "$cur")'
                else:
                    action = ":"  # a number or a size: nothing to offer
                out.append(f"        {o.name}) {action}; return ;;")
            out.append("      esac ;;")
        else:
            out[-1] += " ;;"
    out += [
        "    *) return ;;",
        "  esac",
        '  if [[ $cur == -* ]]; then',
        '    mapfile -t COMPREPLY < <(compgen -W "$options --help" -- "$cur")',
        "  else",
        '    compopt -o filenames 2>/dev/null',
        '    mapfile -t COMPREPLY < <(compgen -f -- "$cur")',
        "  fi",
        "}",
        f"complete -F _orvel_scene {PROGRAM}",
        "",
    ]
    return "\n".join(out)


def zsh_text(text):
    """A description inside '…[text]…' of _arguments: no brackets, colons or quotes."""
    return re.sub(r"[][:\\]", "", text).replace("'", "\u2019")


def zsh(commands):
    out = [
        f"#compdef {PROGRAM}",
        f"# zsh completion for {PROGRAM}; made from its help when orvel is built.",
        "_orvel_scene() {",
        "  local -a commands",
        "  commands=(",
    ]
    out += [f"    '{n}:{zsh_text(a)}'" for n, a, _ in commands]
    out += [
        "  )",
        "  if ((CURRENT == 2)); then",
        "    _describe -t commands command commands",
        "    _arguments '(- *)'{-h,--help}'[show the help]' '(- *)--version[show the version]'",
        "    return",
        "  fi",
        "  local command=$words[2]",
        "  shift words",
        "  ((CURRENT--))",
        "  case $command in",
        "    help) ((CURRENT == 2)) && _describe -t commands command commands ;;",
    ]
    for name, _, options in commands:
        rules = ["'(- *)--help[show the help]'"]
        for o in options:
            rule = f"{o.name}[{zsh_text(o.about)}]"
            if o.kind == "file":
                rule += f":{zsh_text(o.value)}:_files"
            elif o.kind == "choice":
                rule += f":{zsh_text(o.value)}:({' '.join(o.choices)})"
            elif o.kind == "word":
                rule += f":{zsh_text(o.value)}: "
            rules.append(f"'{rule}'")
        rules.append("'*:file:_files'")
        out.append(f"    {name}) _arguments -S \\")
        out += [f"        {s} \\" for s in rules[:-1]]
        out.append(f"        {rules[-1]} ;;")
    out += ["  esac", "}", '_orvel_scene "$@"', ""]
    return "\n".join(out)


def fish_text(text):
    return "'" + text.replace("\\", "\\\\").replace("'", "\\'") + "'"


def fish(commands):
    names = " ".join(c[0] for c in commands)
    c = f"complete -c {PROGRAM}"
    out = [
        f"# fish completion for {PROGRAM}; made from its help when orvel is built.",
        f"{c} -f",
        f"{c} -n __fish_use_subcommand -s h -l help -d 'Show the help'",
        f"{c} -n __fish_use_subcommand -l version -d 'Show the version'",
        f"{c} -n __fish_use_subcommand -a help -d 'Show the help of a command'",
        f"{c} -n '__fish_seen_subcommand_from help' -a {fish_text(names)}",
    ]
    for name, about, options in commands:
        seen = f"-n '__fish_seen_subcommand_from {name}'"
        out.append(f"{c} -n __fish_use_subcommand -a {name} -d {fish_text(about)}")
        out.append(f"{c} {seen} -F")
        out.append(f"{c} {seen} -l help -d 'Show the help'")
        for o in options:
            line = f"{c} {seen} -l {o.name[2:]}"
            if o.kind == "file":
                line += " -r -F"
            elif o.kind == "choice":
                line += f" -x -a {fish_text(' '.join(o.choices))}"
            elif o.kind == "word":
                line += " -x"
            out.append(f"{line} -d {fish_text(o.about)}")
    out.append("")
    return "\n".join(out)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    tool, out_dir = sys.argv[1], pathlib.Path(sys.argv[2])
    commands = read_commands(tool)
    out_dir.mkdir(parents=True, exist_ok=True)
    for name, text in ((PROGRAM, bash(commands)), (f"_{PROGRAM}", zsh(commands)),
                       (f"{PROGRAM}.fish", fish(commands))):
        (out_dir / name).write_text(text)


if __name__ == "__main__":
    main()
