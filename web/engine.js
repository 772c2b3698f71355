// The decoder's engine for the page's worker and for the tests under node:
// plain functions over texts (strings, or long ones held as bytes) that wrap
// the WebAssembly module made from the C++ engine. A text crosses into the
// module once for a command; a long one goes through in pieces, as a
// generator that yields its progress after each piece, so that its caller
// can report and stop.
(function (root) {
  'use strict';

  const FILE_FORMS = ['utf-8', 'utf-8-bom', 'utf-16le', 'utf-16be', 'utf-32le', 'utf-32be', 'windows-1251'];
  // Bytes of the text taken at a time: a few tens of milliseconds of work.
  const PIECE = 1 << 20;

  const Held = typeof module === 'object' && module.exports ? require('./held_text.js') : root.CyrHeldText;

  // Bytes gathered as they come, at most `most` of them: in a buffer that
  // grows, where the engine can resize one, so that they are held once; else
  // copied, and joined at the end.
  function growingBytes(most) {
    if (!ArrayBuffer.prototype.resize) {
      const pieces = [];
      return {
        add: (bytes) => pieces.push(bytes.slice()),
        whole: () => {
          const bytes = new Uint8Array(pieces.reduce((n, p) => n + p.length, 0));
          pieces.reduce((at, p) => (bytes.set(p, at), at + p.length), 0);
          return bytes;
        },
      };
    }
    const buffer = new ArrayBuffer(0, { maxByteLength: most });
    return {
      add(bytes) {
        const at = buffer.byteLength;
        buffer.resize(at + bytes.length);
        new Uint8Array(buffer, at).set(bytes);
      },
      // A text decoder takes no view of a buffer that can still grow.
      whole: () => new Uint8Array(buffer.transferToFixedLength ? buffer.transferToFixedLength() : buffer.slice(0)),
    };
  }

  function wrap(m) {
    const json = (pointer) => JSON.parse(m.UTF8ToString(pointer));
    const readings = json(m._cyr_readings());
    const uiTexts = json(m._cyr_ui_texts());

    const output = (length) => {
      const at = m._cyr_output();
      return m.HEAPU8.subarray(at, at + length);
    };

    // Puts a text into the module for the steps of one command: a string as
    // its UTF-8, a text held as bytes as they are. Returns its length in bytes.
    function hold(text) {
      const { bytes, form } = Held.isHeld(text) ? text : { bytes: Held.utf8Of(text), form: 'utf-8' };
      const at = m._cyr_input(bytes.length);  // may grow the module's memory, and so its view
      m.HEAPU8.set(bytes, at);
      m._cyr_hold_text(bytes.length, form === 'windows-1251' ? 1 : 0);
      return bytes.length;
    }

    // The pieces of a held text of `length` bytes: where each begins and its length.
    function* piecesOf(length) {
      for (let at = 0; at < length; at += PIECE) yield [at, Math.min(PIECE, length - at)];
    }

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
      const length = hold(text);
      m._cyr_window_start();
      let full = false;
      for (const [at, take] of piecesOf(length)) {
        if (at) yield 0;
        if ((full = m._cyr_window_feed(at, take) === 1)) break;
      }
      // A window that filled may have more text after it, as the plan decides too.
      const kind = checked(m._cyr_decide(full ? 0 : 1, methodNumber(method)), 'method');
      const explanation = json(m._cyr_explanation());
      if (kind !== 0) explanation.refusalCaption = refusal(kind).caption;
      return { explanation };
    }

    // The share of a repair's progress that planning the text takes.
    const PLANNED = 0.5;

    // The plan of the held text: its parts (byte ranges of its UTF-8), each
    // with its reading, whether it is kept, and its refusal kind; yields after each piece.
    function* planOf(length, method) {
      checked(m._cyr_plan_start(methodNumber(method)), 'method');
      for (const [at, take] of piecesOf(length)) {
        if (at) yield PLANNED * (at / length);
        m._cyr_plan_feed(at, take);
      }
      return json(m._cyr_plan_finish());
    }

    // Applies the last plan to the held text; yields the share done after
    // each piece. Returns the repair's UTF-8 and whether it differs from the text.
    function* apply(length) {
      m._cyr_repair_start();
      const repaired = growingBytes(m._cyr_repair_room());
      for (const [at, piece] of piecesOf(length)) {
        if (at) yield PLANNED + (1 - PLANNED) * (at / length);
        repaired.add(output(m._cyr_repair_feed(at, piece)));
      }
      repaired.add(output(m._cyr_repair_finish()));
      return { bytes: repaired.whole(), changed: m._cyr_repair_changed() === 1 };
    }

    // The repair of the held text, part by part as its plan says (a reply
    // above a quote, a mail header above its body; most texts are one
    // part): yields the share done after each piece, and returns { text,
    // changed, reading, transfer, kept, parts } or { refusal }, the text
    // repaired held as bytes where it is long. Each part has its reading,
    // transfer, whether it is kept and its refusal, and where it lies in the
    // text repaired (`from`, `to`, in its UTF-16 code units). A text kept
    // comes back as `null`: it is the text given.
    function* repairHeld(length, method) {
      const parts = yield* planOf(length, method);
      const repaired = parts.find((p) => p.refusal === 0 && !p.kept);
      const refused = parts.find((p) => p.refusal !== 0);
      if (!repaired && refused) return { refusal: refusal(refused.refusal) };
      // A text kept whole is one part, however many its plan has.
      if (!repaired) {
        const to = m._cyr_held_units();
        return { text: null, changed: false, kept: true, reading: parts[0].reading, transfer: 0, parts: [{ ...parts[0], from: 0, to }] };
      }
      const { bytes, changed } = yield* apply(length);
      const ends = json(m._cyr_repaired_ends());
      ends.reduce((from, to, i) => Object.assign(parts[i], { from, to }).to, 0);
      const text = Held.textOfBytes(bytes, 'utf-8', ends[ends.length - 1]);
      return { text, changed, reading: repaired.reading, transfer: repaired.transfer, kept: false, parts };
    }

    // The repair of a text; see repairHeld.
    const repair = (text, method) => repairHeld(hold(text), method);

    // A file's bytes, read as the engine reads files: `kind` says whether
    // they are a text at all; a text comes with the form it was read in, and
    // a mail message or mailbox also with `mail`, read and repaired as mail
    // with `method` (its messages, what was done, the repaired bytes). The
    // text stays held in the module, `length` bytes, for repairHeld.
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
      const form = FILE_FORMS[m._cyr_hold_file(bytes.length)];
      const length = m._cyr_held_length();
      // The text is the file's own bytes, or, after a byte-order mark, the UTF-8 they were read as.
      const heldAt = m._cyr_input(0);
      const held = form === 'utf-8' || form === 'windows-1251' ? bytes : m.HEAPU8.slice(heldAt, heldAt + length);
      const text = Held.textOfBytes(held, form === 'windows-1251' ? form : 'utf-8', m._cyr_held_units());
      return { kind, text, form, length, mail };
    }

    return {
      readings,
      uiTexts,
      repair,
      repairHeld,
      readFile,
      explaining,
      decode: (text, method = 'decision') => {
        const result = finish(repair(text, method));
        return result.refusal ? result : { ...result, text: Held.wholeText(result.text === null ? text : result.text) };
      },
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
