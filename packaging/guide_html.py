#!/usr/bin/python3
"""Turns a Markdown guide into one self-contained HTML page.

Every picture the guide links (a relative path beside the Markdown) is
embedded as a data: address, so the page shows its pictures when it is
opened alone, from a zip or from any folder. The page opens with a table of
contents of its numbered sections and their parts; every "section N" of the
text links to that section's heading, and a table wider than the text
scrolls sideways in its own box instead of squeezing its columns. Uses
Debian's python3-markdown.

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
body { font-family: system-ui, sans-serif; max-width: 64rem; margin: 2rem auto; padding: 0 1rem;
       line-height: 1.5; color: #222; }
code, pre { font-family: ui-monospace, Consolas, monospace; font-size: 0.92em; }
pre { background: #f4f4f4; padding: 0.6rem 0.8rem; overflow-x: auto; }
.wide { overflow-x: auto; margin: 1rem 0; }
/* A table takes the width its cells want, each up to a readable measure,
   and its box scrolls when that is wider than the text. */
.wide table { border-collapse: collapse; width: max-content; }
th, td { border: 1px solid #bbb; padding: 0.2rem 0.5rem; text-align: left; vertical-align: top; max-width: 20em; }
th { background: #eee; }
td code, th code { white-space: nowrap; }
td.code { max-width: none; }
img { max-width: 100%; }
nav.contents { background: #f7f7f4; border: 1px solid #ddd; padding: 0.4rem 1rem; }
nav.contents h2 { font-size: 1.1em; margin: 0.4rem 0; }
nav.contents ul { margin: 0.2rem 0; padding-left: 1.4rem; }
"""

# A list item right below a paragraph line: Markdown wants a blank line
# between them, or the list runs into the paragraph.
LIST_ITEM = re.compile(r"^(?:[-*+]|\d+\.) \S")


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


def separate_lists(text: str) -> str:
    """Puts a blank line between a paragraph and a list that follows it directly."""
    lines = text.split("\n")
    out = []
    fenced = False
    for line in lines:
        if line.startswith("```"):
            fenced = not fenced
        if not fenced and out and LIST_ITEM.match(line):
            above = out[-1]
            if above.strip() and not above[0].isspace() and not LIST_ITEM.match(above) \
                    and not above.startswith(("#", "|", "```", ">")):
                out.append("")
        out.append(line)
    return "\n".join(out)


def section_ids(tokens: list) -> dict:
    """The heading id of each numbered section ("## 4. Pictures" -> 4)."""
    ids = {}
    for token in tokens:
        match = re.match(r"(\d+)\.\s", html.unescape(token["name"]))
        if match and token["level"] == 2:
            ids[int(match.group(1))] = token["id"]
        ids.update(section_ids(token["children"]))
    return ids


def contents(tokens: list) -> str:
    """The table of contents: every heading below the title, nested as in the text."""

    def items(level_tokens: list) -> str:
        rows = []
        for token in level_tokens:
            name = html.escape(html.unescape(token["name"]), quote=False)
            inner = items(token["children"]) if token["children"] else ""
            rows.append(f'<li><a href="#{token["id"]}">{name}</a>{inner}</li>')
        return "<ul>\n" + "\n".join(rows) + "\n</ul>"

    below_title = [child for token in tokens for child in (token["children"] if token["level"] == 1 else [token])]
    return f'<nav class="contents" id="contents">\n<h2>Contents</h2>\n{items(below_title)}\n</nav>'


def link_sections(page: str, ids: dict) -> str:
    """Turns each "section N" and "sections N and M" of the text (not of code,
    links or headings) into links to the headings; a missing section is an
    error."""

    def target(number: str) -> str:
        if int(number) not in ids:
            raise SystemExit(f"guide_html: the guide refers to section {number}, which it does not have")
        return "#" + ids[int(number)]

    def link(match: re.Match) -> str:
        word, first, rest = match.group(1), match.group(2), match.group(3) or ""
        linked = f'<a href="{target(first)}">{word} {first}</a>'
        return linked + re.sub(r"\d+", lambda m: f'<a href="{target(m.group(0))}">{m.group(0)}</a>', rest)

    reference = re.compile(r"\b([Ss]ections?) (\d+)((?:, \d+)*(?:,? and \d+)?)\b")
    out = []
    shielded = 0  # depth inside elements whose text stays as it is
    for part in re.split(r"(<[^>]+>)", page):
        tag = re.match(r"<(/?)(a|code|pre|h[1-6])\b", part)
        if tag:
            shielded += -1 if tag.group(1) else 1
        elif not part.startswith("<") and shielded == 0:
            part = reference.sub(link, part)
        out.append(part)
    return "".join(out)


def widen_tables(page: str) -> str:
    """Puts every table in a box that scrolls sideways when the table is wider than the text.
    A cell that holds one piece of code alone (a command, a path) is as wide as that code."""
    page = re.sub(r"<td>(<code>[^<]*</code>)</td>", r'<td class="code">\1</td>', page)
    return page.replace("<table>", '<div class="wide">\n<table>').replace("</table>", "</table>\n</div>")


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    guide = pathlib.Path(sys.argv[1])
    out = pathlib.Path(sys.argv[2])
    title = sys.argv[3]
    converter = markdown.Markdown(extensions=["tables", "fenced_code", "toc"])
    body = converter.convert(separate_lists(guide.read_text(encoding="utf-8")))
    tokens = converter.toc_tokens
    body = widen_tables(link_sections(embed_pictures(body, guide.parent), section_ids(tokens)))
    # The contents go right below the title.
    title_end = body.find("</h1>")
    at = title_end + len("</h1>") if title_end >= 0 else 0
    body = body[:at] + "\n" + contents(tokens) + "\n" + body[at:]
    page = (
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        f"<title>{html.escape(title)}</title>\n<style>{STYLE}</style>\n</head>\n<body>\n{body}\n</body>\n</html>\n"
    )
    # CR LF, as the other texts for Windows.
    out.write_bytes(page.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
