"""A recording HTTP proxy, the tests' stand-in for the network."""

import http.server
import socket
import threading
import time

__all__ = ["RecordingProxy", "free_port"]


class RecordingProxy:
    """An HTTP proxy on 127.0.0.1 that records each request (line, headers
    and the moment it arrived) and answers them in turn as `answers` says,
    its last entry for every request after: an HTTP status (with a small
    page), or HANG, which says nothing and holds the connection until the
    proxy closes. `port` 0 takes any free port; a given one lets a test
    start the proxy where the program already looks for it."""

    PAGE = b"<html><body>radio</body></html>"
    HANG = "hang"

    def __init__(self, port=0, answers=(200,)):
        self.answers = list(answers)
        self.requests = []
        self.arrivals = []
        self.lock = threading.Lock()
        self.closing = threading.Event()
        proxy = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def answer(self):
                with proxy.lock:
                    proxy.requests.append((self.requestline, dict(self.headers.items())))
                    proxy.arrivals.append(time.monotonic())
                    index = len(proxy.requests) - 1
                proxy.respond(self, proxy.answers[min(index, len(proxy.answers) - 1)])

            do_GET = do_POST = do_HEAD = do_CONNECT = answer

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
        self.server.daemon_threads = True
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.closing.set()
        self.server.shutdown()
        self.server.server_close()

    def respond(self, handler, answer):
        """Answers one request (`handler` is its BaseHTTPRequestHandler)."""
        length = int(handler.headers.get("Content-Length") or 0)
        if length:
            handler.rfile.read(length)
        if answer == self.HANG:
            self.closing.wait()
            handler.close_connection = True
            return
        handler.send_response(answer)
        handler.send_header("Content-Type", "text/html")
        handler.send_header("Content-Length", str(len(self.PAGE)))
        handler.end_headers()
        if handler.command != "HEAD":
            handler.wfile.write(self.PAGE)

    def recorded(self):
        with self.lock:
            return list(self.requests)

    def arrived(self):
        """The moments (time.monotonic()) the requests arrived."""
        with self.lock:
            return list(self.arrivals)


def free_port():
    """A port on 127.0.0.1 where nothing listens now."""
    with socket.socket() as sock:
        sock.bind(("127.0.0.1", 0))
        return sock.getsockname()[1]
