// A JSON document written field by field, for the texts and traces the page
// reads from the engine.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cp1251_utf8.h"

namespace cyr::web {

// A single flag places the commas at every depth, without a stack. Open sets first, so the next
// item gets no comma; Close clears it, because the object just closed was itself an item of its
// parent: in {"a":{},"b":1} that is what puts the comma before "b". Brackets are not matched, so
// callers must pair them.
struct Json {
    std::string out;
    bool first = true;

    void Separate() {
        if (!first) out += ',';
        first = false;
    }
    // The key is written without escaping, so it must hold no quote, backslash or control
    // character.
    void Key(const char* key) {
        Separate();
        out += '"';
        out += key;
        out += "\":";
    }
    void Open(char bracket) {
        out += bracket;
        first = true;
    }
    void Close(char bracket) {
        out += bracket;
        first = false;
    }
    void Number(long long value) { out += std::to_string(value); }
    void Bool(bool value) { out += value ? "true" : "false"; }
    void Null() { out += "null"; }
    void Utf8String(const char* text) {
        out += '"';
        for (const char* p = text; *p; ++p) {
            // Unsigned, so that bytes from 0x80 up do not count as control characters; they are
            // copied as they are, and the text must already be UTF-8.
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                out += escape;
            } else {
                out += static_cast<char>(c);
            }
        }
        out += '"';
    }
    void Cp1251String(const char* text) {
        const std::size_t length = std::strlen(text);
        // The extra byte holds the zero at which Utf8String stops, even when the text is empty.
        std::vector<unsigned char> utf8(length * UTF8_PER_CP1251 + 1);
        utf8[Cp1251ToUtf8(reinterpret_cast<const unsigned char*>(text), length, utf8.data())] = 0;
        Utf8String(reinterpret_cast<const char*>(utf8.data()));
    }

    void Field(const char* key, long long value) {
        Key(key);
        Number(value);
    }
    void Flag(const char* key, bool value) {
        Key(key);
        Bool(value);
    }
    void Text(const char* key, const char* utf8) {
        Key(key);
        Utf8String(utf8);
    }
    void NullField(const char* key) {
        Key(key);
        Null();
    }
};

}  // namespace cyr::web
