#!/usr/bin/env python3
"""Writes the inputs of whole_process_ratios.sh into a folder: data.xml with 500 channels
of 51 articles (Czech text, windows-1250, as the program writes it) and feed.xml, an RSS
feed of about 5 MB in windows-1250.

    make_big_store.py FOLDER
    make_big_store.py FOLDER --channels 5000 --folders 200 [--description-words 43]   (data.xml only)

With --folders the channels are spread evenly over that many folders, a fifth of them at
the top and the others inside those, written in tree order: in each folder its
sub-folders first, then its channels."""
import argparse
from xml.sax.saxutils import escape, quoteattr

POOL = ["zprávy", "svět", "nový", "článek", "dnešní", "technika", "počasí",
        "Praha", "výsledky", "rozhovor", "analýza", "čtenáři", "týden"]


def words(count, seed):
    return " ".join(POOL[(seed + i * 7) % 13] for i in range(count))


def element(name, text):
    return f"<{name}>{escape(text)}</{name}>" if text else f"<{name}/>"


def channel(c, articles, description_words):
    parts = ['<channel autoload="0">' + element("title", words(3, c))
             + element("link", f"http://example.cz/{c}") + element("desc", words(8, c + 1))
             + element("rsslink", f"http://127.0.0.1:9/feed{c}.xml")]
    for a in range(articles):
        status = "0" if c % 10 == 0 and a < 2 else "1" if a < 6 else "2"
        parts.append(f'<article status="{status}">' + element("title", words(6, c + a))
                     + element("link", f"http://example.cz/{c}/{a}")
                     + element("description", words(description_words, a)) + "</article>")
    parts.append("</channel>")
    return "".join(parts)


def folder_tree(folders):
    """[(name, [sub-folder names])] with `folders` names in all, a fifth at the top."""
    top = max(1, folders // 5)
    tree = [(f"Složka {t + 1}", []) for t in range(top)]
    for s in range(folders - top):
        tree[s % top][1].append(f"Téma {s + 1}")
    return tree


def store(channels=500, articles=51, folders=0, description_words=30):
    parts = ['<?xml version="1.0" encoding="windows-1250"?><zorvane><desktop>']
    if folders:
        tree = folder_tree(folders)
        # Every folder in tree order gets the channels whose number leaves its position.
        order = [name for top, subs in tree for name in subs + [top]]
        held = {name: [c for c in range(channels) if c % folders == i] for i, name in enumerate(order)}
        for top, subs in tree:
            parts.append(f"<folder name={quoteattr(top)}>")
            for sub in subs:
                parts.append(f"<folder name={quoteattr(sub)}>")
                parts.extend(channel(c, articles, description_words) for c in held[sub])
                parts.append("</folder>")
            parts.extend(channel(c, articles, description_words) for c in held[top])
            parts.append("</folder>")
    else:
        parts.extend(channel(c, articles, description_words) for c in range(channels))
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
    arguments = argparse.ArgumentParser()
    arguments.add_argument("folder")
    arguments.add_argument("--channels", type=int)
    arguments.add_argument("--folders", type=int, default=0)
    arguments.add_argument("--description-words", type=int, default=30)
    options = arguments.parse_args()
    with open(f"{options.folder}/data.xml", "wb") as out:
        out.write(store(options.channels or 500, folders=options.folders,
                        description_words=options.description_words).encode("cp1250"))
    if options.channels is None:
        with open(f"{options.folder}/feed.xml", "wb") as out:
            out.write(feed().encode("cp1250"))
