#!/usr/bin/env python3
"""Serves the browser build's static folder on 127.0.0.1 and prints its address.

    web-serve.py SITE_DIR [--port N] [--quiet]

Files are sent precompressed where the folder has a .br or .gz copy and the browser accepts
it, with the types a browser insists on (application/wasm for the game). Port 0 picks a free
port; the address line is printed once the server listens, so a test can wait for it.
"""
import argparse
import email.utils
import http.server
import os
import socketserver
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".html": "text/html; charset=utf-8",
    ".css": "text/css",
    ".png": "image/png",
    ".webp": "image/webp",
    ".ogg": "audio/ogg",
    ".mp4": "video/mp4",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    quiet = False

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], "application/octet-stream")

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = self.headers.get("Accept-Encoding", "")
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if encoding in accepted and os.path.isfile(path + suffix):
                try:
                    f = open(path + suffix, "rb")
                except OSError:
                    break
                if self.not_modified(f):
                    f.close()
                    return None
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Last-Modified",
                                 self.date_time_string(int(os.fstat(f.fileno()).st_mtime)))
                self.send_header("Content-Encoding", encoding)
                self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
                self.send_header("Vary", "Accept-Encoding")
                self.cache_headers(path)
                self.end_headers()
                return f
        return super().send_head()

    def not_modified(self, f):
        """Answers "not modified" (and says so) when the browser's copy of a precompressed
        file is as new as the file: the service worker asks for the files the page has just
        downloaded, and they must not be sent twice. The plain files get the same answer from
        the standard handler."""
        since = self.headers.get("If-Modified-Since")
        if not since or self.headers.get("If-None-Match"):
            return False
        try:
            when = email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        if int(os.fstat(f.fileno()).st_mtime) > when:
            return False
        self.send_response(304)
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return True

    def end_headers(self):
        if not getattr(self, "_cached", False):
            self.cache_headers(self.translate_path(self.path))
        super().end_headers()

    def cache_headers(self, path):
        # Always asked again: the service worker decides what is served from its cache.
        self._cached = True
        self.send_header("Cache-Control", "no-cache")

    def log_message(self, fmt, *args):
        if not self.quiet:
            super().log_message(fmt, *args)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        # A browser that leaves a page drops its downloads: no fault of the server's.
        if isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build on 127.0.0.1.")
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit(f"{args.site}: no index.html; build the web game first")
    os.chdir(args.site)
    Handler.quiet = args.quiet
    with Server(("127.0.0.1", args.port), Handler) as server:
        print(f"Ballot Brawl is served at http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
