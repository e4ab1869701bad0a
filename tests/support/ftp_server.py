"""A loopback FTP server for the meet-day harness (bench/meet_day), which kills
and restarts it at will. Prints the port it listens on, then serves until it is terminated.
"""
import argparse
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

parser = argparse.ArgumentParser()
parser.add_argument("--root", required=True)
parser.add_argument("--user", required=True)
parser.add_argument("--password", required=True)
parser.add_argument("--port", type=int, default=0)
parser.add_argument("--cert", help="PEM holding the key and certificate: explicit TLS")
parser.add_argument("--read-limit", type=int, default=0, help="bytes per second the server takes in")
args = parser.parse_args()

authorizer = DummyAuthorizer()
authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

if args.cert:
    from pyftpdlib.handlers import TLS_FTPHandler
    handler = TLS_FTPHandler
    handler.certfile = args.cert
    handler.tls_control_required = True
    handler.tls_data_required = True
else:
    handler = FTPHandler
handler.authorizer = authorizer
# A refused login answers at once, so a wrong password fails fast.
handler.auth_failed_timeout = 0
if args.read_limit:
    dtp = ThrottledDTPHandler
    dtp.read_limit = args.read_limit
    handler.dtp_handler = dtp

server = FTPServer(("127.0.0.1", args.port), handler)
print(server.socket.getsockname()[1], flush=True)
sys.stdout.close()
server.serve_forever()
