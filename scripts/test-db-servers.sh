# test-db-servers.sh - sourced by run-tests.sh: starts one private PostgreSQL and one MariaDB server for the
# database tests and stops them again. Both run under an unprivileged account (PostgreSQL refuses root),
# keep their data in the caller's work folder, listen on a Unix socket there and on 127.0.0.1 at a free
# port, and accept one user with a password made for this run. The tests find them through the
# environment: VIREON_TEST_PG and VIREON_TEST_MARIADB (host:port), VIREON_TEST_DB_USER and
# VIREON_TEST_DB_PASSWORD; ODBCSYSINI and ODBCINI point at a private driver list.
#
# Run as a program, it gives a test a server of its own, one the test may kill without harming the others:
#   test-db-servers.sh start pg|mariadb <folder>    makes and starts one in <folder>, prints its host:port
#   test-db-servers.sh restart pg|mariadb <folder>  starts it again on its data, port and options, once
#                                                    every process of the ended server is gone
#   test-db-servers.sh pid pg|mariadb <folder>      prints the process id of the server (postmaster,
#                                                    mariadbd), nothing when it does not run
#   test-db-servers.sh stop pg|mariadb <folder>     stops it and removes <folder>
# with the user and password of the run's servers. Such folders go below $VIREON_TEST_DB_OWN, whose servers
# stop with the run's.

db_root=
db_pg_data=
db_my_pid=
db_my_pidfile=

# How long a server may take to start, or its processes to end (tenths of a second).
db_wait_tenths=300

# Runs a command as the account that owns the servers' folder.
db_as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env -- env PATH="$PATH" "$@"
    else
        "$@"
    fi
}

db_give_to_owner() {
    [ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$@"
    return 0
}

db_free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

db_pg_bin() {
    ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1
}

db_fail() {
    echo "The database test servers did not start: $1" >&2
    [ -n "${2:-}" ] && [ -f "$2" ] && tail -n 20 "$2" >&2
    return 1
}

# Whether a process still works in <folder>: every process of both servers keeps its data folder as its
# working folder, those a killed server leaves behind included.
db_folder_in_use() {
    [ -n "$(find /proc -mindepth 2 -maxdepth 2 -name cwd -lname "$1" -print -quit 2>/dev/null)" ]
}

# db_server_pid <pid file> <data folder>: the server's process id from its pid file, when that process still
# works in the data folder (not one that took the number of a killed server).
db_server_pid() {
    local pid
    pid=$(head -n 1 "$1" 2>/dev/null)
    [ -n "$pid" ] && [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$2" ] && echo "$pid"
    return 0
}

db_wait_folder_free() {
    for _ in $(seq "$db_wait_tenths"); do
        db_folder_in_use "$1" || return 0
        sleep 0.1
    done
    return 1
}

# db_wait_server_gone <pid file> <data folder>: waits until no process of a server that ended is left, its
# main process included until the system has reaped it (PostgreSQL takes one that is still there for a
# running server).
db_wait_server_gone() {
    local pid
    pid=$(head -n 1 "$1" 2>/dev/null)
    for _ in $(seq "$db_wait_tenths"); do
        if ! db_folder_in_use "$2" && ! grep -qs '^State:[[:space:]]*Z' "/proc/${pid:-0}/status"; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# db_run_pg <folder> <port>: runs the PostgreSQL server of <folder>/pg and returns once it takes connections.
db_run_pg() {
    db_as_owner "$(db_pg_bin)/pg_ctl" -D "$1/pg" -l "$1/pg.log" -w -t $((db_wait_tenths / 10)) \
        -o "-p $2 -k $1 -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null 2>&1 ||
        { db_fail "PostgreSQL did not start" "$1/pg.log"; return 1; }
}

# db_make_pg <folder> <port> <user>: a new PostgreSQL server in <folder>, its user's password in
# <folder>/password, running.
db_make_pg() {
    local pgbin
    pgbin=$(db_pg_bin)
    [ -x "$pgbin/initdb" ] || { db_fail "no PostgreSQL server is installed"; return 1; }
    db_as_owner "$pgbin/initdb" -D "$1/pg" -U "$3" --pwfile="$1/password" -A scram-sha-256 \
        --encoding=UTF8 --locale=C.UTF-8 --no-sync >"$1/initdb.log" 2>&1 ||
        { db_fail "initdb failed" "$1/initdb.log"; return 1; }
    db_run_pg "$1" "$2" || return 1
    # The driver connects to the database named after the user when it is given none.
    PGPASSWORD=$(cat "$1/password") psql -q -h 127.0.0.1 -p "$2" -U "$3" -d postgres -c "CREATE DATABASE $3" \
        >"$1/createdb.log" 2>&1 || { db_fail "PostgreSQL refused its user" "$1/createdb.log"; return 1; }
}

db_stop_pg() {
    [ -n "$(db_server_pid "$1/pg/postmaster.pid" "$1/pg")" ] && db_as_owner "$(db_pg_bin)/pg_ctl" -D "$1/pg" -m immediate -w stop >/dev/null 2>&1
    return 0
}

# db_run_mariadb <folder> <port>: runs the MariaDB server of <folder>/my and returns once it answers; the
# shell that runs it is $db_my_pid. A commit reaches the log file at once (only its flush to disk waits),
# so that a killed server keeps every committed transaction.
db_run_mariadb() {
    db_as_owner mariadbd --no-defaults --datadir="$1/my" --socket="$1/my.sock" --port="$2" \
        --bind-address=127.0.0.1 --pid-file="$1/my.pid" --log-error="$1/my.err" --skip-log-bin \
        --innodb-flush-log-at-trx-commit=2 >"$1/my.out" 2>&1 &
    db_my_pid=$!
    for _ in $(seq "$db_wait_tenths"); do
        # The ping answers once the server runs, whether or not it lets root in.
        mariadb-admin --no-defaults --socket="$1/my.sock" -u root ping >/dev/null 2>&1 && return 0
        kill -0 "$db_my_pid" 2>/dev/null || break
        sleep 0.1
    done
    db_fail "MariaDB did not start" "$1/my.err"
}

# db_make_mariadb <folder> <port> <user>: a new MariaDB server in <folder>, with the password in
# <folder>/password for its user and for root, running.
db_make_mariadb() {
    db_as_owner mariadb-install-db --no-defaults --datadir="$1/my" --auth-root-authentication-method=normal \
        --skip-test-db >"$1/my-install.log" 2>&1 || { db_fail "mariadb-install-db failed" "$1/my-install.log"; return 1; }
    db_run_mariadb "$1" "$2" || return 1
    local password
    password=$(cat "$1/password")
    # Root has no password yet, whatever password the caller's environment holds for the client.
    env -u MYSQL_PWD mariadb --no-defaults --socket="$1/my.sock" -u root >"$1/my-user.log" 2>&1 <<SQL ||
CREATE USER '$3'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO '$3'@'127.0.0.1' WITH GRANT OPTION;
ALTER USER 'root'@'localhost' IDENTIFIED BY '$password';
SQL
        { db_fail "MariaDB refused its user" "$1/my-user.log"; return 1; }
}

db_stop_mariadb() {
    local pid
    pid=$(db_server_pid "$1/my.pid" "$1/my")
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    db_wait_folder_free "$1/my"
}

# start_db_servers <work folder>: returns non-zero (with the reason on stderr) when a server cannot start.
start_db_servers() {
    local root=$1/db
    mkdir -p "$root/own" && chmod 711 "$1"
    db_give_to_owner "$root" "$root/own"
    chmod 700 "$root"
    db_root=$root
    local user=vireon
    local password
    password=$(openssl rand -hex 16)
    printf '%s\n' "$password" >"$root/password"
    db_give_to_owner "$root/password"

    local pgport
    pgport=$(db_free_port)
    db_pg_data=$root/pg
    db_make_pg "$root" "$pgport" "$user" || return 1

    local myport
    myport=$(db_free_port)
    db_my_pidfile=$root/my.pid
    db_make_mariadb "$root" "$myport" "$user" || return 1

    # The installed drivers, without the user's own data sources.
    mkdir -p "$root/odbc"
    cp /etc/odbcinst.ini "$root/odbc/odbcinst.ini" 2>/dev/null || : >"$root/odbc/odbcinst.ini"
    : >"$root/odbc/odbc.ini"
    export ODBCSYSINI=$root/odbc ODBCINI=$root/odbc/odbc.ini
    export VIREON_TEST_PG=127.0.0.1:$pgport VIREON_TEST_MARIADB=127.0.0.1:$myport
    export VIREON_TEST_DB_USER=$user VIREON_TEST_DB_PASSWORD=$password VIREON_TEST_DB_OWN=$root/own
}

stop_db_servers() {
    if [ -n "$db_root" ]; then
        # The servers of tests that ended before stopping theirs.
        local own
        for own in "$db_root"/own/*/; do
            [ -d "$own" ] || continue
            db_stop_pg "${own%/}"
            db_stop_mariadb "${own%/}"
        done
        db_root=
    fi
    if [ -n "$db_pg_data" ]; then
        db_as_owner "$(db_pg_bin)/pg_ctl" -D "$db_pg_data" -m immediate -w stop >/dev/null 2>&1
        db_pg_data=
    fi
    if [ -n "$db_my_pid" ]; then
        # The server's own process id is in its pid file; $db_my_pid is the shell that started it.
        local pid
        pid=$(cat "$db_my_pidfile" 2>/dev/null)
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
        wait "$db_my_pid" 2>/dev/null
        db_my_pid=
    fi
}

# db_own start|restart|stop pg|mariadb <folder>: a test's own server, as told at the top.
db_own() {
    local action=$1 kind=$2 folder
    # The processes' working folders are compared with it as the system names them.
    folder=$(realpath -m "$3")
    local data pidfile
    case $kind in
    pg) data=$folder/pg pidfile=$folder/pg/postmaster.pid ;;
    mariadb) data=$folder/my pidfile=$folder/my.pid ;;
    *) echo "unknown server kind: $kind" >&2; return 2 ;;
    esac
    case $action in
    start)
        mkdir -p "$folder" && chmod 700 "$folder" || return 1
        printf '%s\n' "$VIREON_TEST_DB_PASSWORD" >"$folder/password"
        local port
        port=$(db_free_port)
        echo "$port" >"$folder/port"
        db_give_to_owner "$folder" "$folder/password"
        "db_make_$kind" "$folder" "$port" "$VIREON_TEST_DB_USER" || return 1
        echo "127.0.0.1:$port"
        ;;
    restart)
        db_wait_server_gone "$pidfile" "$data" || { db_fail "the processes of the ended server stay"; return 1; }
        "db_run_$kind" "$folder" "$(cat "$folder/port")"
        ;;
    pid) db_server_pid "$pidfile" "$data" ;;
    stop)
        "db_stop_$kind" "$folder"
        rm -rf "$folder"
        ;;
    *) echo "unknown action: $action" >&2; return 2 ;;
    esac
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -u
    db_own "$@"
fi
