"""Russian prose from Debian's documentation packages, read where dpkg put it.

The language model is trained on one package and the accuracy benchmark reads
others, so that what is measured was never seen in training. Nothing of these
texts is kept in the repository: the accuracy floor test cuts its samples from
them at build time.
"""

import gzip
import html.parser
import re
import subprocess

CYRILLIC_WORD = re.compile("[а-яёА-ЯЁ]+")


def package_version(package):
    """The installed version of a package, or None when it is not installed."""
    result = subprocess.run(["dpkg-query", "-W", "-f=${Status} ${Version}", package],
                            capture_output=True, text=True)
    if result.returncode != 0 or not result.stdout.startswith("install ok installed"):
        return None
    return result.stdout.split()[-1]


def package_files(package, suffix):
    """The files of an installed package whose names end with suffix, sorted."""
    listing = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True, check=True).stdout
    return sorted(line for line in listing.splitlines() if line.endswith(suffix))


# Escapes of the manual page language: fonts, named characters, strings, and
# the zero-width ones.
MAN_ESCAPE = re.compile(r"\\(f\[[^]]*\]|f.|\(..|\*\(..|\*.|\[[^]]*\]|[-e&,/|^ ~0]|.)")
MAN_NAMED = {r"\-": "-", r"\(em": "—", r"\(en": "–", r"\e": "\\", r"\ ": " ", r"\~": " ",
             r"\(Fo": "«", r"\(Fc": "»", r"\(lq": "“", r"\(rq": "”"}


def man_paragraphs(path):
    """The text paragraphs of a gzipped manual page; macros mark their breaks."""
    paragraph = []
    for line in gzip.decompress(open(path, "rb").read()).decode("utf-8", "replace").splitlines():
        if line.startswith(".\\\"") or line.startswith("'\\\""):
            continue
        if line.startswith("."):
            macro, _, rest = line.partition(" ")
            if macro in (".B", ".I", ".BR", ".IR", ".RB", ".RI", ".BI", ".IB", ".SM"):
                paragraph.append(rest.replace('"', ""))
                continue
            if paragraph:
                yield " ".join(paragraph)
            paragraph = []
            continue
        paragraph.append(line)
    if paragraph:
        yield " ".join(paragraph)


def clean_man_text(text):
    return MAN_ESCAPE.sub(lambda m: MAN_NAMED.get(m.group(0), ""), text)


class _HtmlText(html.parser.HTMLParser):
    """Collects the text of an HTML page, one paragraph per block element."""

    BLOCKS = {"p", "div", "li", "td", "th", "dd", "dt", "h1", "h2", "h3", "h4", "h5", "h6",
              "title", "tr", "table", "pre", "br", "hr", "ul", "ol", "dl", "body", "head"}
    HIDDEN = {"script", "style"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.paragraphs, self.current, self.hidden = [], [], 0

    def flush(self):
        text = " ".join("".join(self.current).split())
        if text:
            self.paragraphs.append(text)
        self.current = []

    def handle_starttag(self, tag, attrs):
        if tag in self.HIDDEN:
            self.hidden += 1
        elif tag in self.BLOCKS:
            self.flush()

    def handle_endtag(self, tag):
        if tag in self.HIDDEN:
            self.hidden = max(0, self.hidden - 1)
        elif tag in self.BLOCKS:
            self.flush()

    def handle_data(self, data):
        if not self.hidden:
            self.current.append(data)


def html_paragraphs(path):
    parser = _HtmlText()
    parser.feed(open(path, "rb").read().decode("utf-8", "replace"))
    parser.close()
    parser.flush()
    return parser.paragraphs


def documents(package):
    """(file, paragraphs) for every document of a package, in file order."""
    if package == "fortunes-ru":
        # Each saying is a paragraph, its attribution line dropped.
        for path in package_files(package, ""):
            if "/fortunes/ru/" not in path or path.endswith(".dat") or path.endswith(".u8"):
                continue
            try:
                with open(path, encoding="utf-8") as f:
                    sayings = f.read().split("\n%\n")
            except (IsADirectoryError, UnicodeDecodeError):
                continue
            yield path, [" ".join(line for line in s.splitlines() if not line.strip().startswith("--")).strip()
                         for s in sayings if CYRILLIC_WORD.search(s)]
    elif package == "manpages-ru":
        for path in package_files(package, ".gz"):
            if "/man/ru/" in path:
                yield path, [" ".join(clean_man_text(p).split()) for p in man_paragraphs(path)]
    else:
        for path in package_files(package, ".html"):
            yield path, html_paragraphs(path)
