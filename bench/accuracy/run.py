#!/usr/bin/env python3
"""Accuracy of the detectors on real Russian text garbled in each of the
seventeen ways the schemes undo.

Samples of 2, 3, 5, 8, 15 and 30 Russian words are cut from the paragraphs of
Debian's Russian documentation (gimp-help-ru by default; the letter model was
trained on manpages-ru, so none of this was seen in training), garbled with
Python's codecs as each scheme's mishap describes, and decoded by both
detectors of the engine: the Decode command's own (ChooseScheme) and the
ranked one (ChooseSchemeRanked). A sample counts as repaired only when the
text comes back byte for byte. On the single misreads (schemes 3, 4, 7, 12
and 14) uchardet, enca -L ru and python3-chardet are asked too, and iconv
converts their answer back.

Then the one decision every front end makes (repair.h: DecideText and
RepairText on UTF-8) is measured beside the ordered search and the ranking
alone, on the same samples of the seventeen schemes and on every other kind it
repairs (kinds.py: UTF-8 shown through a wrong code page, Russian opened on a
Western machine, mail encoded-words and quoted-printable), and on text that
must come back unchanged: correct Russian, and English, German and French from
Debian's debian-reference packages.

  python3 bench/accuracy/run.py [--build DIR] [--samples N] [--corpus PACKAGE]
                                [--no-others] [--features FILE]
                                [--kind-samples N] [--decision-only] [--examples FILE]

It prints Markdown tables. It is a measurement, not a test: nothing fails.
"""

import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, HERE)
import russian_text  # noqa: E402
import kinds  # noqa: E402

LENGTHS = (2, 3, 5, 8, 15, 30)
SINGLE_MISREADS = {3: "KOI8-R", 4: "WINDOWS-1251", 7: "IBM866", 12: "ISO-8859-5", 14: "MAC-CYRILLIC"}


def misread(data, read_as, written_as, high_only=False):
    """Bytes taken for `read_as` and converted to `written_as`; with high_only
    the conversion changes only the codes 0xC0..0xFF, byte by byte."""
    if not high_only:
        return data.decode(read_as).encode(written_as)
    return b"".join(bytes([b]) if b < 0xC0 else bytes([b]).decode(read_as).encode(written_as) for b in data)


# How the text the user pastes comes about under each scheme: the Russian text
# is stored in the first code page, then goes through each mishap in turn; the
# bytes that result are what Windows-1251 shows.
CHAINS = {
    1: ("cp1251", [("koi8_r", "cp1251")]),
    2: ("koi8_r", [("cp1251", "koi8_r")]),
    3: ("koi8_r", []),
    4: ("cp1251", []),
    5: ("cp1251", [("koi8_r", "cp1251"), ("koi8_r", "cp1251")]),
    6: ("koi8_r", [("cp1251", "koi8_r"), ("cp1251", "koi8_r")]),
    7: ("cp866", []),
    8: ("cp866", [("koi8_r", "cp1251", True)]),
    9: ("cp866", [("cp1251", "koi8_r", True)]),
    10: ("cp1251", [("koi8_r", "cp866")]),
    11: ("koi8_r", [("cp1251", "cp866")]),
    12: ("iso8859_5", []),
    13: ("iso8859_5", [("koi8_r", "cp1251", True)]),
    14: ("mac_cyrillic", []),
    15: ("mac_cyrillic", [("koi8_r", "cp1251", True)]),
    16: ("cp1251", [("koi8_r", "iso8859_5")]),
    17: ("cp1251", [("koi8_r", "mac_cyrillic")]),
}

TYPOGRAPHY = set("—–«»“”„‘’…№")

# Correct Windows-1251 with every capital made small: without capitals, dashes
# and quotes are the only bytes that tell scheme 4 from its MacCyrillic twin.
SMALL_LETTERS = 0


def source_text(window, scheme):
    """The Russian text a sample stands for, or None when the scheme cannot
    carry it. Under scheme 4 that is any text Windows-1251 holds. The other
    schemes carry only the letters А..я (their tables give ё and Ё back under a
    few schemes only, and no other character above 0x7F), so a sample with
    anything else is measured under scheme 4 alone."""
    if scheme == 4:
        return window
    if scheme == SMALL_LETTERS:
        return window.lower()
    text = window.translate(kinds.PLAIN_TYPOGRAPHY)
    if any(c >= "\x80" and not ("А" <= c <= "я") for c in text):
        return None
    return text


def garble(text, scheme):
    first, steps = CHAINS.get(scheme, ("cp1251", []))
    try:
        data = text.encode(first)
        for step in steps:
            data = misread(data, *step)
        return data, text.encode("cp1251")
    except (UnicodeEncodeError, UnicodeDecodeError):
        return None


LATIN_WORD = re.compile("[A-Za-zÀ-ÖØ-öø-ÿŒœ]+")


def windows(package, length, word=russian_text.CYRILLIC_WORD):
    """Non-overlapping runs of `length` words (tokens holding a Cyrillic
    letter, or the letters `word` finds) within one paragraph, with the tokens
    between them."""
    out = []
    for _, paragraphs in russian_text.documents(package):
        for paragraph in paragraphs:
            tokens = paragraph.split()
            start, count = None, 0
            for k, token in enumerate(tokens):
                if not word.search(token):
                    continue
                if start is None:
                    start = k
                count += 1
                if count == length:
                    out.append(" ".join(tokens[start:k + 1]))
                    start, count = None, 0
    return out


def make_samples(package, per_cell, seed):
    samples = []  # (scheme, length, window, garbled, expected)
    for length in LENGTHS:
        pool = windows(package, length)
        for scheme in (*CHAINS, SMALL_LETTERS):
            order = list(range(len(pool)))
            random.Random(seed * 1000 + scheme * 100 + length).shuffle(order)
            taken = 0
            for k in order:
                if taken == per_cell:
                    break
                text = source_text(pool[k], scheme)
                pair = garble(text, scheme) if text is not None else None
                if pair is None:
                    continue
                samples.append((scheme, length, pool[k], *pair))
                taken += 1
    return samples


def run_engine(build, samples, features):
    program = os.path.join(build, "bench", "accuracy", "cyr_decode_samples")
    lines = "".join(f"{g.hex()} {e.hex()}\n" for _, _, _, g, e in samples)
    args = [program] + (["--features"] if features else [])
    out = subprocess.run(args, input=lines, capture_output=True, text=True, check=True).stdout.splitlines()
    assert len(out) == len(samples)
    return [line.split() for line in out]


def ask_others(samples):
    """For each single-misread sample: whether uchardet, enca and chardet each
    led to the text (None where the detector gave no answer)."""
    chosen = [k for k, s in enumerate(samples) if s[0] in SINGLE_MISREADS]
    answers = {name: {} for name in ("uchardet", "enca", "chardet")}
    directory = tempfile.mkdtemp(prefix="cyr-accuracy-")
    try:
        paths = []
        for k in chosen:
            path = os.path.join(directory, f"{k}")
            with open(path, "wb") as f:
                f.write(samples[k][3])
            paths.append(path)
        for name, command in (("uchardet", ["uchardet"]), ("enca", ["enca", "-L", "ru", "-i"])):
            for start in range(0, len(paths), 500):
                batch = paths[start:start + 500]
                out = subprocess.run(command + batch, capture_output=True, text=True).stdout.splitlines()
                for line in out:
                    path, _, charset = line.rpartition(": ")
                    answers[name][int(os.path.basename(path))] = charset.strip()
        try:
            import chardet
            for k in chosen:
                answers["chardet"][k] = chardet.detect(samples[k][3])["encoding"] or ""
        except ImportError:
            answers.pop("chardet")
    finally:
        shutil.rmtree(directory)

    repaired = {}
    for name, by_sample in answers.items():
        groups = {}
        for k in chosen:
            charset = by_sample.get(k, "")
            if charset in ("", "???", "unknown"):
                repaired[name, k] = None
            else:
                groups.setdefault(charset, []).append(k)
        for charset, members in groups.items():
            for k, text in zip(members, convert(charset, [samples[k][3] for k in members])):
                repaired[name, k] = text == samples[k][4]
    return repaired, list(answers)


def convert(charset, texts):
    """iconv's conversion of each text from charset to Windows-1251 (None where
    iconv does not know the charset)."""
    result = subprocess.run(["iconv", "-c", "-f", charset, "-t", "CP1251"], input=b"\n".join(texts) + b"\n",
                            capture_output=True)
    lines = result.stdout.split(b"\n")[:-1]
    if len(lines) == len(texts):
        return lines
    return [subprocess.run(["iconv", "-c", "-f", charset, "-t", "CP1251"], input=t, capture_output=True).stdout
            for t in texts]


def share(hits, total):
    return f"{100.0 * hits / total:.1f}" if total else "–"


def table(title, rows, header):
    print(f"\n{title}\n")
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for row in rows:
        print("| " + " | ".join(str(c) for c in row) + " |")

# ---- the one decision ----

METHODS = ("decision", "ordered", "ranked")
# Text that must come back unchanged or refused: (kind, Debian package or None
# for the Russian corpus, the letters of a word, the windows taken).
FRENCH_SPACES = (("« ", "«\u00a0"), (" »", "\u00a0»"), (" :", "\u00a0:"), (" ;", "\u00a0;"), (" ?", "\u00a0?"),
                 (" !", "\u00a0!"))


def french_spacing(text):
    """French as it is typeset, a no-break space inside « » and before : ; ? !"""
    for plain, typeset in FRENCH_SPACES:
        text = text.replace(plain, typeset)
    return text


# The second argument gives Russian windows, one at a time, for the mixed text.
NEGATIVES = (
    ("correct Russian", None, lambda t, _: t),
    ("English", "debian-reference-en", lambda t, _: t),
    ("English with non-ASCII", "debian-reference-en", lambda t, _: t if not t.isascii() else None),
    ("Russian, then as many words of English", "debian-reference-en", lambda t, russian: next(russian) + " " + t),
    ("German", "debian-reference-de", lambda t, _: t),
    ("German with non-ASCII", "debian-reference-de", lambda t, _: t if not t.isascii() else None),
    ("French", "debian-reference-fr", lambda t, _: t),
    ("French with « » and no-break spaces", "debian-reference-fr",
     lambda t, _: french_spacing(t) if "\u00a0" in french_spacing(t) else None),
    ("English with typeset quotes and dashes", "debian-reference-en", lambda t, _: kinds.typeset(t)),
) + tuple((f"kept: {kind}", source, lambda t, _, make=make: make(t)) for kind, source, make in kinds.KEPT)


def scheme_kind(scheme):
    return "correct Russian, small letters" if scheme == SMALL_LETTERS else f"scheme {scheme}"


def take(pool, per_cell, seed, make):
    """Up to per_cell samples (garbled, expected) that `make` forms from the
    windows of a pool, in a shuffled order fixed by the seed."""
    order = list(range(len(pool)))
    random.Random(seed).shuffle(order)
    out = []
    for k in order:
        if len(out) == per_cell:
            break
        pair = make(pool[k])
        if pair is not None:
            out.append(pair)
    return out


def decision_samples(package, per_cell, seed, scheme_samples):
    """(kind, length, garbled, expected) as str: the samples of the schemes as
    the decision sees them (the Windows-1251 bytes as text), every other kind,
    and the negatives."""
    cp1251 = kinds.VIEWS["cp1251"]
    samples = [(scheme_kind(scheme), length, kinds.shown(g, cp1251), kinds.shown(e, cp1251))
               for scheme, length, _, g, e in scheme_samples]
    foreign = {}
    for length in LENGTHS:
        pool = windows(package, length)
        for number, (kind, garble) in enumerate(kinds.KINDS.items()):
            source = kinds.SOURCES.get(kind)
            if source is not None and (source, length) not in foreign:
                foreign[source, length] = windows(source, length, LATIN_WORD)
            kind_pool = pool if source is None else foreign[source, length]
            for pair in take(kind_pool, per_cell, seed * 1000 + number * 100 + length, garble):
                samples.append((kind, length, *pair))
        for number, (kind, source, keep) in enumerate(NEGATIVES):
            if source is not None and (source, length) not in foreign:
                foreign[source, length] = windows(source, length, LATIN_WORD)
            negative_pool = pool if source is None else foreign[source, length]
            russian = iter(random.Random(seed * 1000 + 60 + number * 100 + length).sample(pool, len(pool)))

            def unchanged(window, keep=keep, russian=russian):
                text = keep(window, russian)
                return None if text is None else (text, text)
            for pair in take(negative_pool, per_cell, seed * 1000 + 50 + number * 100 + length, unchanged):
                samples.append((kind, length, *pair))
    return samples


def run_decision(build, samples):
    program = os.path.join(build, "bench", "accuracy", "cyr_repair_samples")
    lines = "".join(f"{g.encode().hex()} {e.encode().hex()}\n" for _, _, g, e in samples)
    out = subprocess.run([program], input=lines, capture_output=True, text=True, check=True).stdout.splitlines()
    assert len(out) == len(samples)
    results = []
    for line in out:
        fields = line.split()
        row = {}
        for k, method in enumerate(METHODS):
            reading, ok, same = fields[3 * k:3 * k + 3]
            row[method] = (reading, ok == "1", same == "1")
        row["step"] = int(fields[9])
        row["got"] = None if fields[10] == "-" else bytes.fromhex(fields[10]).decode("utf-8", "replace")
        results.append(row)
    return results


def decision_tables(samples, results, legacy):
    """Prints the decision's tables; returns the failures per kind, for the examples."""
    cells = {}
    failures = {}
    negative_kinds = {kind for kind, _, _ in NEGATIVES} | {scheme_kind(SMALL_LETTERS)}
    for (kind, length, garbled, expected), row in zip(samples, results):
        cell = cells.setdefault((kind, length), {"n": 0, "ordered_right_lost": 0,
                                                 **{m: 0 for m in METHODS}, **{m + "_changed": 0 for m in METHODS},
                                                 **{m + "_kept": 0 for m in METHODS}})
        cell["n"] += 1
        for method in METHODS:
            _, ok, same = row[method]
            cell[method] += ok
            cell[method + "_changed"] += not same
            cell[method + "_kept"] += row[method][0] == "kept"
        cell["ordered_right_lost"] += row["ordered"][1] and not row["decision"][1]
        if not row["decision"][1]:
            failures.setdefault(kind, []).append((length, garbled, expected, row))
            if row["ordered"][1]:
                failures.setdefault(f"{kind}, where the ordered search was right", []).append(
                    (length, garbled, expected, row))

    def value(kind, length, key):
        c = cells.get((kind, length))
        return share(c[key], c["n"]) if c else "–"

    positive = [k for k in dict.fromkeys(k for k, _, _, _ in samples) if k not in negative_kinds]
    header = ["kind"] + [f"{n} words" for n in LENGTHS]
    rows = [[kind] + [" / ".join(value(kind, n, m) for m in METHODS) for n in LENGTHS] for kind in positive]
    schemes = [scheme_kind(s) for s in CHAINS]
    groups = (("the seventeen schemes", schemes),
              ("every other kind", [k for k in positive if k not in schemes]))
    for label, members in groups:
        row = [f"**{label}**"]
        for n in LENGTHS:
            group = [cells[k, n] for k in members if (k, n) in cells]
            total = sum(c["n"] for c in group)
            row.append(" / ".join(share(sum(c[m] for c in group), total) for m in METHODS))
        rows.append(row)
    if legacy:
        rows.append(["the seventeen schemes, today's ranked detector (ChooseSchemeRanked)"] +
                    [legacy.get(n, "–") for n in LENGTHS])
    table("Repaired exactly, % (default decision / ordered search / ranking):", rows, header)

    rows = [[kind] + [" / ".join(value(kind, n, m + "_changed") for m in METHODS) for n in LENGTHS]
            for kind in [k for k, _, _ in NEGATIVES] + [scheme_kind(SMALL_LETTERS)]]
    rows.append(["samples per length"] + [str(cells.get(("English", n), {"n": 0})["n"]) for n in LENGTHS])
    table("Correct text changed, % (default decision / ordered search / ranking):", rows, header)
    rows = [[kind] + [" / ".join(value(kind, n, m + "_kept") for m in ("decision", "ranked")) for n in LENGTHS]
            for kind in [k for k, _, _ in NEGATIVES] + [scheme_kind(SMALL_LETTERS)]]
    table("Correct text kept as needing nothing, % (default decision / ranking; the rest is left as it is by "
          "the reading that changes nothing, or refused):", rows, header)

    rows = []
    for label, members in groups:
        row = [label]
        for n in LENGTHS:
            group = [cells[k, n] for k in members if (k, n) in cells]
            total = sum(c["n"] for c in group)
            lost = sum(c["ordered_right_lost"] for c in group)
            gap = (sum(c["decision"] for c in group) - sum(c["ranked"] for c in group)) * 100.0 / total if total else 0
            row.append(f"{lost} / {gap:+.2f}")
        rows.append(row)
    table("The decision beside the pure detectors: samples the ordered search repairs and the decision does not / "
          "points the decision is ahead of the ranking:", rows, ["samples"] + [f"{n} words" for n in LENGTHS])
    return failures


def write_examples(path, failures, per_kind=4):
    """A few samples per kind that the decision did not repair, for tuning."""
    with open(path, "w") as f:
        for kind, cases in failures.items():
            f.write(f"\n### {kind}: {len(cases)} not repaired by the default decision\n\n")
            for length, garbled, expected, row in random.Random(1).sample(cases, min(per_kind, len(cases))):
                got = row["got"] if row["got"] is not None else f"refused ({row['decision'][0]})"
                f.write(f"- {length} words, step {row['step']}, decision {row['decision'][0]}, "
                        f"ordered {row['ordered'][0]}, ranked {row['ranked'][0]}\n"
                        f"  - in: `{garbled!r}`\n  - expected: `{expected!r}`\n  - got: `{got!r}`\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "native"))
    parser.add_argument("--samples", type=int, default=2000, help="samples per scheme and length")
    parser.add_argument("--corpus", default="gimp-help-ru")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--no-others", action="store_true", help="leave out uchardet, enca and chardet")
    parser.add_argument("--features", help="write the samples and the ranking's measures here, for tuning")
    parser.add_argument("--kind-samples", type=int, default=1000, help="samples per other kind and length")
    parser.add_argument("--decision-only", action="store_true",
                        help="leave out the tables of the two detectors of Windows-1251 text")
    parser.add_argument("--examples", help="write a few samples per kind that the decision does not repair here")
    args = parser.parse_args()

    version = russian_text.package_version(args.corpus)
    if version is None:
        sys.exit(f"{args.corpus} is not installed (tools/setup.sh installs it)")
    for _, package, _ in NEGATIVES:
        if package is not None and russian_text.package_version(package) is None:
            sys.exit(f"{package} is not installed (tools/setup.sh installs it)")
    samples = make_samples(args.corpus, args.samples, args.seed)
    print(f"Corpus: Debian {args.corpus} {version}; up to {args.samples} samples per scheme and length, "
          f"{args.kind_samples} per other kind and length; negatives from Debian "
          + ", ".join(f"{p} {russian_text.package_version(p)}"
                      for p in dict.fromkeys(p for _, p, _ in NEGATIVES if p is not None)) + ".")
    legacy = {}
    if not args.decision_only:
        results = run_engine(args.build, samples, bool(args.features))
        if args.features:
            with open(args.features, "w") as f:
                for (scheme, length, _, _, _), fields in zip(samples, results):
                    f.write(f"{scheme} {length} {' '.join(fields)}\n")
        legacy = scheme_tables(args, samples, results)

    decided = decision_samples(args.corpus, args.kind_samples, args.seed, samples)
    failures = decision_tables(decided, run_decision(args.build, decided), legacy)
    if args.examples:
        write_examples(args.examples, failures)


def scheme_tables(args, samples, results):
    """The two detectors of Windows-1251 text on the seventeen schemes, and the
    general detectors on the single misreads; returns the ranked detector's
    share of all schemes by length."""
    cells = {}
    legacy = {}  # length: share the ranked detector repairs of all schemes
    for k, ((scheme, length, window, _, _), fields) in enumerate(zip(samples, results)):
        ordered, ordered_ok, ranked, ranked_ok, _, fronted_ok = (int(x) for x in fields[:6])
        cell = cells.setdefault((scheme, length), {"n": 0, "ordered": 0, "ranked": 0, "fronted": 0, "ordered_refused": 0,
                                                   "ranked_refused": 0, "ordered_changed": 0, "ranked_changed": 0,
                                                   "typo": 0, "typo_ordered_changed": 0, "typo_ranked_changed": 0})
        cell["n"] += 1
        cell["ordered"] += ordered_ok
        cell["ranked"] += ranked_ok
        cell["fronted"] += fronted_ok
        cell["ordered_refused"] += ordered < 0
        cell["ranked_refused"] += ranked < 0
        if scheme in (4, SMALL_LETTERS):
            typographic = any(c in TYPOGRAPHY for c in window)
            cell["typo"] += typographic
            for name, kind, ok in (("ordered", ordered, ordered_ok), ("ranked", ranked, ranked_ok)):
                changed = kind > 0 and not ok
                cell[f"{name}_changed"] += changed
                cell[f"typo_{name}_changed"] += changed and typographic

    header = ["scheme"] + [f"{n} words" for n in LENGTHS]
    rows = []
    for scheme in CHAINS:
        row = [scheme]
        for length in LENGTHS:
            c = cells.get((scheme, length), {"n": 0})
            row.append(f"{share(c.get('ordered', 0), c['n'])} / {share(c.get('ranked', 0), c['n'])}")
        rows.append(row)
    for label, members in (("single misreads", (3, 4, 7, 12, 14)),
                           ("double conversions", tuple(s for s in CHAINS if s not in SINGLE_MISREADS)),
                           ("all", tuple(CHAINS))):
        row = [label]
        for length in LENGTHS:
            group = [cells[s, length] for s in members if (s, length) in cells]
            n = sum(c["n"] for c in group)
            row.append(f"{share(sum(c['ordered'] for c in group), n)} / "
                       f"{share(sum(c['ranked'] for c in group), n)}")
            if label == "all":
                legacy[length] = share(sum(c['ranked'] for c in group), n)
        rows.append(row)
    row = ["all, ranked behind the Decode command's refusal of short words"]
    for length in LENGTHS:
        group = [cells[s, length] for s in CHAINS if (s, length) in cells]
        row.append(share(sum(c["fronted"] for c in group), sum(c["n"] for c in group)))
    rows.append(row)
    table("Repaired exactly, % (Decode command's detector / ranked detector):", rows, header)

    rows = []
    for label, key in (("refused, Decode command's detector", "ordered_refused"), ("refused, ranked", "ranked_refused")):
        row = [label]
        for length in LENGTHS:
            group = [cells[s, length] for s in CHAINS if (s, length) in cells]
            row.append(share(sum(c[key] for c in group), sum(c["n"] for c in group)))
        rows.append(row)
    for scheme, text in ((4, "correct Windows-1251"), (SMALL_LETTERS, "the same in small letters only")):
        for label, key, base in ((f"{text}: changed, Decode command's detector", "ordered_changed", "n"),
                                 (f"{text}: changed, ranked", "ranked_changed", "n"),
                                 ("… of those with typographic characters, Decode command's", "typo_ordered_changed", "typo"),
                                 ("… of those with typographic characters, ranked", "typo_ranked_changed", "typo")):
            row = [label]
            for length in LENGTHS:
                c = cells.get((scheme, length))
                row.append(share(c[key], c[base]) if c else "–")
            rows.append(row)
    for scheme, text in ((4, "correct Windows-1251"), (SMALL_LETTERS, "the same in small letters")):
        rows.append([f"samples: {text} (with typographic characters)"] +
                    [f"{cells[scheme, n]['n']} ({cells[scheme, n]['typo']})" if (scheme, n) in cells else "–"
                     for n in LENGTHS])
    table("Refusals and harm, % of samples:", rows, ["measure"] + [f"{n} words" for n in LENGTHS])

    if args.no_others:
        return legacy
    repaired, names = ask_others(samples)
    rows = []
    detectors = ["Decode command", "ranked", "ranked, short words refused"] + names

    def hits_of(name, members):
        if name == "Decode command":
            return sum(int(results[k][1]) for k in members)
        if name == "ranked":
            return sum(int(results[k][3]) for k in members)
        if name.startswith("ranked,"):
            return sum(int(results[k][5]) for k in members)
        return sum(1 for k in members if repaired.get((name, k)))
    for scheme in SINGLE_MISREADS:
        for name in detectors:
            row = [scheme, name]
            for length in LENGTHS:
                members = [k for k, s in enumerate(samples) if s[0] == scheme and s[1] == length]
                row.append(share(hits_of(name, members), len(members)))
            rows.append(row)
    for name in detectors:
        row = ["3, 4, 7, 12, 14", name]
        for length in LENGTHS:
            members = [k for k, s in enumerate(samples) if s[0] in SINGLE_MISREADS and s[1] == length]
            row.append(share(hits_of(name, members), len(members)))
        rows.append(row)
    table("Single misreads beside general detectors, % repaired exactly:", rows,
          ["scheme", "detector"] + [f"{n} words" for n in LENGTHS])

    return legacy


if __name__ == "__main__":
    main()
