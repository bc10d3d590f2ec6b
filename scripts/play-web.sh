#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT
# Serves the built web edition on 127.0.0.1, on PORT when that is set, else on
# a free port, and prints the address to open once the port is taken. A port
# that is busy or not a port ends it with one line saying so.
# Usage: scripts/play-web.sh WEB_DIR
set -eu
dir=$1
port=${PORT:-0}
if ! [[ $port =~ ^[0-9]{1,5}$ ]] || ((10#$port > 65535)); then
    echo "PORT=$port is not a port: give a number from 1 to 65535, or leave PORT unset for a free one" >&2
    exit 2
fi
exec python3 -u -c '
import errno, functools, http.server, sys

directory, port = sys.argv[1], int(sys.argv[2])
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=directory)
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
except OSError as error:
    if error.errno == errno.EADDRINUSE:
        print(f"Port {port} is busy: choose another with PORT=<number> make play-web,"
              " or leave PORT unset for a free one", file=sys.stderr)
    else:
        print(f"Cannot serve on 127.0.0.1 port {port}: {error.strerror}", file=sys.stderr)
    sys.exit(1)
with server:
    port = server.server_port
    print(f"Serving {directory}; open the http:// address below in a browser,"
          " Ctrl-C stops the server.")
    print(f"Serving HTTP on 127.0.0.1 port {port} (http://127.0.0.1:{port}/) ...")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
' "$dir" "$((10#$port))"
