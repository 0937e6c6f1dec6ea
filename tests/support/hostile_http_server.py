# hostile_http_server.py - an HTTP or HTTPS server on 127.0.0.1 that misbehaves as its paths ask, for the
# download tests; it prints its port and stops by itself after its lifetime.
#
# usage: hostile_http_server.py FOLDER LIFETIME_SECONDS [CERT KEY]
# A path is /NAME or /MODE-NAME. A file of FOLDER by the path's whole name is served whole or from a Range
# start; otherwise NAME is the file of FOLDER the mode sends, or when there is none, N bytes of 'x', N being
# the digits NAME starts with (1000 without). Modes:
#   stall    the headers with the length, then nothing
#   trickle  the headers with the length, then 2 bytes a second
#   endless  no length, data until the client leaves (the body ends with the connection)
#   chunked  chunked data until the client leaves
#   flood    the length N announced, data until the client leaves
#   gzip     NAME's bytes as a gzip body (Content-Encoding: gzip) that expands to N zero bytes
import http.server
import os
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse
import zlib

MODES = ("stall", "trickle", "endless", "chunked", "flood", "gzip")
PIECE = 65536

folder = sys.argv[1]
deadline = time.monotonic() + float(sys.argv[2])
context = None
if len(sys.argv) > 4:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[3], sys.argv[4])


def alive():
    return time.monotonic() < deadline


def gzip_of_zeros(count):
    packer = zlib.compressobj(9, zlib.DEFLATED, 31)
    zeros = bytes(1 << 20)
    out = []
    while count > 0:
        out.append(packer.compress(zeros[: min(count, len(zeros))]))
        count -= len(zeros)
    out.append(packer.flush())
    return b"".join(out)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        name = os.path.basename(urllib.parse.urlsplit(self.path).path)
        mode = name.split("-", 1)[0] if "-" in name else ""
        if os.path.isfile(os.path.join(folder, name)) or mode not in MODES:
            return self.whole(self.read(name))
        name = name.split("-", 1)[1]
        digits = len(name) - len(name.lstrip("0123456789"))
        length = int(name[:digits]) if digits else 1000
        if mode == "gzip":
            packed = gzip_of_zeros(length)
            self.head(200, [("Content-Length", len(packed)), ("Content-Encoding", "gzip")])
            return self.send(packed)
        if mode == "endless":
            self.close_connection = True
            self.head(200, [("Connection", "close")])
            return self.forever(lambda piece: piece)
        if mode == "chunked":
            self.head(200, [("Transfer-Encoding", "chunked")])
            return self.forever(lambda piece: b"%x\r\n%s\r\n" % (len(piece), piece))
        if mode == "flood":
            self.head(200, [("Content-Length", length)])
            return self.forever(lambda piece: piece)
        body = self.read(name) or b"x" * length
        self.head(200, [("Content-Length", len(body))])
        if mode == "trickle":
            for start in range(0, len(body), 2):
                if not alive() or not self.send(body[start : start + 2]):
                    return
                time.sleep(1)
        while alive():
            time.sleep(0.2)

    def read(self, name):
        path = os.path.join(folder, name)
        return open(path, "rb").read() if os.path.isfile(path) else None

    def whole(self, body):
        if body is None:
            self.head(404, [("Content-Length", 0)])
            return
        start = 0
        wanted = self.headers.get("Range", "")
        if wanted.startswith("bytes=") and wanted.endswith("-"):
            start = int(wanted[6:-1])
            if start >= len(body):
                self.head(416, [("Content-Length", 0), ("Content-Range", "bytes */%d" % len(body))])
                return
            self.head(206, [("Content-Length", len(body) - start),
                            ("Content-Range", "bytes %d-%d/%d" % (start, len(body) - 1, len(body)))])
        else:
            self.head(200, [("Content-Length", len(body))])
        self.send(body[start:])

    def head(self, status, fields):
        self.send_response(status)
        for field, value in fields:
            self.send_header(field, str(value))
        self.end_headers()
        self.wfile.flush()

    def send(self, data):
        try:
            self.wfile.write(data)
            self.wfile.flush()
            return True
        except OSError:
            return False

    def forever(self, frame):
        piece = b"y" * PIECE
        while alive() and self.send(frame(piece)):
            pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

    def finish_request(self, request, address):
        # Each connection's handshake runs on its own thread, so a silent client holds up no other.
        request.settimeout(max(1.0, deadline - time.monotonic()))
        if context:
            try:
                request = context.wrap_socket(request, server_side=True)
            except (OSError, ssl.SSLError):
                return
        super().finish_request(request, address)


server = Server(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
threading.Thread(target=lambda: (time.sleep(max(0.0, deadline - time.monotonic())), server.shutdown()),
                 daemon=True).start()
server.serve_forever(poll_interval=0.2)
os._exit(0)
