#!/usr/bin/env python3
"""Writes the user's guide of the help menu (Help/readme.htm) from docs/readme.ja.md.

Usage: readme-html.py INPUT.md OUTPUT.htm

Knows the Markdown the guide uses: headings, paragraphs, lists (with continuation lines),
tables, indented or fenced code, **bold**, `code` and [links](address). The page is
written whole to a temporary file beside OUTPUT and then renamed.
"""
import html
import os
import re
import sys


def inline(text):
    parts = re.split(r"(`[^`]*`)", text)
    out = []
    for part in parts:
        if part.startswith("`") and part.endswith("`") and len(part) >= 2:
            out.append("<code>" + html.escape(part[1:-1]) + "</code>")
            continue
        part = html.escape(part)
        part = re.sub(r"\*\*(.+?)\*\*", r"<strong>\1</strong>", part)
        part = re.sub(r"\[([^\]]+)\]\(([^)]+)\)", r'<a href="\2">\1</a>', part)
        out.append(part)
    return "".join(out)


def convert(lines):
    body = []
    i = 0
    title = "白地図 Oboro"
    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
            continue
        if line.startswith("```"):
            j = i + 1
            while j < len(lines) and not lines[j].startswith("```"):
                j += 1
            body.append("<pre>" + html.escape("\n".join(lines[i + 1:j])) + "</pre>")
            i = j + 1
            continue
        if line.startswith("    "):
            j = i
            while j < len(lines) and (lines[j].startswith("    ") or not lines[j].strip()):
                j += 1
            body.append("<pre>" + html.escape("\n".join(l[4:] for l in lines[i:j]).rstrip()) + "</pre>")
            i = j
            continue
        m = re.match(r"(#{1,6}) (.*)", line)
        if m:
            level = len(m.group(1))
            if level == 1:
                title = m.group(2)
            body.append("<h%d>%s</h%d>" % (level, inline(m.group(2)), level))
            i += 1
            continue
        if line.startswith("|"):
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                cells = [c.strip() for c in lines[i].strip().strip("|").split("|")]
                if not all(re.fullmatch(r":?-+:?", c) for c in cells):
                    rows.append(cells)
                i += 1
            out = ["<table>"]
            for k, cells in enumerate(rows):
                tag = "th" if k == 0 else "td"
                out.append("<tr>" + "".join("<%s>%s</%s>" % (tag, inline(c), tag) for c in cells) + "</tr>")
            out.append("</table>")
            body.append("\n".join(out))
            continue
        m = re.match(r"(\d+\.|-) (.*)", line)
        if m:
            ordered = m.group(1) != "-"
            items = []
            while i < len(lines):
                m = re.match(r"(\d+\.|-) (.*)", lines[i])
                if m:
                    items.append(m.group(2))
                elif lines[i].startswith("  ") and lines[i].strip() and items:
                    items[-1] += " " + lines[i].strip()
                else:
                    break
                i += 1
            tag = "ol" if ordered else "ul"
            body.append("<%s>\n%s\n</%s>" % (tag, "\n".join("<li>%s</li>" % inline(t) for t in items), tag))
            continue
        j = i
        para = []
        while j < len(lines) and lines[j].strip() and not re.match(r"(#{1,6} |\||```|(\d+\.|-) )", lines[j]):
            para.append(lines[j].strip())
            j += 1
        body.append("<p>" + inline("".join(para) if all(ord(p[-1]) > 0x2000 for p in para[:-1]) else " ".join(para)) + "</p>")
        i = j
    style = ("body{font-family:sans-serif;max-width:52em;margin:1em auto;padding:0 1em;line-height:1.6}"
             "h1,h2{color:#000080}table{border-collapse:collapse}th,td{border:1px solid #999;padding:2px 8px}"
             "pre,code{background:#f4f4f4}pre{padding:6px}")
    return ('<!DOCTYPE html>\n<html lang="ja">\n<head>\n<meta charset="utf-8">\n<title>%s</title>\n'
            "<style>%s</style>\n</head>\n<body>\n%s\n</body>\n</html>\n" % (html.escape(title), style, "\n".join(body)))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: readme-html.py INPUT.md OUTPUT.htm")
    with open(sys.argv[1], encoding="utf-8") as f:
        page = convert(f.read().splitlines())
    out = sys.argv[2]
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(page)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
