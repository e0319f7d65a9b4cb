#!/usr/bin/env python3
"""The tests' own HTTP server on 127.0.0.1, for downloads under Wine.

    http_server.py start STATE_DIR   starts it in the background; writes STATE_DIR/port (a free port it
                                     listens on), STATE_DIR/refused-port (a port nobody listens on) and
                                     STATE_DIR/pid; serves files from STATE_DIR/root
    http_server.py stop STATE_DIR    stops it
    http_server.py serve STATE_DIR   runs it in the foreground

Paths:
    /<file>[?chunk=<bytes>&delay=<ms>]  a file below STATE_DIR/root (tests write scripts and packages
                                     there), sent in chunks with a pause before each when asked
    [<folders>/]pattern/<n>          n bytes, byte i being i % 251, with Content-Length (below any
                                     folder, so that scripts' relative URIs reach it)
    /nolength/<n>                    the same without Content-Length (the connection end marks the end)
    /slow/<n>?chunk=<bytes>&delay=<ms>  the same in chunks with a pause before each (default 64 KiB,
                                     50 ms): a transfer that is still running when the test acts
    anything else                    404
Range requests are honoured for the pattern paths and files, as BITS on Windows sends them.
"""
import http.server
import os
import pathlib
import signal
import socket
import socketserver
import sys
import time
import urllib.parse

PERIOD = 251
BLOCK = bytes(range(PERIOD)) * 1024  # 257,024 bytes


def pattern(start, length):
    """Bytes start .. start+length of the endless pattern."""
    out = bytearray()
    while length > 0:
        offset = start % PERIOD
        take = min(length, len(BLOCK) - PERIOD)
        out += BLOCK[offset:offset + take]
        start += take
        length -= take
    return bytes(out)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = pathlib.Path(".")

    def log_message(self, format, *args):  # keep the test output clean
        pass

    def _range(self, size):
        header = self.headers.get("Range")
        if not header or not header.startswith("bytes="):
            return 0, size, False
        first, _, last = header[6:].split(",")[0].partition("-")
        start = int(first) if first else max(0, size - int(last))
        end = min(size, int(last) + 1) if (first and last) else size
        return start, end, True

    def _send_head(self, size, start, end, partial, length_known=True):
        self.send_response(206 if partial else 200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Accept-Ranges", "bytes")
        if partial:
            self.send_header("Content-Range", f"bytes {start}-{end - 1}/{size}")
        if length_known:
            self.send_header("Content-Length", str(end - start))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()

    def _handle(self, body):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        parts = url.path.strip("/").split("/")
        try:
            if len(parts) >= 2 and parts[-2] in ("pattern", "nolength", "slow"):
                kind, size = parts[-2], int(parts[-1])
                start, end, partial = self._range(size)
                known = kind != "nolength"
                self._send_head(size, start, end, partial, known)
                if not body:
                    return
                chunk = int(query.get("chunk", ["65536"])[0])
                delay = int(query.get("delay", ["50"])[0]) / 1000.0 if kind == "slow" else 0
                position = start
                while position < end:
                    if delay:
                        time.sleep(delay)
                    take = min(chunk, end - position)
                    self.wfile.write(pattern(position, take))
                    position += take
                return
            path = (self.root / urllib.parse.unquote(url.path.lstrip("/"))).resolve()
            if self.root.resolve() in path.parents and path.is_file():
                size = path.stat().st_size
                start, end, partial = self._range(size)
                self._send_head(size, start, end, partial)
                if body:
                    chunk = int(query.get("chunk", [str(1 << 20)])[0])
                    delay = int(query.get("delay", ["0"])[0]) / 1000.0
                    with open(path, "rb") as source:
                        source.seek(start)
                        remaining = end - start
                        while remaining > 0:
                            if delay:
                                time.sleep(delay)
                            data = source.read(min(chunk, remaining))
                            if not data:
                                break
                            self.wfile.write(data)
                            remaining -= len(data)
                return
            self.send_error(404)
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True

    def do_GET(self):
        self._handle(True)

    def do_HEAD(self):
        self._handle(False)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def serve(state, ready=None):
    Handler.root = state / "root"
    Handler.root.mkdir(parents=True, exist_ok=True)
    server = Server(("127.0.0.1", 0), Handler)
    (state / "refused-port").write_text(str(free_port()))
    (state / "pid").write_text(str(os.getpid()))
    (state / "port").write_text(str(server.server_address[1]))
    if ready is not None:
        os.write(ready, b"1")
        os.close(ready)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    server.serve_forever()


def start(state):
    stop(state)
    read, write = os.pipe()
    if os.fork() == 0:
        os.close(read)
        os.setsid()
        if os.fork() != 0:
            os._exit(0)
        null = os.open(os.devnull, os.O_RDWR)
        for descriptor in (0, 1, 2):
            os.dup2(null, descriptor)
        serve(state, write)
        os._exit(0)
    os.close(write)
    ok = os.read(read, 1) == b"1"  # bounded by the child: it writes or exits
    os.close(read)
    print(f"HTTP server on 127.0.0.1:{(state / 'port').read_text()}" if ok else "HTTP server did not start")
    return 0 if ok else 1


def stop(state):
    pid_file = state / "pid"
    if not pid_file.exists():
        return 0
    try:
        os.kill(int(pid_file.read_text()), signal.SIGTERM)
    except (ProcessLookupError, ValueError):
        pass
    pid_file.unlink(missing_ok=True)
    return 0


if __name__ == "__main__":
    command, state_dir = sys.argv[1], pathlib.Path(sys.argv[2])
    state_dir.mkdir(parents=True, exist_ok=True)
    sys.exit({"start": start, "stop": stop, "serve": lambda s: serve(s) or 0}[command](state_dir))
