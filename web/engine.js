// The decoder's engine as plain functions over strings, for the page and for
// the tests under node. Wraps the WebAssembly module made from the C++ engine.
(function (root) {
  'use strict';

  const encoder = new TextEncoder();
  const decoder = new TextDecoder();

  const DETECTOR_ORDERED = 0;
  const DETECTOR_RANKED = 1;
  const REFUSALS = ['none', 'empty-text', 'too-few-letters', 'no-scheme-found', 'too-little-evidence'];
  const VERDICTS = ['not-tried', 'no-letters', 'too-many-no-letters', 'no-tier', 'tier-1', 'tier-2', 'tier-3'];
  const SCHEME_COUNT = 17;

  function wrap(m) {
    const string = (pointer) => m.UTF8ToString(pointer);

    function put(text) {
      const bytes = encoder.encode(text);
      const at = m._cyr_input(bytes.length);
      m.HEAPU8.set(bytes, at);
      return bytes.length;
    }

    function refusal(kind) {
      return { kind: REFUSALS[kind], caption: string(m._cyr_refusal_caption(kind)), text: string(m._cyr_refusal_text(kind)) };
    }

    function describe(scheme) {
      return { number: scheme, description: string(m._cyr_scheme_description(scheme)) };
    }

    // { text, scheme } when decoded, { refusal } when not.
    function decode(text, detector) {
      const kind = m._cyr_decode(put(text), detector);
      if (kind !== 0) return { refusal: refusal(kind) };
      const at = m._cyr_output();
      const result = decoder.decode(m.HEAPU8.subarray(at, at + m._cyr_output_length()));
      return { text: result, scheme: describe(m._cyr_scheme()) };
    }

    // The ordered search: each scheme's counts and verdict, in the order tried.
    function orderedSearch() {
      const schemes = [];
      for (let s = 1; s <= SCHEME_COUNT; ++s) {
        const t = (i) => m._cyr_trace(s, i);
        schemes.push({ ...describe(s), noLetters: t(0), length: t(1), words: t(2), score: t(3), hits: t(4), verdict: VERDICTS[t(5)] });
      }
      const t = (i) => m._cyr_trace(0, i);
      return { schemes, firstAccepted: t(0), macPartner: t(1), capitalEvidence: t(2), counterEvidence: t(3) };
    }

    // The ranking, best first; scores are in quarter bits.
    function ranking() {
      const places = [];
      for (let place = 0; place < SCHEME_COUNT; ++place) {
        const r = (i) => m._cyr_rank(place, i);
        if (r(0) === 0) break;  // the front refused before ranking
        places.push({ ...describe(r(0)), score: r(1), margin: r(2), events: r(3), cost: r(4), noLetters: r(5), wordScore: r(6), innerCapitals: r(7) });
      }
      const r = (i) => m._cyr_rank(-1, i);
      return { places, chosen: r(0), rival: r(1), lead: r(2) };
    }

    // How the scheme was chosen: the sample's counts and the detector's work.
    function explain(text, detector) {
      const kind = m._cyr_explain(put(text), detector);
      const field = (name, i) => [name, m._cyr_sample(i)];
      const report = {
        refusal: kind ? refusal(kind) : null,
        scheme: kind ? null : describe(m._cyr_scheme()),
        sample: Object.fromEntries([field('start', 0), field('length', 1), field('highBits', 2), field('letters', 3), field('wordEnds', 4)]),
      };
      if (detector === DETECTOR_RANKED) report.ranking = ranking();
      else report.search = orderedSearch();
      return report;
    }

    return {
      decode,
      explain,
      helpText: () => string(m._cyr_help_text()),
      about: () => ({ caption: string(m._cyr_about_caption()), body: string(m._cyr_about_body()) }),
    };
  }

  // Resolves to the engine once the module has compiled.
  function loadEngine(factory) {
    return factory().then(wrap);
  }

  const api = { loadEngine, DETECTOR_ORDERED, DETECTOR_RANKED };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.CyrEngine = api;
})(this);
