"""Letters of several parts, each part in a mix-up of its own, made with
Python's codecs and its mail modules from real Russian prose: a reply above a
quoted letter, a note above a forwarded message, an encoded-word Subject above
a body, two paragraphs from two letters, a body above its signature; and, as
the control, a reply and its quote in one mix-up.

  letters(paragraphs, per_type, seed) -> [(type, garbled, expected)]
"""

import random
import re
import textwrap

import kinds

# The mix-ups a part comes in, by the reading that undoes it.
MIXUPS = {
    "koi8r-as-cp1251": kinds.bytes_shown("koi8_r", "cp1251"),
    "cp866-as-cp1251": kinds.bytes_shown("cp866", "cp1251"),
    "maccyrillic-as-cp1251": kinds.bytes_shown("mac_cyrillic", "cp1251"),
    "utf8-as-cp1251": kinds.KINDS["utf8-as-cp1251"],
    "utf8-as-cp1252": kinds.KINDS["utf8-as-cp1252"],
    "utf8-as-koi8r": kinds.KINDS["utf8-as-koi8r"],
    "cp1251-as-cp1252": kinds.KINDS["cp1251-as-cp1252"],
    "koi8r-as-cp1252": kinds.KINDS["koi8r-as-cp1252"],
}

CYRILLIC = re.compile("[а-яёА-ЯЁ]")
ATTRIBUTION = "Иван Петров пишет:"
SIGNATURE = "-- \nС уважением,\nАнна Сергеевна Кузнецова"
FORWARD = "-------- Пересылаемое сообщение --------"


def wrapped(paragraph):
    return "\n".join(textwrap.wrap(paragraph, 72))


def quoted(text):
    return "\n".join("> " + line if line else ">" for line in text.split("\n"))


def garble(mixup, text):
    """(garbled, expected) of a text in a mix-up; None where it cannot carry it."""
    if mixup is None:
        return text, text
    try:
        return MIXUPS[mixup](text)
    except UnicodeError:
        return None


def join(parts):
    """Parts (garbled, expected) into one letter, or None if one could not be made."""
    if any(p is None for p in parts):
        return None
    return "".join(p[0] for p in parts), "".join(p[1] for p in parts)


def letters(paragraphs, per_type, seed):
    chance = random.Random(seed)
    names = sorted(MIXUPS)
    # Paragraphs of Russian prose: the documentation keeps some untranslated.
    fit = [p for p in paragraphs if 12 <= len(p.split()) <= 60 and
           sum(bool(CYRILLIC.search(w)) for w in p.split()) >= 0.8 * len(p.split())]

    def text(count):
        return "\n\n".join(wrapped(p) for p in chance.sample(fit, count))

    def reply_and_quote():
        same = chance.random() < 0.5
        reply = None if same else chance.choice(names)
        quote = chance.choice([n for n in names if n != reply])
        return join([garble(reply, text(chance.randint(1, 2)) + "\n\n"), (ATTRIBUTION + "\n", ATTRIBUTION + "\n"),
                     garble(quote, quoted(text(chance.randint(1, 3))) + "\n")])

    def forwarded_note():
        subject = " ".join(chance.choice(fit).split()[:5])
        word = kinds.encoded_words(chance.choice(["koi8_r", "cp1251"]), chance.choice("BQ"))(subject)
        body = garble(chance.choice(names), text(chance.randint(1, 2)) + "\n")
        if word is None or body is None:
            return None
        note = text(1) + "\n\n"
        return join([(note, note), (FORWARD + "\n", FORWARD + "\n"),
                     ("Subject: " + word[0] + "\n\n", "Subject: " + word[1] + "\n\n"), body])

    def subject_above_body():
        subject = " ".join(chance.choice(fit).split()[:6])
        word = kinds.encoded_words(chance.choice(["koi8_r", "cp1251"]), chance.choice("BQ"))(subject)
        if word is None:
            return None
        return join([("Subject: " + word[0] + "\n\n", "Subject: " + word[1] + "\n\n"),
                     garble(chance.choice(names), text(chance.randint(1, 2)) + "\n")])

    def two_paragraphs():
        first = chance.choice(names)
        second = chance.choice([n for n in names if n != first])
        return join([garble(first, text(1) + "\n\n"), garble(second, text(1) + "\n")])

    def body_above_signature():
        return join([garble(chance.choice(names), text(chance.randint(1, 2)) + "\n\n"),
                     (SIGNATURE + "\n", SIGNATURE + "\n")])

    def one_mixup():
        mixup = chance.choice(names)
        return garble(mixup, text(chance.randint(1, 2)) + "\n\n" + ATTRIBUTION + "\n" +
                      quoted(text(chance.randint(1, 3))) + "\n")

    types = [("a reply above a quote of another mix-up, or two mix-ups", reply_and_quote),
             ("a note above a forwarded message with an encoded-word Subject", forwarded_note),
             ("an encoded-word Subject above a garbled body", subject_above_body),
             ("two paragraphs pasted from two letters", two_paragraphs),
             ("a garbled body above a correct signature", body_above_signature),
             ("control: the same reply and quote in one mix-up", one_mixup)]
    out = []
    for name, make in types:
        made = 0
        while made < per_type:
            letter = make()
            if letter is None:
                continue
            out.append((name, letter[0], letter[1]))
            made += 1
    return out
