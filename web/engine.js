// The decoder's engine for the page's worker and for the tests under node:
// plain functions over strings that wrap the WebAssembly module made from the
// C++ engine. A long text goes through in pieces, as a generator that yields
// its progress after each piece, so that its caller can report and stop.
(function (root) {
  'use strict';

  const FILE_FORMS = ['utf-8', 'utf-8-bom', 'utf-16le', 'utf-16be', 'utf-32le', 'utf-32be', 'windows-1251'];
  // Characters of the text taken at a time: a few tens of milliseconds of work.
  const PIECE = 1 << 19;
  const UTF8_PER_UTF16 = 3;  // the most UTF-8 bytes one UTF-16 code unit becomes

  const encoder = new TextEncoder();
  const isHigh = (unit) => unit >= 0xd800 && unit <= 0xdbff;
  const isLow = (unit) => unit >= 0xdc00 && unit <= 0xdfff;

  // Where `text` holds a UTF-16 code unit whose other half is missing.
  function* loneSurrogates(text) {
    for (let i = text.search(/[\ud800-\udfff]/); i >= 0 && i < text.length; ++i) {
      const unit = text.charCodeAt(i);
      if (isHigh(unit) && isLow(text.charCodeAt(i + 1))) ++i;
      else if (isHigh(unit) || isLow(unit)) yield i;
    }
  }

  const wellFormed = (s) => (s.isWellFormed ? s.isWellFormed() : loneSurrogates(s).next().done);

  // A piece of a string as UTF-8, a lone surrogate written in the generalised
  // form (ED A0..BF 80..BF), which the engine passes through untouched; returns
  // the bytes written.
  function encodeInto(text, bytes) {
    if (wellFormed(text)) return encoder.encodeInto(text, bytes).written;
    let written = 0;
    let from = 0;
    for (const at of loneSurrogates(text)) {
      written += encoder.encodeInto(text.slice(from, at), bytes.subarray(written)).written;
      const unit = text.charCodeAt(at);
      bytes[written++] = 0xed;
      bytes[written++] = 0x80 | ((unit >> 6) & 0x3f);
      bytes[written++] = 0x80 | (unit & 0x3f);
      from = at + 1;
    }
    return written + encoder.encodeInto(text.slice(from), bytes.subarray(written)).written;
  }

  const isSurrogateLead = (bytes, i) =>
    bytes[i] === 0xed && bytes[i + 1] >= 0xa0 && bytes[i + 1] <= 0xbf && bytes[i + 2] >= 0x80 && bytes[i + 2] <= 0xbf;

  // UTF-8 back to a string, the generalised form of a lone surrogate included.
  function decodeUtf8(bytes) {
    const decoder = new TextDecoder();
    const parts = [];
    let from = 0;
    for (let i = bytes.indexOf(0xed); i >= 0 && i + 2 < bytes.length; i = bytes.indexOf(0xed, i + 1)) {
      if (!isSurrogateLead(bytes, i)) continue;
      parts.push(decoder.decode(bytes.subarray(from, i)));
      parts.push(String.fromCharCode(0xd000 | ((bytes[i + 1] & 0x3f) << 6) | (bytes[i + 2] & 0x3f)));
      from = i + 3;
      i += 2;
    }
    parts.push(decoder.decode(bytes.subarray(from)));
    return parts.join('');
  }

  // Where the piece of `text` from `at` ends: never between the halves of a pair.
  function pieceEnd(text, at) {
    let end = Math.min(text.length, at + PIECE);
    if (end < text.length && isHigh(text.charCodeAt(end - 1))) --end;
    return end;
  }

  function wrap(m) {
    const json = (pointer) => JSON.parse(m.UTF8ToString(pointer));
    const readings = json(m._cyr_readings());
    const uiTexts = json(m._cyr_ui_texts());

    // Writes a piece of text at the module's input; returns its length in bytes.
    function put(piece) {
      const room = piece.length * UTF8_PER_UTF16;
      const at = m._cyr_input(room);
      return encodeInto(piece, m.HEAPU8.subarray(at, at + room));
    }

    const output = (length) => {
      const at = m._cyr_output();
      return m.HEAPU8.subarray(at, at + length);
    };

    // The engine's enums by name (cyr_enums), and back by number; a name the
    // engine does not know, or a number out of range it answers, is an error.
    const enums = json(m._cyr_enums());
    const byNumber = (table) => Object.fromEntries(Object.entries(table).map(([name, n]) => [n, name]));
    const REFUSALS = byNumber(enums.refusals);
    const FILE_KINDS = byNumber(enums.fileKinds);
    function methodNumber(method) {
      if (!Object.hasOwn(enums.methods, method)) throw new Error(`no method is called «${method}»`);
      return enums.methods[method];
    }
    const checked = (result, what) => {
      if (result === -1 || result === null) throw new Error(`the engine refused the ${what} it was given`);
      return result;
    };

    function refusal(number) {
      return { kind: REFUSALS[number], ...checked(json(m._cyr_refusal(number)), 'refusal') };
    }

    // Runs a generator of pieces to its end.
    const finish = (steps) => {
      for (;;) {
        const step = steps.next();
        if (step.done) return step.value;
      }
    };

    // The one decision on a text and what it saw and weighed, for the
    // explanation: it gathers what the decision reads, yielding after each piece.
    function* explaining(text, method) {
      m._cyr_window_start();
      let at = 0;
      let full = false;
      while (!full && at < text.length) {
        const end = pieceEnd(text, at);
        full = m._cyr_window_feed(put(text.slice(at, end))) === 1;
        at = end;
        if (!full && at < text.length) yield 0;
      }
      const kind = checked(m._cyr_decide(at >= text.length ? 1 : 0, methodNumber(method)), 'method');
      const explanation = json(m._cyr_explanation());
      if (kind !== 0) explanation.refusalCaption = refusal(kind).caption;
      return { explanation };
    }

    // The share of a repair's progress that planning the text takes.
    const PLANNED = 0.5;

    // The plan of a text: its parts (byte ranges of its UTF-8), each with its
    // reading, whether it is kept, and its refusal kind; yields after each piece.
    function* planOf(text, method) {
      checked(m._cyr_plan_start(methodNumber(method)), 'method');
      for (let at = 0; at < text.length;) {
        const end = pieceEnd(text, at);
        m._cyr_plan_feed(put(text.slice(at, end)));
        at = end;
        if (at < text.length) yield PLANNED * (at / text.length);
      }
      return json(m._cyr_plan_finish());
    }

    // Applies the last plan to its text; yields the share done after each
    // piece. Returns the text repaired.
    function* apply(text) {
      m._cyr_repair_start();
      const whole = wellFormed(text);
      const decoder = new TextDecoder();
      const parts = [];
      const take = (length) => {
        const bytes = output(length);
        parts.push(whole ? decoder.decode(bytes, { stream: true }) : bytes.slice());
      };
      for (let at = 0; at < text.length;) {
        const end = pieceEnd(text, at);
        take(m._cyr_repair_feed(put(text.slice(at, end))));
        at = end;
        if (at < text.length) yield PLANNED + (1 - PLANNED) * (at / text.length);
      }
      take(m._cyr_repair_finish());
      if (whole) {
        parts.push(decoder.decode());
        return parts.join('');
      }
      // Lone surrogates came through as bytes, and are read back whole.
      const bytes = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
      parts.reduce((at, p) => (bytes.set(p, at), at + p.length), 0);
      return decodeUtf8(bytes);
    }

    // The repair of a text, part by part as its plan says (a reply above a
    // quote, a mail header above its body; most texts are one part): yields
    // the share done after each piece, and returns { text, reading, transfer,
    // kept, parts } or { refusal }. Each part has its reading, transfer,
    // whether it is kept and its refusal, and where it lies in the text
    // repaired (`from`, `to`, in its characters).
    function* repair(text, method) {
      const parts = yield* planOf(text, method);
      const repaired = parts.find((p) => p.refusal === 0 && !p.kept);
      const refused = parts.find((p) => p.refusal !== 0);
      if (!repaired && refused) return { refusal: refusal(refused.refusal) };
      // A text kept whole is one part, however many its plan has.
      if (!repaired) return { text, kept: true, reading: parts[0].reading, transfer: 0, parts: [{ ...parts[0], from: 0, to: text.length }] };
      const repairedText = yield* apply(text);
      json(m._cyr_repaired_ends()).reduce((from, to, i) => Object.assign(parts[i], { from, to }).to, 0);
      return { text: repairedText, reading: repaired.reading, transfer: repaired.transfer, kept: false, parts };
    }

    // A file's bytes, read as the engine reads files: `kind` says whether
    // they are a text at all; a text comes with the form it was read in, and
    // a mail message or mailbox also with `mail`, read and repaired as mail
    // with `method` (its messages, what was done, the repaired bytes).
    function readFile(bytes, method = 'decision') {
      const at = m._cyr_input(bytes.length);
      m.HEAPU8.set(bytes, at);
      const kind = FILE_KINDS[m._cyr_file_kind(bytes.length)];
      if (kind !== 'text') return { kind };
      let mail = null;
      if (m._cyr_is_mail(bytes.length)) {
        const { repairedLength, ...read } = checked(json(m._cyr_mail(bytes.length, methodNumber(method))), 'method');
        mail = { ...read, repaired: output(repairedLength).slice() };
      }
      const length = m._cyr_file_text(bytes.length);
      return { kind, text: decodeUtf8(output(length)), form: FILE_FORMS[m._cyr_file_form()], mail };
    }

    return {
      readings,
      uiTexts,
      repair,
      readFile,
      explaining,
      decode: (text, method = 'decision') => finish(repair(text, method)),
      explain: (text, method = 'decision') => finish(explaining(text, method)).explanation,
    };
  }

  // Resolves to the engine once the module has been made (at once: it is
  // compiled from the bytes it holds, without waiting for anything).
  function loadEngine(factory) {
    return Promise.resolve().then(() => factory().ready).then(wrap);
  }

  const api = { loadEngine, FILE_FORMS, PIECE };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.CyrEngine = api;
})(this);
