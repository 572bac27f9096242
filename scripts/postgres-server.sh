#!/usr/bin/env bash
# A throwaway PostgreSQL server for the tests and the benchmarks.
#
#   postgres-server.sh start DIR [DATABASE...]  make a cluster in DIR (which
#       must not exist), start it on 127.0.0.1 on a free port, make the named
#       databases, and write DIR/env: lines KEY=VALUE that a test reads
#       (KADATA_TEST_POSTGRES, the connection URI without a database or a
#       password; PGPASSFILE, the file libpq takes the password from).
#   postgres-server.sh pause DIR    stop the server, keeping its data
#   postgres-server.sh resume DIR   start it again on the same port
#   postgres-server.sh stop DIR     stop the server and remove DIR
#   postgres-server.sh run DIR DATABASE COMMAND...  make DATABASE afresh (an
#       empty one, whatever an earlier run left there) and run COMMAND with
#       KADATA_STORE naming it and PGPASSFILE set, as the store plug-ins read
#       them
#
# The server runs as the package's postgres user when this script runs as
# root (PostgreSQL refuses to run as root), otherwise as the calling user.
# Its cluster lives in a folder of its own under /tmp (named in DIR/cluster),
# which that user can reach wherever DIR is. It listens only on 127.0.0.1,
# its socket lives in the cluster's folder, and it asks every
# connection for a password made at random for this cluster, so nothing else
# on the machine can reach it by accident. Any failure is reported with the
# reason and a non-zero status; nothing is skipped quietly.
set -euo pipefail

fail() { echo "postgres-server.sh: $*" >&2; exit 1; }

command=${1:-}
dir=${2:-}
[ -n "$command" ] && [ -n "$dir" ] || fail "usage: $0 start|pause|resume|stop DIR [DATABASE...]"
shift 2

bindir=""
if command -v pg_config >/dev/null 2>&1 && [ -x "$(pg_config --bindir)/initdb" ]; then
  bindir=$(pg_config --bindir)
else
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
fi
[ -n "$bindir" ] && [ -x "$bindir/initdb" ] && [ -x "$bindir/pg_ctl" ] ||
  fail "initdb and pg_ctl were not found: install the Debian package postgresql"

owner=$(id -un)
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  owner=postgres
  getent passwd postgres >/dev/null || fail "there is no user postgres to run the server as"
  as_owner=(runuser -u postgres --)
fi

cluster=""
[ ! -f "$dir/cluster" ] || cluster=$(cat "$dir/cluster")

pg_ctl() { "${as_owner[@]}" "$bindir/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 "$@"; }

server_log_tail() { tail -n 20 "$cluster/server.log" 2>/dev/null || true; }

# The server outlives this script: it must not keep the caller's other open
# files (a test's pipes, ctest's output) open, or whoever waits on them
# waits until the server stops.
close_inherited_files() {
  local fd
  for fd in $(ls /proc/$BASHPID/fd 2>/dev/null); do
    [ "$fd" -le 2 ] || eval "exec $fd>&-" 2>/dev/null || true
  done
}

start_on_port() {
  local port=$1
  (close_inherited_files
   pg_ctl -o "-p $port -c listen_addresses=127.0.0.1 -k $cluster -c fsync=off" start >/dev/null 2>&1)
}

case "$command" in
start)
  [ ! -e "$dir" ] || fail "$dir exists already"
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  chmod 700 "$dir"
  cluster=$(mktemp -d /tmp/kadata-postgres.XXXXXX)
  echo "$cluster" > "$dir/cluster"
  [ "$owner" = "$(id -un)" ] || chown "$owner" "$cluster"
  password=$(od -An -N18 -tx1 /dev/urandom | tr -d ' \n')
  printf '%s\n' "$password" > "$cluster/password"
  [ "$owner" = "$(id -un)" ] || chown "$owner" "$cluster/password"
  chmod 600 "$cluster/password"
  "${as_owner[@]}" "$bindir/initdb" -D "$cluster/data" -U postgres --pwfile="$cluster/password" \
    --auth-local=scram-sha-256 --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 \
    >"$cluster/initdb.log" 2>&1 || { tail -n 20 "$cluster/initdb.log" >&2; fail "initdb failed in $cluster"; }
  rm -f "$cluster/password"
  # A free port: ask the kernel for one, then let the server take it; try
  # again should another process take it first.
  started=""
  for attempt in 1 2 3 4 5 6 7 8; do
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    if start_on_port "$port"; then started=yes; break; fi
  done
  [ -n "$started" ] || { server_log_tail >&2; fail "the server did not start"; }
  echo "$port" > "$dir/port"
  # The password file libpq reads, owned by whoever runs the tests.
  printf '127.0.0.1:%s:*:postgres:%s\n' "$port" "$password" > "$dir/pgpass"
  chmod 600 "$dir/pgpass"
  for database in "$@"; do
    PGPASSFILE="$dir/pgpass" "$bindir/createdb" -h 127.0.0.1 -p "$port" -U postgres "$database" ||
      fail "could not make the database $database"
  done
  {
    echo "KADATA_TEST_POSTGRES=postgresql://postgres@127.0.0.1:$port"
    echo "PGPASSFILE=$dir/pgpass"
  } > "$dir/env"
  ;;
pause)
  [ -n "$cluster" ] && [ -d "$cluster/data" ] || fail "no server in $dir"
  pg_ctl -m fast stop >/dev/null || fail "the server in $dir did not stop"
  ;;
resume)
  [ -n "$cluster" ] && [ -d "$cluster/data" ] || fail "no server in $dir"
  start_on_port "$(cat "$dir/port")" || { server_log_tail >&2; fail "the server in $dir did not start again"; }
  ;;
stop)
  if [ -n "$cluster" ] && [ -d "$cluster/data" ]; then
    pg_ctl -m immediate stop >/dev/null 2>&1 || true
  fi
  case "$cluster" in /tmp/kadata-postgres.*) rm -rf "$cluster" ;; esac
  rm -rf "$dir"
  ;;
run)
  [ -f "$dir/env" ] || fail "no server in $dir: start one first"
  [ $# -ge 2 ] || fail "usage: $0 run DIR DATABASE COMMAND..."
  database=$1
  shift
  set -a
  . "$dir/env"
  set +a
  port=$(cat "$dir/port")
  PGOPTIONS="-c client_min_messages=warning" "$bindir/dropdb" -h 127.0.0.1 -p "$port" -U postgres --if-exists "$database" ||
    fail "could not remove the database $database"
  "$bindir/createdb" -h 127.0.0.1 -p "$port" -U postgres "$database" ||
    fail "could not make the database $database"
  KADATA_STORE="$KADATA_TEST_POSTGRES/$database" exec "$@"
  ;;
*)
  fail "unknown command $command"
  ;;
esac
