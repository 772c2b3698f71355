// The engine's WebAssembly build under node: the decode table, the refusals,
// Unicode carried through, and the texts the page shows.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const { garble, encode, quotedPrintable, loadEngine } = require('./support.js');

const DETECTOR_ORDERED = 0;
const DETECTOR_RANKED = 1;
const DETECTORS = [['ordered', DETECTOR_ORDERED], ['ranked', DETECTOR_RANKED]];

const LETTER = 'Здравствуйте, Иван Петрович! Спасибо за ваше письмо. ' +
  'Завтра я пришлю вам все документы, которые вы просили, и позвоню после обеда.';
const SENTENCE = 'Если вы можете прочесть, что здесь написано, то у вас все получилось правильно.';

const DECODED = [
  { name: 'KOI8-R read as Windows-1251', input: garble(LETTER, 'koi8-r'), scheme: 3, output: LETTER },
  { name: 'quoted-printable KOI8-R', input: quotedPrintable(LETTER, 'koi8-r'), scheme: 3, output: LETTER },
  {
    name: 'quoted-printable with lower-case digits and escapes below =80 kept',
    input: quotedPrintable(LETTER, 'koi8-r').toLowerCase() + ' x=3Dy=20=\r\n',
    scheme: 3,
    output: LETTER + ' x=3Dy=20=\r\n',
  },
  { name: 'CP866 read as Windows-1251 (the help sample)', input: garble(SENTENCE, 'ibm866'), scheme: 7, output: SENTENCE },
  { name: 'ISO-8859-5 read as Windows-1251', input: garble(LETTER, 'iso-8859-5'), scheme: 12, output: LETTER },
  { name: 'already Windows-1251', input: LETTER, scheme: 4, output: LETTER },
  {
    name: 'quoted-printable Windows-1251 with a soft line break and a cut escape',
    input: 'Re: ' + quotedPrintable('спасибо за ваше письмо', 'windows-1251') + ' =3D soft=\r\nbreak =E',
    scheme: 4,
    output: 'Re: спасибо за ваше письмо =3D soft=\r\nbreak =E',
  },
  {
    name: 'characters outside Windows-1251 pass through and separate words',
    input: garble('Спасибо за ваше письмо', 'koi8-r').replace(/ /g, '\u2603') + ' 😀 ä 中 \u001a',
    scheme: 3,
    output: 'Спасибо\u2603за\u2603ваше\u2603письмо 😀 ä 中 \u001a',
  },
  {
    name: 'a text longer than the Windows edit box holds',
    input: garble((LETTER + '\n').repeat(300), 'koi8-r'),
    scheme: 3,
    output: (LETTER + '\n').repeat(300),
  },
];

// Each refusal, with the input that gives it under the ordered search and
// under the ranking where the two differ.
const REFUSED = [
  { name: 'empty text', input: [''], kind: 'empty-text', caption: 'Отсутствует текст', opening: 'Текст для расшифровки отсутствует.' },
  {
    name: 'no Russian letters',
    input: ['Hello, this is plain English with =3D and =20 escapes.'],
    kind: 'too-few-letters',
    caption: 'Не удается выполнить расшифровку',
    opening: 'В введенном вами тексте русских букв нет или почти нет',
  },
  {
    name: 'letters under an eighth of the sample',
    input: ['щфх' + '.'.repeat(21)],
    kind: 'too-few-letters',
    caption: 'Не удается выполнить расшифровку',
    opening: 'В введенном вами тексте русских букв нет или почти нет',
  },
  {
    name: 'quoted-printable nonsense words',
    input: [quotedPrintable('щфх жщц фхщ цжф', 'windows-1251')],
    kind: 'no-scheme-found',
    caption: 'Не удается выполнить расшифровку',
    opening: 'Не удается определить схему перекодировки. Возможно,',
  },
  {
    name: 'nonsense words',
    input: ['щфх жщц фхщ цжф'],
    kind: 'no-scheme-found',
    caption: 'Не удается выполнить расшифровку',
    opening: 'Не удается определить схему перекодировки. Возможно,',
  },
  {
    name: 'too little evidence',
    input: ['щфх жщц фхщ', garble('те же', 'koi8-r')],
    kind: 'too-little-evidence',
    caption: 'Не удается выполнить расшифровку',
    opening: 'Не удается определить схему перекодировки, поскольку',
  },
];

test('the WebAssembly engine', async (t) => {
  const engine = await loadEngine();

  for (const [detectorName, detector] of DETECTORS) {
    for (const c of DECODED) {
      await t.test(`decodes ${c.name} (${detectorName})`, () => {
        const result = engine.decode(c.input, detector);
        assert.equal(result.refusal, undefined, result.refusal && result.refusal.caption);
        assert.equal(result.scheme.number, c.scheme);
        assert.equal(result.text, c.output);
      });
    }

    for (const c of REFUSED) {
      await t.test(`refuses ${c.name} (${detectorName})`, () => {
        const { refusal } = engine.decode(c.input[detector] ?? c.input[0], detector);
        assert.equal(refusal.kind, c.kind);
        assert.equal(refusal.caption, c.caption);
        assert.ok(refusal.text.startsWith(c.opening), refusal.text);
        assert.ok(refusal.text.includes('\r\n\r\n'));
      });
    }
  }

  await t.test('explains the ordered search', () => {
    const report = engine.explain(garble(LETTER, 'koi8-r'), DETECTOR_ORDERED);
    assert.equal(report.refusal, null);
    assert.equal(report.scheme.number, 3);
    const { schemes } = report.search;
    assert.match(schemes[2].verdict, /^tier-/);
    assert.notEqual(schemes[0].verdict, 'not-tried');
    assert.ok(schemes.slice(3).every((s) => s.verdict === 'not-tried'));
    assert.equal(report.sample.start, 0);
    assert.ok(report.sample.highBits > 0 && report.sample.highBits <= 128);
  });

  await t.test('explains the ranking', () => {
    const report = engine.explain(garble(LETTER, 'koi8-r'), DETECTOR_RANKED);
    assert.equal(report.scheme.number, 3);
    const { places, chosen, rival, lead } = report.ranking;
    assert.equal(places.length, 17);
    assert.deepEqual(places.map((p) => p.number).sort((a, b) => a - b), [...Array(17).keys()].map((i) => i + 1));
    assert.equal(places[0].number, 3);
    assert.equal(chosen, 3);
    assert.ok(rival !== 0 && rival !== 3 && lead > 0);
    assert.ok(places.every((p, i) => i === 0 || places[i - 1].score >= p.score));
  });

  await t.test('explains a refusal of the front without a ranking', () => {
    const report = engine.explain('Plain English only.', DETECTOR_RANKED);
    assert.equal(report.refusal.kind, 'too-few-letters');
    assert.deepEqual(report.ranking.places, []);
  });

  await t.test('explains a refusal without a scheme', () => {
    const report = engine.explain('щфх жщц фхщ цжф', DETECTOR_ORDERED);
    assert.equal(report.refusal.kind, 'no-scheme-found');
    assert.equal(report.scheme, null);
    assert.ok(report.search.schemes.every((s) => !s.verdict.startsWith('tier-')));
  });

  await t.test('holds the help text with its CP866 sample', () => {
    const paragraphs = engine.helpText().split('\r\n\r\n');
    assert.equal(paragraphs.length, 8);
    assert.ok(paragraphs[0].startsWith('Сначала необходимо скопировать'));
    assert.deepEqual(encode(paragraphs[4], 'windows-1251'), encode(SENTENCE, 'ibm866'));
    assert.ok(paragraphs[5].includes('"Вставить"') && paragraphs[5].includes('"Расшифровать"'));
  });

  await t.test('holds the About texts', () => {
    const about = engine.about();
    assert.ok(about.caption.length > 0 && about.caption.length < 64);
    assert.ok(about.body.length > about.caption.length);
  });
});

// Texts whose conversion is easy to get wrong: characters without a
// Windows-1251 byte inside words and escapes, the byte that carries them,
// no-break spaces, line ends, and Russian only after a long English start.
const CONVERSIONS = [
  garble('Спасибо за ваше письмо, ответ будет завтра', 'koi8-r').replace(/ /g, '\u2603'),
  quotedPrintable('Спасибо за ваше письмо', 'koi8-r').replace('=', '=\u2603') + ' =E😀0 =\u001aE0 \u001a',
  garble('Если вы можете прочесть, что здесь написано, то у вас все получилось правильно.', 'ibm866'),
  'Ёлки, «ёжик» — №5, € и ещё что-то: всё работает\r\n中文 ä\r\n',
  'English words only, '.repeat(300) + garble('а в конце русский текст письма, который надо прочесть', 'koi8-r'),
  ...DECODED.map((c) => c.input),
  ...REFUSED.map((c) => c.input[0]),
];

// The command-line tool built natively, when there is one to compare with.
const CLI = process.env.CYR_CLI;

test('agrees with the command line in utf-8 mode', { skip: !CLI && 'CYR_CLI names no cyrdecode to compare with' }, async () => {
  const engine = await loadEngine();
  for (const input of CONVERSIONS) {
    const run = spawnSync(CLI, ['--charset=utf-8'], { input: Buffer.from(input, 'utf8') });
    const web = engine.decode(input, DETECTOR_ORDERED);
    if (web.refusal) {
      assert.equal(run.status, 1, input);
      // The command line ends its lines with LF alone.
      const message = `${web.refusal.caption}\n${web.refusal.text}\n`.replace(/\r\n/g, '\n');
      assert.equal(run.stderr.toString('utf8'), message, input);
    } else {
      assert.equal(run.status, 0, input);
      assert.equal(web.text, run.stdout.toString('utf8'), input);
    }
  }
});
