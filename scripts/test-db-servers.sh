# test-db-servers.sh - sourced by run-tests.sh: starts one private PostgreSQL and one MariaDB server for the
# database tests and stops them again. Both run under an unprivileged account (PostgreSQL refuses root),
# keep their data in the caller's work folder, listen on a Unix socket there and on 127.0.0.1 at a free
# port, and accept one user with a password made for this run. The tests find them through the
# environment: VIREON_TEST_PG and VIREON_TEST_MARIADB (host:port), VIREON_TEST_DB_USER and
# VIREON_TEST_DB_PASSWORD; ODBCSYSINI and ODBCINI point at a private driver list.

db_pg_data=
db_my_pid=
db_my_pidfile=

# Runs a command as the account that owns the servers' folder.
db_as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env -- env PATH="$PATH" "$@"
    else
        "$@"
    fi
}

db_free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

db_fail() {
    echo "The database test servers did not start: $1" >&2
    [ -n "${2:-}" ] && [ -f "$2" ] && tail -n 20 "$2" >&2
    return 1
}

# start_db_servers <work folder>: returns non-zero (with the reason on stderr) when a server cannot start.
start_db_servers() {
    local root=$1/db
    mkdir -p "$root" && chmod 711 "$1"
    [ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$root"
    chmod 700 "$root"
    local user=vireon
    local password
    password=$(openssl rand -hex 16)
    printf '%s\n' "$password" >"$root/password"
    [ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$root/password"

    local pgbin
    pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    [ -x "$pgbin/initdb" ] || { db_fail "no PostgreSQL server is installed"; return 1; }
    local pgport
    pgport=$(db_free_port)
    db_as_owner "$pgbin/initdb" -D "$root/pg" -U "$user" --pwfile="$root/password" -A scram-sha-256 \
        --encoding=UTF8 --locale=C.UTF-8 --no-sync >"$root/initdb.log" 2>&1 ||
        { db_fail "initdb failed" "$root/initdb.log"; return 1; }
    db_pg_data=$root/pg
    db_as_owner "$pgbin/pg_ctl" -D "$root/pg" -l "$root/pg.log" -w -t 60 \
        -o "-p $pgport -k $root -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null 2>&1 ||
        { db_fail "PostgreSQL did not start" "$root/pg.log"; return 1; }
    # The driver connects to the database named after the user when it is given none.
    PGPASSWORD=$password psql -q -h 127.0.0.1 -p "$pgport" -U "$user" -d postgres -c "CREATE DATABASE $user" \
        >"$root/createdb.log" 2>&1 || { db_fail "PostgreSQL refused its user" "$root/createdb.log"; return 1; }

    local myport
    myport=$(db_free_port)
    db_as_owner mariadb-install-db --no-defaults --datadir="$root/my" --auth-root-authentication-method=normal \
        --skip-test-db >"$root/my-install.log" 2>&1 || { db_fail "mariadb-install-db failed" "$root/my-install.log"; return 1; }
    db_as_owner mariadbd --no-defaults --datadir="$root/my" --socket="$root/my.sock" --port="$myport" \
        --bind-address=127.0.0.1 --pid-file="$root/my.pid" --log-error="$root/my.err" --skip-log-bin \
        --innodb-flush-log-at-trx-commit=0 >"$root/my.out" 2>&1 &
    db_my_pid=$!
    db_my_pidfile=$root/my.pid
    for _ in $(seq 300); do
        mariadb-admin --no-defaults --socket="$root/my.sock" -u root ping >/dev/null 2>&1 && break
        kill -0 "$db_my_pid" 2>/dev/null || break
        sleep 0.1
    done
    mariadb --no-defaults --socket="$root/my.sock" -u root >"$root/my-user.log" 2>&1 <<SQL ||
CREATE USER '$user'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO '$user'@'127.0.0.1' WITH GRANT OPTION;
ALTER USER 'root'@'localhost' IDENTIFIED BY '$password';
SQL
        { db_fail "MariaDB did not start" "$root/my.err"; return 1; }

    # The installed drivers, without the user's own data sources.
    mkdir -p "$root/odbc"
    cp /etc/odbcinst.ini "$root/odbc/odbcinst.ini" 2>/dev/null || : >"$root/odbc/odbcinst.ini"
    : >"$root/odbc/odbc.ini"
    export ODBCSYSINI=$root/odbc ODBCINI=$root/odbc/odbc.ini
    export VIREON_TEST_PG=127.0.0.1:$pgport VIREON_TEST_MARIADB=127.0.0.1:$myport
    export VIREON_TEST_DB_USER=$user VIREON_TEST_DB_PASSWORD=$password
}

stop_db_servers() {
    if [ -n "$db_pg_data" ]; then
        local pgbin
        pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
        db_as_owner "$pgbin/pg_ctl" -D "$db_pg_data" -m immediate -w stop >/dev/null 2>&1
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
