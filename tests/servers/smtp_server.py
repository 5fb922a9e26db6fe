"""SMTP for the tests, which delivers into Dovecot's mailboxes.

usage: smtp_server.py HOME STARTTLS_PORT TLS_PORT

Any name logs in with the one password; a name that begins with "whole" must include its domain. Mail is also
taken without a log-in, and its X-Logged-In header tells which it was. There is no mailbox "unknown".
"""

import asyncio
import logging
import mailbox
import ssl
import sys
from pathlib import Path

from aiosmtpd.smtp import SMTP, AuthResult

home = Path(sys.argv[1])


def authenticate(server, session, envelope, mechanism, credentials):
    user = credentials.login.decode()
    known = "@" in user or not user.startswith("whole")
    return AuthResult(success=known and credentials.password == b"secreto", handled=False, auth_data=user)


class Delivery:
    async def handle_DATA(self, server, session, envelope):
        names = [address.split("@")[0].lower() for address in envelope.rcpt_tos]
        if "unknown" in names:
            return "550 No such mailbox"
        stamp = f"X-Logged-In: {session.auth_data or 'no'}\r\n".encode()
        for name in names:
            mailbox.Maildir(home / "boxes" / name).add(stamp + envelope.original_content)
        return "250 Delivered"


async def serve():
    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.load_cert_chain(home / "server.pem", home / "server.key")

    def session(**security):
        return SMTP(Delivery(), hostname="localhost", authenticator=authenticate, **security)

    loop = asyncio.get_running_loop()
    await loop.create_server(lambda: session(tls_context=tls, require_starttls=True), "127.0.0.1", sys.argv[2])
    await loop.create_server(lambda: session(auth_require_tls=False), "127.0.0.1", sys.argv[3], ssl=tls)
    await asyncio.Event().wait()


logging.disable(logging.WARNING)
asyncio.run(serve())
