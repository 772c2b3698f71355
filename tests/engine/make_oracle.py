#!/usr/bin/env python3
"""Writes oracle.h: expected data for the engine tests, made with Python's own
codecs so that the tests never compare the engine's tables with themselves.

Usage: make_oracle.py OUTPUT
"""
import sys

LETTERS = [chr(c) for c in range(0x410, 0x450)] + ["Ё", "ё"]
NO_LETTER = 0xB0
UNKNOWN = 0x3F  # what a converter leaves for a character it cannot hold

# Source and target code pages of the six tables, in the engine's order.
TABLES = [
    ("CP1251_TO_KOI8R", "cp1251", "koi8_r"),
    ("KOI8R_TO_CP1251", "koi8_r", "cp1251"),
    ("CP1251_TO_CP866", "cp1251", "cp866"),
    ("CP866_TO_CP1251", "cp866", "cp1251"),
    ("ISO88595_TO_CP1251", "iso8859_5", "cp1251"),
    ("MAC_TO_CP1251", "mac_cyrillic", "cp1251"),
]


def char_of(byte, codec):
    try:
        return bytes([byte]).decode(codec)
    except UnicodeDecodeError:
        return None


def code_of(char, codec):
    try:
        return char.encode(codec)[0]
    except UnicodeEncodeError:
        return UNKNOWN


def table(source, target):
    """Code of the same Russian letter in the target code page, else NO_LETTER."""
    row = []
    for byte in range(0x80, 0x100):
        char = char_of(byte, source)
        row.append(code_of(char, target) if char in LETTERS else NO_LETTER)
    return row


def read_as(byte, stored, shown):
    """A byte stored in one code page, shown through another."""
    char = char_of(byte, stored)
    return UNKNOWN if char is None else code_of(char, shown)


def high_only(convert):
    """A conversion that changes only the codes 0xC0..0xFF."""
    return lambda byte: convert(byte) if byte >= 0xC0 else byte


def chain(original, *steps):
    """The mishap of a scheme: the text is written in one code page, then each
    step takes the bytes for another code page and converts them."""
    def garble(char):
        byte = code_of(char, original)
        for step in steps:
            if byte == UNKNOWN:
                break
            byte = step(byte)
        return byte
    return garble


def taken(assumed, target):
    """Bytes taken for one code page and converted to another."""
    return lambda byte: read_as(byte, assumed, target)


KOI_AS_1251 = taken("koi8_r", "cp1251")  # Windows-1251 taken for KOI8-R, converted to Windows-1251
AS_1251_TO_KOI = taken("cp1251", "koi8_r")  # text taken for Windows-1251, converted to KOI8-R

# Row s: how the Windows-1251 character reaches the user after the mishap that
# scheme s undoes. The pasted bytes are always shown as Windows-1251.
MISHAPS = {
    1: chain("cp1251", KOI_AS_1251),
    2: chain("koi8_r", AS_1251_TO_KOI),
    3: chain("koi8_r"),
    4: chain("cp1251"),
    5: chain("cp1251", KOI_AS_1251, KOI_AS_1251),
    6: chain("koi8_r", AS_1251_TO_KOI, AS_1251_TO_KOI),
    7: chain("cp866"),
    8: chain("cp866", high_only(KOI_AS_1251)),
    9: chain("cp866", high_only(AS_1251_TO_KOI)),
    10: chain("cp1251", taken("koi8_r", "cp866")),
    11: chain("koi8_r", taken("cp1251", "cp866")),
    12: chain("iso8859_5"),
    13: chain("iso8859_5", high_only(KOI_AS_1251)),
    14: chain("mac_cyrillic"),
    15: chain("mac_cyrillic", high_only(KOI_AS_1251)),
    16: chain("cp1251", taken("koi8_r", "iso8859_5")),
    17: chain("cp1251", taken("koi8_r", "mac_cyrillic")),
}


def garble_row(scheme):
    row = []
    for byte in range(0x80, 0x100):
        char = char_of(byte, "cp1251")
        row.append(UNKNOWN if char is None else MISHAPS[scheme](char))
    return row


def code_points(codec):
    return [ord(char_of(byte, codec) or "\0") for byte in range(0x80, 0x100)]


# The refusal captions and texts, in the order of cyr::Refusal after None.
REFUSALS = [
    ("Отсутствует текст",
     "Текст для расшифровки отсутствует. Сначала нужно скопировать (вставить) текст в окно через буфер обмена.\r\n\r\nСм. пояснения в разделе \"Справка\"."),
    ("Не удается выполнить расшифровку",
     "В введенном вами тексте русских букв нет или почти нет, а иная информация, которую можно было бы интерпретировать как русский текст в какой-то из обратимых схем кодирования, не обнаружена.\r\n\r\nВозможно, что отправитель письма специально написал русский текст латинскими буквами методом транслитерации. Такой случай не поддерживается, поскольку не существует единого, точного и взаимно-однозначного способа обратной транслитерации. К тому же, такой текст и так должен поддаваться прочтению.\r\n\r\nДругая возможность связана с тем, что некоторые устаревшие почтовые системы за пределами России сбрасывают 8-й бит в русских буквах и транслируют их в ограниченный набор английских символов. То же самое может случиться, если в почтовой программе ОТПРАВИТЕЛЯ установлен 7-битный формат сообщений (US-ASCII) вместо 8-битного. Такой способ перекодирования рассчитан только на языки на основе латиницы и не позволяет провести восстановление русского текста."),
    ("Не удается выполнить расшифровку",
     "Не удается определить схему перекодировки. Возможно, в введенном вами тексте слишком мало русских слов.\r\n\r\nВесь текст должен быть в какой-то одной кодировке.\r\n\r\nСледует также иметь в виду, что попадание в текст некоторых служебных символов (например, рамки таблиц и др.) может затруднить распознавание кодировки."),
    ("Не удается выполнить расшифровку",
     "Не удается определить схему перекодировки, поскольку введенный вами текст имеет недостаточную длину, либо в нем слишком мало русских слов. Необходимо, чтобы в тексте присутствовало хотя бы несколько русских слов.\r\n\r\nСлова, написанные английскими буквами, не считаются за русские слова при определении кодировки.\r\n\r\nНекоторые устаревшие почтовые системы за пределами России сбрасывают 8-й бит в русских буквах и транслируют их в ограниченный набор английских символов. То же самое может случиться, если в почтовой программе отправителя задан 7-битный формат сообщений. Такой способ перекодирования рассчитан только на языки на основе латиницы и не позволяет провести восстановление русского текста."),
]


def c_bytes(data):
    return "{" + ", ".join("0x%02X" % b for b in data) + "}"


def c_array(name, kind, rows):
    return "inline constexpr %s %s = %s;\n" % (kind, name, rows)


def main():
    out = ["// Made by make_oracle.py from Python's codecs; do not edit.\n",
           "#pragma once\n#include <cstddef>\n\nnamespace oracle {\n\n",
           "// Unicode of bytes 0x80..0xFF; 0 where Python leaves the byte undefined.\n"]
    for name, codec in (("CP1251", "cp1251"), ("CP866", "cp866")):
        out.append(c_array(name + "_CODE_POINTS[128]", "char32_t",
                           "{" + ", ".join("0x%04X" % c for c in code_points(codec)) + "}"))
    out.append("\n// Each code table as Python's code pages give it for the Russian letters.\n")
    for name, source, target in TABLES:
        out.append(c_array(name + "[128]", "unsigned char", c_bytes(table(source, target))))
    out.append("\n// GARBLED[s][b - 0x80]: what the user pastes for the Windows-1251 byte b\n"
               "// after the mishap that scheme s undoes; '?' where it was lost. Row 0 unused.\n")
    rows = [[UNKNOWN] * 128] + [garble_row(s) for s in range(1, 18)]
    out.append(c_array("GARBLED[18][128]", "unsigned char",
                       "{\n" + ",\n".join(c_bytes(r) for r in rows) + "}"))
    out.append("\n// Refusal captions and texts in Windows-1251, in the order of cyr::Refusal.\n"
               "struct Message {\n    const unsigned char* caption;\n    std::size_t captionSize;\n"
               "    const unsigned char* text;\n    std::size_t textSize;\n};\n")
    for k, (caption, text) in enumerate(REFUSALS):
        for part, value in (("CAPTION", caption), ("TEXT", text)):
            data = value.encode("cp1251")
            out.append(c_array("REFUSAL_%d_%s[%d]" % (k + 1, part, len(data)),
                               "unsigned char", c_bytes(data)))
    out.append("inline constexpr Message REFUSAL_MESSAGES[%d] = {\n" % len(REFUSALS))
    for k in range(len(REFUSALS)):
        out.append("    {REFUSAL_%d_CAPTION, sizeof REFUSAL_%d_CAPTION, REFUSAL_%d_TEXT, sizeof REFUSAL_%d_TEXT},\n"
                   % ((k + 1,) * 4))
    out.append("};\n\n}  // namespace oracle\n")
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
