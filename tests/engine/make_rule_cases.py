#!/usr/bin/env python3
"""Writes rule_cases.h: texts garbled with Python's codecs, each one a rule
of the decision or the repair stands for (a case that goes wrong when that
rule does).

Usage: make_rule_cases.py OUTPUT
"""
import base64
import sys

from make_repair_cases import shown


def scheme_17(text):
    """Windows-1251 taken for KOI8-R and recoded to MacCyrillic, as Windows-1251 shows it."""
    return shown(text.encode("cp1251").decode("koi8_r").encode("mac_cyrillic"), "cp1251")


def scheme_15(text):
    """MacCyrillic taken for KOI8-R, its letters recoded to Windows-1251."""
    data = text.encode("mac_cyrillic")
    data = b"".join(bytes([b]) if b < 0xC0 else bytes([b]).decode("koi8_r").encode("cp1251") for b in data)
    return shown(data, "cp1251")


def scheme_10(text):
    """Windows-1251 taken for KOI8-R and recoded to CP866."""
    return shown(text.encode("cp1251").decode("koi8_r").encode("cp866"), "cp1251")


# The reading that must be decided, the text as the user pastes it, the text
# it stands for.
DECIDED = [
    # The MacCyrillic twins differ in the capitals only, where the ranking
    # reads better than the ordered search.
    ("17", "Обычно окно программы открывается в", scheme_17),
    ("17", "Кнопка Открыть как новый документ", scheme_17),
    ("17", "В этом окне вы можете", scheme_17),
    ("17", "Если ваш фильтр работает с", scheme_17),
    ("17", "Редактор панели кнопок: теперь можно", scheme_17),
    ("15", "О том, как настроить почту", scheme_15),
    ("15", "В прошлом письме вы уже", scheme_15),
    ("15", "при 2,5. У обычного режима просмотра", scheme_15),
    # MacCyrillic read as Windows-1251 reads the small letters right, but its
    # я and ё come out as capitals inside words: the text is not kept.
    ("maccyrillic-as-cp1251", "Видимые слои это те слои, которые помечены пиктограммой «глаз» в диалоге слоёв.",
     lambda t: t.encode("mac_cyrillic").decode("cp1251")),
    ("maccyrillic-as-cp1251", "Со 100% непрозрачностью при смешивании в «Нормальном» режиме показывается только верхний слой.",
     lambda t: t.encode("mac_cyrillic").decode("cp1251")),
    # The ranking too keeps it, weighing the capitals the scheme's tables lack.
    ("maccyrillic-as-cp1251", "Итоговая гистограмма (внизу) теперь показывает освещённые области, но тени всё ещё превалируют.",
     lambda t: t.encode("mac_cyrillic").decode("cp1251")),
    # Only a few capitals, shown as signs and Serbian letters (…сли, џ for я).
    ("maccyrillic-as-cp1251", "Если не всегда можно говорить правду, то отсюда еще не следует, что нужно лгать. "
     "Я не всегда могу сказать то, что чувствую и думаю.", lambda t: t.encode("mac_cyrillic").decode("cp1251")),
    # Two words whose twin reads as well: the ordered search stands.
    ("10", "Шум в", scheme_10),
    # ISO-8859-1 shows the typography of Windows-1251 as C1 controls, which
    # Windows-1252 would show as its own characters.
    ("cp1251-as-latin1", "Ответ — «да»: “следующий” номер № 5… готов.", lambda t: t.encode("cp1251").decode("latin_1")),
    ("cp1251-as-latin1", "Отчёт – в пятницу… „Хорошо“, ‘ответил’ он.", lambda t: t.encode("cp1251").decode("latin_1")),
]

# Correct text that must come back as it is (or be refused): Russian, then
# English whose quotes MacCyrillic would take for Russian letters.
UNCHANGED = [
    # Signs and Serbian letters before small letters in a right text.
    "Он сказал: «…и так далее», — и ушёл к Ђорђу Балашевичу, а потом вернулся домой.",
    "Љубљана — столица Словении, красивый город.",
    "Письмо пришло в пятницу…а ответа нет до сих пор.",
    "настройки можно изменить прямо в окне программы: See also Section 4.2, “Other mail transfer agents” and",
    "изменения видны сразу, в частности, изменения цвета фона окна. (see Section 3.1, “Mail and News”) servers.",
    "этот параметр меняет размер шрифта в окне. (see Section 2.2, “Upgrades and Backups”) services.",
]

# Texts that come back as they are or as the text they stand for, never as a
# wrong one: English whose typography came as UTF-8 shown as Windows-1251 (a
# scheme would find Cyrillic letters in it only next to Latin ones), and two
# words that two readings read about as well.
KEPT_OR_RIGHT = [
    ("“Hello,” she said. “Yes,” he replied — and left.", lambda t: t.encode("utf-8").decode("cp1251")),
    ("“Hello,” she said. “Fine,” he said. “Good,” she said. “Yes,” he said.", lambda t: t.encode("utf-8").decode("cp1251")),
    ("“Hello,” she said… “I’m here — where are you?”", lambda t: t.encode("utf-8").decode("cp1251")),
    ("и вам", lambda t: t.encode("cp1251").decode("latin_1")),
    ("же он", lambda t: t.encode("koi8_r").decode("cp1252")),
]


def encoded_word(text, charset, encoding):
    data = text.encode(charset)
    if encoding == "B":
        payload = base64.b64encode(data).decode()
    else:
        payload = "".join("_" if c == 0x20 else "=%02X" % c if c > 0x7E or c in b"=?_" else chr(c) for c in data)
    return data, payload


SUBJECT = "Отчёт за июнь и новый договор"
# Encoded-words whose charset carries an RFC 2231 language: the name the
# text is sent in, then what arrives.
LANGUAGE_TAGGED = [
    ("koi8-r*ru", "koi8_r", "B"),
    ("windows-1251*ru-RU", "cp1251", "Q"),
    ("KOI8-R*RU", "koi8_r", "Q"),
]

# A UTF-8 letter shown as Windows-1251 whose end is cut inside its last
# character: the repair of all before it, and the cut character's bytes as they
# went in.
CUT_LETTERS = [
    "Спасибо за письмо",
    "Здравствуйте, Иван! До встречи в пятницу",
    "Привет, всё готово, отправляю отчёт: ёж",
]


def c_string(text):
    """A C string literal of the UTF-8 bytes: printable ASCII as it is, every
    other byte as a three-digit octal escape (which cannot run into the next)."""
    return '"' + "".join(chr(b) if 0x20 <= b < 0x7F and chr(b) not in '"\\' else "\\%03o" % b
                         for b in text.encode("utf-8")) + '"'


def rows(values):
    return "".join("    {%s},\n" % ", ".join(c_string(v) for v in row) for row in values)


def main():
    decided = [(name, garble(text), text) for name, text, garble in DECIDED]
    kept_or_right = [(garble(text), text) for text, garble in KEPT_OR_RIGHT]
    tagged = []
    for name, codec, encoding in LANGUAGE_TAGGED:
        _, payload = encoded_word(SUBJECT, codec, encoding)
        tagged.append(("Subject: =?%s?%s?%s?=" % (name, encoding, payload), "Subject: " + SUBJECT))
    cut = []
    for text in CUT_LETTERS:
        seen = shown(text.encode("utf-8"), "cp1251")
        cut.append((seen[:-1], text[:-1] + seen[-2]))
    out = ["// Made by make_rule_cases.py from Python's codecs; do not edit.\n#pragma once\n\n",
           "namespace rule_cases {\n\n",
           "struct Decided {\n    const char* reading;\n    const char* seen;\n    const char* original;\n};\n\n",
           "inline constexpr Decided DECIDED[] = {\n", rows(decided), "};\n\n",
           "inline constexpr const char* UNCHANGED[] = {\n", "".join("    %s,\n" % c_string(t) for t in UNCHANGED),
           "};\n\n",
           "struct Pair {\n    const char* seen;\n    const char* original;\n};\n\n",
           "inline constexpr Pair KEPT_OR_RIGHT[] = {\n", rows(kept_or_right), "};\n\n",
           "inline constexpr Pair LANGUAGE_TAGGED[] = {\n", rows(tagged), "};\n\n",
           "inline constexpr Pair CUT_LETTERS[] = {\n", rows(cut), "};\n\n",
           "}  // namespace rule_cases\n"]
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
