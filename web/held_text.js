// A text as the page and its worker hold it: a string, or, for a long one,
// bytes (a file's as they came, or a repair as the engine wrote it), so that
// a long text costs its bytes and not two bytes a character, and crosses into
// the engine without being encoded again. Its UTF-8 carries a lone surrogate
// in the generalised form (ED A0..BF 80..BF), which the engine passes through
// untouched.
(function (root) {
  'use strict';

  // A text longer than this, in UTF-16 code units, is held as bytes.
  const LARGE_TEXT = 300000;
  const FORMS = ['utf-8', 'windows-1251'];
  // The most UTF-8 bytes one UTF-16 code unit becomes.
  const UTF8_PER_UTF16 = 3;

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

  // The bytes of a string's UTF-8, a lone surrogate counted in its generalised form.
  function utf8Length(text) {
    let length = 0;
    for (let i = 0; i < text.length; ++i) {
      const unit = text.charCodeAt(i);
      if (unit < 0x80) length += 1;
      else if (unit < 0x800) length += 2;
      else if (isHigh(unit) && isLow(text.charCodeAt(i + 1))) length += 4, ++i;
      else length += 3;
    }
    return length;
  }

  // A string's UTF-8, a lone surrogate in its generalised form.
  function utf8Of(text) {
    if (wellFormed(text)) return encoder.encode(text);
    const bytes = new Uint8Array(utf8Length(text));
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
    encoder.encodeInto(text.slice(from), bytes.subarray(written));
    return bytes;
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

  // The end of a part of `text` that does not split a surrogate pair.
  function partEnd(text, end) {
    return end < text.length && isHigh(text.charCodeAt(end - 1)) ? end - 1 : end;
  }

  // The text of `bytes` in `form`, whose `length` is in UTF-16 code units:
  // held as the bytes where it is long, else as its string.
  function textOfBytes(bytes, form, length) {
    if (!FORMS.includes(form)) throw new Error(`no text is held as «${form}»`);
    return length > LARGE_TEXT ? { bytes, form, length } : wholeText({ bytes, form });
  }

  const isHeld = (text) => typeof text !== 'string';

  const decodeBytes = (bytes, form) => (form === 'utf-8' ? decodeUtf8(bytes) : new TextDecoder(form).decode(bytes));

  // A text as one string.
  const wholeText = (text) => (isHeld(text) ? decodeBytes(text.bytes, text.form) : text);

  // The first `units` UTF-16 code units of a text, or one fewer where the
  // last would be the first half of a pair.
  function startOfText(text, units) {
    if (!isHeld(text)) return text.slice(0, partEnd(text, units));
    const { bytes, form } = text;
    if (form !== 'utf-8') return decodeBytes(bytes.subarray(0, units), form);
    // Each unit is at most three bytes; the cut goes back to a character's first byte.
    let cut = Math.min(bytes.length, units * UTF8_PER_UTF16);
    while (cut < bytes.length && cut > 0 && (bytes[cut] & 0xc0) === 0x80) --cut;
    const start = decodeUtf8(bytes.subarray(0, cut));
    return start.slice(0, partEnd(start, units));
  }

  const holdsLoneSurrogate = (bytes) => {
    for (let i = bytes.indexOf(0xed); i >= 0; i = bytes.indexOf(0xed, i + 1)) if (isSurrogateLead(bytes, i)) return true;
    return false;
  };

  // A text as a part of a Blob, which writes a string as UTF-8 (a lone
  // surrogate as U+FFFD) and bytes as they are.
  const blobPartOf = (text) =>
    (isHeld(text) && text.form === 'utf-8' && !holdsLoneSurrogate(text.bytes) ? text.bytes : wholeText(text));

  const api = {
    LARGE_TEXT, utf8Of, decodeUtf8, partEnd, textOfBytes, isHeld, wholeText, startOfText, blobPartOf,
  };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.CyrHeldText = api;
})(this);
