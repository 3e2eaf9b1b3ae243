#!/usr/bin/env python3
"""Writes the inputs of whole_process_ratios.sh into a folder: data.xml with 500 channels
of 51 articles (Czech text, windows-1250, as the program writes it) and feed.xml, an RSS
feed of about 5 MB in windows-1250."""
import sys
from xml.sax.saxutils import escape

POOL = ["zprávy", "svět", "nový", "článek", "dnešní", "technika", "počasí",
        "Praha", "výsledky", "rozhovor", "analýza", "čtenáři", "týden"]


def words(count, seed):
    return " ".join(POOL[(seed + i * 7) % 13] for i in range(count))


def element(name, text):
    return f"<{name}>{escape(text)}</{name}>" if text else f"<{name}/>"


def store(channels=500, articles=51):
    parts = ['<?xml version="1.0" encoding="windows-1250"?><zorvane><desktop>']
    for c in range(channels):
        parts.append('<channel autoload="0">' + element("title", words(3, c))
                     + element("link", f"http://example.cz/{c}") + element("desc", words(8, c + 1))
                     + element("rsslink", f"http://127.0.0.1:9/feed{c}.xml"))
        for a in range(articles):
            status = "0" if c % 10 == 0 and a < 2 else "1" if a < 6 else "2"
            parts.append(f'<article status="{status}">' + element("title", words(6, c + a))
                         + element("link", f"http://example.cz/{c}/{a}")
                         + element("description", words(30, a)) + "</article>")
        parts.append("</channel>")
    parts.append("</desktop></zorvane>")
    return "".join(parts)


def feed(size=5_000_000):
    parts = ['<?xml version="1.0" encoding="windows-1250"?><rss version="2.0"><channel>'
             '<title>Velký kanál</title><link>http://example.cz/</link><description>test</description>']
    total, i = 0, 0
    while total < size:
        item = ("<item>" + element("title", words(6, i)) + element("link", f"http://example.cz/a/{i}")
                + element("description", words(60, i)) + "</item>")
        parts.append(item)
        total += len(item.encode("cp1250"))
        i += 1
    parts.append("</channel></rss>")
    return "".join(parts)


if __name__ == "__main__":
    folder = sys.argv[1]
    with open(f"{folder}/data.xml", "wb") as out:
        out.write(store().encode("cp1250"))
    with open(f"{folder}/feed.xml", "wb") as out:
        out.write(feed().encode("cp1250"))
