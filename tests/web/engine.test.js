// The engine's WebAssembly build under node, through the functions the page's
// worker calls: every reading, the mail transfer encodings, the refusals, a
// file's bytes, text kept whole through the pieces, and the texts the page shows.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const Held = require('../../web/held_text.js');
const {
  LETTER, SENTENCE, KINDS, TRANSFER_KINDS, garble, garbleAll, loadEngine, loadModule,
} = require('./support.js');

const METHODS = ['decision', 'ordered', 'ranked'];
const nameOf = (engine, result) => engine.readings[result.reading].name;

// What the ordered search alone refuses and the decision keeps is refused under `methods` only.
const REFUSED = [
  {
    name: 'an empty text',
    input: '',
    methods: ['ordered'],
    kind: 'empty-text',
    caption: 'Отсутствует текст',
    opening: 'Текст для расшифровки отсутствует.',
  },
  {
    name: 'no Russian letters',
    methods: ['ordered'],
    input: 'Hello, this is plain English with =3D and =20 escapes.',
    kind: 'too-few-letters',
    caption: 'Не удается выполнить расшифровку',
    opening: 'В введенном вами тексте русских букв нет или почти нет',
  },
  {
    name: 'nonsense words',
    input: 'щфх жщц фхщ цжф',
    methods: METHODS,
    kind: 'no-scheme-found',
    caption: 'Не удается выполнить расшифровку',
    opening: 'Не удается определить схему перекодировки. Возможно,',
  },
  {
    name: 'letters without their 8th bit',
    input: 'pRIWET, KAK DELA? wS# HORO[O.',
    methods: METHODS,
    kind: 'too-few-letters',
    caption: 'Не удается выполнить расшифровку',
    opening: 'В введенном вами тексте русских букв нет или почти нет',
  },
];
// Texts with no sign of garbling, kept as they are by the decision and the ranking.
const KEPT = ['', 'Hello, this is plain English with =3D and =20 escapes.', 'He said “hello” — and left.',
  'Schöne Grüße aus München', 'Ребята, всё готово 🙂', LETTER];

test('the WebAssembly engine', async (t) => {
  const engine = await loadEngine();
  const garbled = garbleAll(KINDS.map(([kind]) => [LETTER, kind]));

  for (const [i, [kind, reading]] of KINDS.entries()) {
    await t.test(`repairs ${kind} with the default decision`, () => {
      const result = engine.decode(garbled[i]);
      assert.equal(result.refusal, undefined, result.refusal && result.refusal.caption);
      assert.equal(result.text, LETTER);
      assert.equal(nameOf(engine, result), reading);
    });
  }

  for (const [kind, name, output] of TRANSFER_KINDS) {
    await t.test(`undoes ${name}`, () => {
      const result = engine.decode(garble(LETTER, kind));
      assert.equal(result.text, output);
      assert.ok(result.transfer & 4, 'encoded-words undone');
    });
  }

  await t.test('undoes a KOI8-R quoted-printable body with soft line breaks', () => {
    const body = `${LETTER}\r\n${LETTER} ${LETTER}\r\n`;
    const input = garble(body, 'qp-koi8-r');
    assert.match(input, /=\r?\n/, 'the body has soft line breaks');
    const result = engine.decode(input);
    assert.equal(result.text, body);
    assert.equal(nameOf(engine, result), 'koi8r-as-cp1251');
  });

  await t.test('keeps the ordered search and the ranking as methods of their own', () => {
    const koi8 = garble(LETTER, 'koi8-r-as-cp1251');
    for (const method of METHODS) assert.equal(engine.decode(koi8, method).text, LETTER, method);
    // The ordered search knows only the seventeen schemes.
    assert.equal(engine.decode(garble(LETTER, 'utf-8-as-cp1252'), 'ordered').refusal.kind, 'too-few-letters');
  });

  for (const c of REFUSED) {
    for (const method of c.methods) {
      await t.test(`refuses ${c.name} (${method})`, () => {
        const { refusal } = engine.decode(c.input, method);
        assert.equal(refusal.kind, c.kind);
        assert.equal(refusal.caption, c.caption);
        assert.ok(refusal.text.startsWith(c.opening), refusal.text);
      });
    }
  }

  await t.test('names its enums from one table, and checks every number that comes back', async () => {
    const m = await loadModule();
    const enums = JSON.parse(m.UTF8ToString(m._cyr_enums()));
    assert.deepEqual(Object.keys(enums.methods), METHODS, 'the methods of the command line, by the same names');
    for (const c of REFUSED) assert.ok(Object.hasOwn(enums.refusals, c.kind), c.kind);
    assert.equal(enums.refusals.none, 0);
    assert.equal(enums.fileKinds.text, 0);
    for (const table of Object.values(enums)) {
      assert.deepEqual(Object.values(table), Object.keys(table).map((k, i) => i), 'numbered in order, each once');
    }
    const methodCount = Object.keys(enums.methods).length;
    const refusalCount = Object.keys(enums.refusals).length;
    const calls = [
      ['a plan', (n) => m._cyr_plan_start(n), methodCount, -1],
      ['a decision', (n) => (m._cyr_window_start(), m._cyr_decide(1, n)), methodCount, -1],
      ['a refusal', (n) => m.UTF8ToString(m._cyr_refusal(n)), refusalCount, 'null'],
      ['a mail', (n) => m.UTF8ToString(m._cyr_mail(0, n)), methodCount, 'null'],
    ];
    for (const [name, call, count, refused] of calls) {
      for (const n of [-1, count, count + 1, 255, 256, 0x7fffffff]) assert.equal(call(n), refused, `${name} numbered ${n}`);
      for (let n = 0; n < count; ++n) assert.notEqual(call(n), refused, `${name} numbered ${n}`);
    }
    assert.throws(() => engine.decode(LETTER, 'fastest'), /no method is called «fastest»/);
    assert.throws(() => engine.decode(LETTER, 'toString'), /no method is called/);
  });

  await t.test('builds no explanation with a repair, only when it is asked for', () => {
    const text = garble(LETTER, 'koi8-r-as-cp1251');
    const result = engine.decode(text);
    assert.equal(result.text, LETTER);
    assert.ok(!('explanation' in result));
    assert.equal(engine.readings[engine.explain(text).reading].name, 'koi8r-as-cp1251');
  });

  await t.test('keeps a text with no sign of garbling, and says so', () => {
    for (const text of KEPT) {
      for (const method of ['decision', 'ranked']) {
        const result = engine.decode(text, method);
        assert.equal(result.kept, true, `${method}: ${text}`);
        assert.equal(result.text, text);
        assert.equal(engine.explain(text, method).kept, true, "the explanation, asked for, says so too");
      }
    }
  });

  await t.test('keeps text that is already right', () => {
    for (const text of [LETTER, 'Мы ищем', 'He said «hi» — “Hello,” she said. © 2024', 'Ёлки, «ёжик» — №5, € и ещё что-то']) {
      const result = engine.decode(text);
      assert.ok(result.refusal || result.text === text, text);
    }
  });

  await t.test('keeps characters beyond the reading, lone surrogates and emoji included', () => {
    const halfEmoji = '😀'.slice(0, 1);
    const tail = ` ${halfEmoji} 😀 中 ${'😀'.slice(1)}`;
    // (A few of them: a text mostly beyond Windows-1251 is no text for the schemes.)
    const letters = `${LETTER}\n${LETTER}`;
    const input = garble(letters, 'koi8-r-as-cp1251') + tail;
    assert.equal(engine.decode(input).text, letters + tail);
    // The same where strings cannot tell whether they are well formed.
    const { isWellFormed } = String.prototype;
    delete String.prototype.isWellFormed;
    try {
      assert.equal(engine.decode(input).text, letters + tail);
    } finally {
      if (isWellFormed) Object.defineProperty(String.prototype, 'isWellFormed', { value: isWellFormed, writable: true, configurable: true });
    }
  });

  await t.test('decodes a text of many pieces as it decodes one', () => {
    const { PIECE } = require('../../web/engine.js');
    const line = `${LETTER} 😀\n`;
    const long = line.repeat(Math.ceil((2.5 * PIECE) / line.length));
    const input = garble(long, 'utf-8-as-cp1251');
    const steps = engine.repair(input, 'decision');
    let step;
    let pieces = 0;
    while (!(step = steps.next()).done) {
      assert.ok(step.value > 0 && step.value < 1);
      ++pieces;
    }
    assert.ok(pieces >= 2, `${pieces} pieces`);
    assert.equal(Held.wholeText(step.value.text), long);
  });

  await t.test('keeps an emoji whole at every place around a piece boundary', () => {
    const { PIECE } = require('../../web/engine.js');
    const original = `${LETTER}\n`.repeat(Math.ceil((2 * PIECE + 1000) / (LETTER.length + 1)));
    // KOI8-R shown as Windows-1251 keeps one character for one, so a place in
    // the garbled text is the same place in the repair.
    const garbled = garble(original, 'koi8-r-as-cp1251');
    const emoji = '😀';
    const at = (text, place) => text.slice(0, place) + emoji + text.slice(place);
    // The places whose emoji begins in the three bytes before a boundary of
    // pieces (its bytes split between two pieces), on it, or just after it.
    const placesAround = (boundary) => {
      const places = [];
      for (let place = 0, bytes = 0; bytes <= boundary + 2; bytes += Buffer.byteLength(garbled[place++])) {
        if (bytes >= boundary - 3) places.push([`its bytes from ${bytes - boundary} of a boundary`, place]);
      }
      return places;
    };
    const places = [...placesAround(PIECE), ...placesAround(2 * PIECE)];
    for (const [name, place] of places) {
      const result = engine.decode(at(garbled, place));
      assert.equal(result.text.length, original.length + emoji.length, name);
      assert.equal(result.text.slice(place - 2, place + 4), at(original, place).slice(place - 2, place + 4), name);
      assert.ok(result.text === at(original, place), name);
    }
  });

  await t.test('holds a long file\'s text as bytes that read as the engine reads them', () => {
    // Every byte but zero (which makes a file no text), Windows-1251's unassigned 0x98 among them.
    const every = Buffer.from(Array.from({ length: 255 }, (_, i) => i + 1));
    const utf16 = Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(`${LETTER} 😀\n`, 'utf16le')]);
    const cases = [
      ['Windows-1251 bytes', every, 'windows-1251'],
      ['UTF-8', Buffer.from(`${LETTER} 😀\n`), 'utf-8'],
      ['UTF-16 LE', utf16, 'utf-8'],
    ];
    for (const [name, unit, heldAs] of cases) {
      const short = engine.readFile(Uint8Array.from(unit)).text;
      const repeats = Math.ceil((Held.LARGE_TEXT + 1) / short.length);
      const long = engine.readFile(Uint8Array.from(Buffer.concat([unit, ...Array(repeats - 1).fill(unit.subarray(unit[0] === 0xff ? 2 : 0))]))).text;
      assert.ok(Held.isHeld(long) && long.form === heldAs, name);
      const whole = Held.wholeText(long);
      assert.equal(long.length, whole.length, name);
      assert.ok(whole === short.repeat(repeats), name);
      for (const units of [1, 1000, 1001, 50000]) assert.equal(Held.startOfText(long, units), whole.slice(0, Held.partEnd(whole, units)), name);
    }
  });

  await t.test('repairs a long text held as bytes, and says whether it changed', () => {
    const lines = `${LETTER}\n`.repeat(Math.ceil((Held.LARGE_TEXT + 1) / (LETTER.length + 1)));
    const koi8 = Uint8Array.from(Buffer.from(garble(lines, 'koi8-r-as-latin-1'), 'latin1'));
    const read = engine.readFile(koi8);
    assert.equal(read.text.form, 'windows-1251');
    const steps = engine.repairHeld(read.length, 'decision');
    let step;
    while (!(step = steps.next()).done);
    const repaired = step.value;
    assert.ok(Held.isHeld(repaired.text) && repaired.changed);
    assert.ok(Held.wholeText(repaired.text) === lines);
    const cases = [
      ['a long text that reads right', engine.readFile(Uint8Array.from(Buffer.from(lines))).text, false],
      ['a short garbled text', garble(LETTER, 'koi8-r-as-cp1251'), true],
      ['a short text that reads right', LETTER, false],
    ];
    for (const [name, text, changed] of cases) {
      const result = engine.decode(text);
      assert.equal(result.changed, changed, name);
      assert.equal(result.text === Held.wholeText(text), !changed, name);
    }
  });

  await t.test('repairs a mail message\'s header and body each on its own', () => {
    const bytes = Uint8Array.from(garble(`Тема письма\n${LETTER}\n${LETTER}`, 'eml'));
    const file = engine.readFile(bytes);
    assert.equal(file.form, 'utf-8');
    const result = engine.decode(file.text);
    assert.match(result.text, /^From: Иван Петров <ivan@example\.ru>\r\nTo: Анна Сергеевна <anna@example\.ru>\r\nSubject: Тема письма\r\n/);
    assert.ok(result.text.endsWith(`\r\n\r\n${LETTER}\r\n${LETTER}`), result.text);
    assert.ok(result.parts.length >= 2, 'the header block and the body are parts of their own');
    assert.ok(result.parts.some((part) => engine.readings[part.reading].name === 'koi8r-as-cp1251' && part.transfer & 2));
  });

  await t.test('decodes an encoded-word once, whatever body follows it', () => {
    const result = engine.decode(garble(`Отчёт за июнь\n${LETTER}`, 'subject-above-qp-koi8-r'));
    assert.equal(result.text, `Subject: Отчёт за июнь\r\n\r\n${LETTER}`);
  });

  await t.test('repairs a mail header whose words declare a charset plainly wrong', () => {
    const bytes = Uint8Array.from(garble(`Тема письма\n${LETTER}`, 'eml-declared-windows-1251'));
    const result = engine.decode(engine.readFile(bytes).text);
    assert.match(result.text, /^From: Иван Петров <ivan@example\.ru>\r\nTo: Анна Сергеевна <anna@example\.ru>\r\nSubject: Тема письма\r\n/);
  });

  await t.test('repairs each part of a letter by its own reading, and only where it needs it', () => {
    const quote = garble(LETTER, 'koi8-r-as-cp1251');
    const reply = 'Добрый день, Иван Петрович! Спасибо за подробный отчёт, мы согласны с вашими предложениями.\n\n';
    const cases = [
      ['a right reply above a garbled quote', reply + quote, reply + LETTER, 2],
      ['a header block above a garbled body', 'From: ivan@example.ru\r\nSubject: a\r\n\r\n' + quote,
        'From: ivan@example.ru\r\nSubject: a\r\n\r\n' + LETTER, 1],
      ['one mix-up over two paragraphs', quote + '\n\n' + quote, LETTER + '\n\n' + LETTER, 1],
    ];
    for (const [name, text, expected, parts] of cases) {
      const result = engine.decode(text);
      assert.equal(result.text, expected, name);
      assert.equal(result.parts ? result.parts.length : 1, parts, name);
    }
  });

  await t.test('reads a file\'s bytes by their form, not as the browser would guess', () => {
    const utf8 = Buffer.from(LETTER, 'utf8');
    const utf16 = Buffer.from(`${LETTER} 😀`, 'utf16le');
    const swap = (b) => Buffer.from(b).swap16();
    const utf32 = Buffer.alloc(4 * [...LETTER].length);
    [...LETTER].forEach((c, i) => utf32.writeUInt32LE(c.codePointAt(0), 4 * i));
    const cases = [
      ['UTF-8', utf8, 'utf-8', LETTER],
      ['UTF-8 with a byte-order mark', Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), utf8]), 'utf-8-bom', LETTER],
      ['UTF-16 LE', Buffer.concat([Buffer.from([0xff, 0xfe]), utf16]), 'utf-16le', `${LETTER} 😀`],
      ['UTF-16 BE', Buffer.concat([Buffer.from([0xfe, 0xff]), swap(utf16)]), 'utf-16be', `${LETTER} 😀`],
      ['UTF-16 LE with a lone surrogate', Buffer.from([0xff, 0xfe, 0x3d, 0xd8, 0x41, 0x00]), 'utf-16le', '\ufffdA'],
      ['UTF-32 LE', Buffer.concat([Buffer.from([0xff, 0xfe, 0, 0]), utf32]), 'utf-32le', LETTER],
      ['Windows-1251 bytes', Buffer.from(garble(LETTER, 'cp1251-as-latin-1'), 'latin1'), 'windows-1251', LETTER],
      ['KOI8-R bytes', Buffer.from(garble(LETTER, 'koi8-r-as-latin-1'), 'latin1'), 'windows-1251', garble(LETTER, 'koi8-r-as-cp1251')],
    ];
    for (const [name, bytes, form, text] of cases) {
      const file = engine.readFile(Uint8Array.from(bytes));
      assert.equal(file.form, form, name);
      assert.equal(file.text, text, name);
    }
  });

  await t.test('explains the decision with every reading ranked', () => {
    const report = engine.explain(garble(LETTER, 'koi8-r-as-cp1251'));
    assert.equal(report.method, 'decision');
    assert.equal(engine.readings[report.reading].name, 'koi8r-as-cp1251');
    assert.equal(report.step, 'ordered-search');
    assert.equal(report.ordered.scheme, 3);
    assert.equal(report.ordered.schemes.length, 17);
    const places = report.ranking.places;
    assert.equal(places.length, engine.readings.length);
    assert.equal(engine.readings[places[0].reading].name, '3');
    const scored = places.filter((p) => p.score !== null).map((p) => p.score);
    assert.deepEqual(scored, [...scored].sort((a, b) => b - a));
  });

  await t.test('explains each method alone', () => {
    const ordered = engine.explain('щфх жщц фхщ цжф', 'ordered');
    assert.equal(ordered.ranking, null);
    assert.equal(ordered.step, 'method-alone');
    assert.equal(ordered.refusalCaption, 'Не удается выполнить расшифровку');
    const ranked = engine.explain(garble(LETTER, 'utf-8-as-cp1252'), 'ranked');
    assert.equal(ranked.ordered, null);
    assert.equal(engine.readings[ranked.reading].name, 'utf8-as-cp1252');
  });

  await t.test('describes every reading in Russian, with its view and encoding', () => {
    for (const r of engine.readings) {
      assert.match(r.description, /[а-я]/, r.name);
      assert.ok(r.view && r.encoding, r.name);
    }
    assert.deepEqual(engine.readings.slice(0, 17).map((r) => r.scheme), [...Array(17).keys()].map((i) => i + 1));
  });

  await t.test('holds the texts shared with the Windows program', () => {
    const texts = engine.uiTexts;
    assert.equal(texts.MAIN_CAPTION, 'Декодер почты в неверной кодировке');
    assert.deepEqual([texts.PASTE, texts.DECODE, texts.CLEAR, texts.CLOSE], ['Вставить', 'Расшифровать', 'Очистить', 'Закрыть']);
    assert.equal(texts.CANNOT_CAPTION, 'Не удается выполнить операцию');
    assert.ok(texts.CLIPBOARD_EMPTY.startsWith('Буфер обмена (клипборд) пуст.'));
    const paragraphs = texts.HELP_TEXT.split('\r\n\r\n');
    assert.equal(paragraphs.length, 8);
    assert.equal(paragraphs[4], garble(SENTENCE, 'cp866-as-cp1251'));
    assert.ok(texts.ABOUT_CAPTION.length > 0 && texts.ABOUT_CAPTION.length < 64);
    assert.ok(texts.ABOUT_BODY.length > texts.ABOUT_CAPTION.length);
  });
});

// The command-line tool built natively, when there is one to compare with.
const CLI = process.env.CYR_CLI;

test('agrees with the command line in utf-8 mode, by each method', { skip: !CLI && 'CYR_CLI names no cyrdecode to compare with' }, async () => {
  const engine = await loadEngine();
  const inputs = [
    ...garbleAll([
      [LETTER, 'koi8-r-as-cp1251'], [SENTENCE, 'cp866-as-cp1251'], [LETTER, 'iso8859-5-as-cp1251'],
      [LETTER, 'utf-8-as-cp1251'], [LETTER, 'utf-8-as-cp1252'], [LETTER, 'koi8-r-as-cp1252'], [LETTER, 'ew-koi8-r-b'],
      [`${LETTER}\n${LETTER}`, 'qp-koi8-r'],
    ]),
    garble('Спасибо за ваше письмо, ответ будет завтра', 'koi8-r-as-cp1251').replace(/ /g, '\u2603'),
    'Ёлки, «ёжик» — №5, € и ещё что-то: всё работает\r\n中文 ä\r\n',
    'English words only, '.repeat(300) + garble('а в конце русский текст письма, который надо прочесть', 'koi8-r-as-cp1251'),
    LETTER,
    ...REFUSED.map((c) => c.input),
  ];
  for (const method of METHODS) {
    for (const input of inputs) {
      const run = spawnSync(CLI, ['--charset=utf-8', `--method=${method}`], { input: Buffer.from(input, 'utf8') });
      const web = engine.decode(input, method);
      const what = `${method}: ${input.slice(0, 60)}`;
      if (web.refusal) {
        // A refused text is written out as it came, with one line on standard error.
        assert.equal(run.status, 1, what);
        assert.equal(run.stdout.toString('utf8'), input, what);
        assert.match(run.stderr.toString('utf8'), /^cyrdecode: standard input: refused: [^\n]*\n$/, what);
      } else {
        assert.equal(run.status, 0, what);
        assert.equal(web.text, run.stdout.toString('utf8'), what);
      }
    }
  }
});
