#!/usr/bin/env bash
# Runs scripts/install-deps.sh as on machines in different states. Stand-ins
# for dpkg-query, apt-get, sudo and id come with a few everyday tools alone on
# PATH, so nothing is installed for real and no sudo of the machine can take part;
# apt-get and sudo record how they were called.
#
#   install_deps_test.sh PROJECT_ROOT
set -uo pipefail
root=$1
script=$root/scripts/install-deps.sh
bash=$(command -v bash)
timeout=$(command -v timeout)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL [$case_name]: $*"; failures=$((failures + 1)); }

# machine: dpkg-query's view (none | all | some), apt-get's behaviour
# (works | fails), who runs it (root | user | user-without-sudo).
run_case() { # name installed apt user
  case_name=$1
  local installed=$2 apt=$3 user=$4
  local bin=$work/$case_name
  mkdir -p "$bin"
  : > "$bin/calls"
  # The everyday tools a script may use; not sudo, which must be a stand-in.
  for tool in env awk grep sed cat tr sort; do ln -s "$(command -v $tool)" "$bin/$tool"; done
  # Real dpkg-query prints a line for each package it knows, a complaint for
  # each it does not, and exits 1 when there was any complaint.
  cat > "$bin/dpkg-query" <<X
#!/bin/sh
mode=$installed known=0 unknown=0 i=0
for a in "\$@"; do
  case "\$a" in -*) continue ;; esac
  i=\$((i + 1))
  case "\$mode" in
    all) echo "installed \$a"; known=1 ;;
    none) echo "dpkg-query: no packages found matching \$a" >&2; unknown=1 ;;
    some)
      # Every other package installed; of the rest, some are known to dpkg
      # without being installed (removed, config files left).
      if [ \$((i % 2)) -eq 0 ]; then echo "installed \$a"
      elif [ \$((i % 4)) -eq 1 ]; then echo "config-files \$a"
      else echo "dpkg-query: no packages found matching \$a" >&2; unknown=1; fi ;;
  esac
done
[ \$unknown -eq 0 ]
X
  cat > "$bin/apt-get" <<X
#!/bin/sh
echo "apt-get \$*" >> "$bin/calls"
[ "\$DEBIAN_FRONTEND" = noninteractive ] || echo "apt-get without DEBIAN_FRONTEND=noninteractive" >> "$bin/calls"
case "$apt \$*" in fails*install*) echo "E: Unable to locate package" >&2; exit 100 ;; esac
exit 0
X
  if [ "$user" = root ]; then uid=0; else uid=1000; fi
  printf '#!/bin/sh\necho %s\n' "$uid" > "$bin/id"
  if [ "$user" = user ]; then
    printf '#!/bin/sh\necho "sudo $1" >> "%s/calls"\nexec "$@"\n' "$bin" > "$bin/sudo"
  fi
  chmod +x "$bin"/*
  (cd "$root" && PATH=$bin "$timeout" 60 "$bash" "$script") > "$bin/out" 2>&1
  status=$?
  calls=$(cat "$bin/calls")
  out=$(cat "$bin/out")
}

# The packages the script wants, as a bare machine's install line names them.
installed_args() { sed -n 's/^apt-get install .*--no-install-recommends //p' <<< "$calls"; }

run_case nothing-installed none works root
[ $status -eq 0 ] || fail "exit $status: $out"
grep -qx 'apt-get update -qq' <<< "$calls" || fail "no apt-get update: $calls"
read -r -a all <<< "$(installed_args)"
[ ${#all[@]} -gt 10 ] || fail "installs only '${all[*]}'"
grep -q 'without DEBIAN_FRONTEND' <<< "$calls" && fail "apt-get may stop to ask"
grep -q '^sudo' <<< "$calls" && fail "root goes through sudo"
for p in "${all[@]}"; do grep -qw -- "$p" <<< "$out" || fail "does not say it installs $p"; done

run_case some-installed some works root
[ $status -eq 0 ] || fail "exit $status: $out"
expected=()
for i in "${!all[@]}"; do [ $(((i + 1) % 2)) -eq 0 ] || expected+=("${all[$i]}"); done
[ "$(installed_args)" = "${expected[*]}" ] || fail "installs '$(installed_args)', expected '${expected[*]}'"

run_case all-installed all works root
[ $status -eq 0 ] || fail "exit $status: $out"
[ -z "$calls" ] || fail "calls apt-get on a full machine: $calls"
[ -z "$out" ] || fail "says something on a full machine: $out"

run_case apt-get-fails none fails root
[ $status -ne 0 ] || fail "exit 0 though apt-get failed"
grep -q 'apt-get install' <<< "$out" || fail "no install command in: $out"
for p in "${all[@]}"; do grep -qw -- "$p" <<< "$out" || fail "does not name missing $p"; done

run_case user-with-sudo some works user
[ $status -eq 0 ] || fail "exit $status: $out"
[ "$(grep -c '^sudo env' <<< "$calls")" = 2 ] || fail "apt-get not run through sudo: $calls"
grep -q 'without DEBIAN_FRONTEND' <<< "$calls" && fail "apt-get through sudo may stop to ask"

run_case user-without-sudo some works user-without-sudo
[ $status -ne 0 ] || fail "exit 0 though nothing could be installed"
[ -z "$calls" ] || fail "calls apt-get without root: $calls"
grep -q 'apt-get install' <<< "$out" || fail "no install command in: $out"
for p in "${expected[@]}"; do grep -qw -- "$p" <<< "$out" || fail "does not name missing $p"; done

if [ $failures -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "all cases passed"
