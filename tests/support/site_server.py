#!/usr/bin/python3
"""A loopback web server for the site tests: serves FOLDER, prints
"PORT n" once listening and then "STATUS PATH" for every request, so a test
can see each file a browser asked for and what it got.

usage: site_server.py FOLDER
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_request(self, code="-", size="-"):
        print("%s %s" % (getattr(code, "value", code), self.path), flush=True)

    def log_message(self, *args):
        pass


def main():
    handler = functools.partial(Handler, directory=sys.argv[1])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
