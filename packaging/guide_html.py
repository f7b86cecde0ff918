#!/usr/bin/python3
"""Turns a Markdown guide into one self-contained HTML page.

Every picture the guide links (a relative path beside the Markdown) is
embedded as a data: address, so the page shows its pictures when it is
opened alone, from a zip or from any folder. Uses Debian's python3-markdown.

Usage: guide_html.py GUIDE.md OUT.html TITLE
"""
import base64
import html
import mimetypes
import pathlib
import re
import sys

import markdown

STYLE = """
body { font-family: system-ui, sans-serif; max-width: 52rem; margin: 2rem auto; padding: 0 1rem;
       line-height: 1.5; color: #222; }
code, pre { font-family: ui-monospace, Consolas, monospace; font-size: 0.92em; }
pre { background: #f4f4f4; padding: 0.6rem 0.8rem; overflow-x: auto; }
table { border-collapse: collapse; margin: 1rem 0; }
th, td { border: 1px solid #bbb; padding: 0.2rem 0.5rem; text-align: left; vertical-align: top; }
th { background: #eee; }
img { max-width: 100%; }
"""


def embed_pictures(page: str, folder: pathlib.Path) -> str:
    """Replaces each <img src="relative"> with the picture's bytes; a missing picture is an error."""

    def embed(match: re.Match) -> str:
        source = html.unescape(match.group(2))
        if re.match(r"^[a-z]+:", source):
            return match.group(0)
        path = folder / source
        if not path.is_file():
            raise SystemExit(f"guide_html: the guide links {source}, which is not beside it")
        kind = mimetypes.guess_type(path.name)[0] or "application/octet-stream"
        data = base64.b64encode(path.read_bytes()).decode("ascii")
        return f'{match.group(1)}data:{kind};base64,{data}{match.group(3)}'

    return re.sub(r'(<img\b[^>]*\bsrc=")([^"]+)(")', embed, page)


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    guide = pathlib.Path(sys.argv[1])
    out = pathlib.Path(sys.argv[2])
    title = sys.argv[3]
    body = markdown.markdown(guide.read_text(encoding="utf-8"), extensions=["tables", "fenced_code", "toc"])
    body = embed_pictures(body, guide.parent)
    page = (
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        f"<title>{html.escape(title)}</title>\n<style>{STYLE}</style>\n</head>\n<body>\n{body}\n</body>\n</html>\n"
    )
    # CR LF, as the other texts for Windows.
    out.write_bytes(page.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
