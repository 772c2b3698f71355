// The single page in Debian's Chromium: served from localhost, and opened as
// a file from a fresh folder with the network off.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { spawnSync } = require('node:child_process');
const {
  PAGE, LETTER, SENTENCE, KINDS, TRANSFER_KINDS, garble, garbleAll, loadEngine, servePage, launchBrowser, watch,
} = require('./support.js');

// The page after a repair, in its light and its dark colours.
const SCREENSHOTS = [['light', path.resolve(__dirname, '../../docs/screenshot-web.png')],
  ['dark', path.resolve(__dirname, '../../docs/screenshot-web-dark.png')]];
const CANNOT_DECODE = 'Не удается выполнить расшифровку';
const BOM = Buffer.from([0xef, 0xbb, 0xbf]);
const MAIL_FILES = path.join(__dirname, 'mail_files.py');
const PARITY_CASES = path.resolve(__dirname, '../parity/make_parity_cases.py');
// The command-line tool built natively, to compare the page with.
const CLI = process.env.CYR_CLI;
const THIRD = 'Третье письмо: встреча переносится на пятницу, приходите к десяти часам утра.';
// Beyond the length the text area takes in whole (LARGE_TEXT in page.js).
const LONG_TEXT = 10 * 1024 * 1024;

// Holds every message from the page's worker until the test lets them through.
function holdEngine() {
  const add = Worker.prototype.addEventListener;
  let open;
  const gate = new Promise((resolve) => {
    open = resolve;
  });
  window.openEngine = open;
  Worker.prototype.addEventListener = function (type, listener, options) {
    if (type !== 'message') return add.call(this, type, listener, options);
    return add.call(this, type, (event) => gate.then(() => listener.call(this, event)), options);
  };
}

// Keeps every text the page shows (text, title, placeholder, label) that
// holds a value a script put there unset.
function watchTexts() {
  const bad = [];
  window.badTexts = bad;
  const check = (text) => {
    if (text && /\bundefined\b|\bnull\b|\bNaN\b|\[object /.test(text)) bad.push(text.slice(0, 300));
  };
  const code = (node) => node.parentElement && ['SCRIPT', 'STYLE'].includes(node.parentElement.tagName);
  const checkNode = (node) => {
    if (node.nodeType === Node.TEXT_NODE) {
      if (!code(node)) check(node.data);
      return;
    }
    if (node.nodeType !== Node.ELEMENT_NODE || ['SCRIPT', 'STYLE'].includes(node.tagName)) return;
    const walker = document.createTreeWalker(node, NodeFilter.SHOW_TEXT);
    while (walker.nextNode()) {
      if (!code(walker.currentNode)) check(walker.currentNode.data);
    }
    for (const element of [node, ...node.querySelectorAll('*')]) {
      for (const name of ['title', 'placeholder', 'aria-label', 'value']) check(element.getAttribute(name));
    }
  };
  document.addEventListener('DOMContentLoaded', () => {
    checkNode(document.documentElement);
    new MutationObserver((changes) => {
      for (const change of changes) {
        if (change.type === 'attributes') check(change.target.getAttribute(change.attributeName));
        else if (change.type === 'characterData') checkNode(change.target);
        else change.addedNodes.forEach(checkNode);
      }
    }).observe(document.documentElement, { subtree: true, childList: true, characterData: true, attributes: true });
  });
}

// Keeps the type and id of every message between the page and its worker.
function recordWorker() {
  const log = [];
  window.workerLog = log;
  const { postMessage, addEventListener } = Worker.prototype;
  const entry = (way, data) => ({ way, type: data && data.type, id: data && data.id });
  Worker.prototype.postMessage = function (message, ...rest) {
    log.push(entry('sent', message));
    return postMessage.call(this, message, ...rest);
  };
  Worker.prototype.addEventListener = function (type, listener, options) {
    if (type === 'message') addEventListener.call(this, type, (event) => log.push(entry('answer', event.data)));
    return addEventListener.call(this, type, listener, options);
  };
}

const idle = (page) => page.waitForSelector('body[data-ready="true"]:not([data-busy])');

async function decodeIn(page, text) {
  await page.fill('#text', text);
  await page.click('#decode');
  await idle(page);
}

// Drops a file of `bytes` on the text area.
async function dropFile(page, name, bytes) {
  const dataTransfer = await page.evaluateHandle(({ n, b }) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(b)], n));
    return transfer;
  }, { n: name, b: [...bytes] });
  await page.dispatchEvent('#text', 'drop', { dataTransfer });
}

// The mail files of mail_files.py, and a message read back by Python's email package.
function mailFiles(texts) {
  const run = spawnSync('python3', [MAIL_FILES, 'make'], { input: JSON.stringify(texts), maxBuffer: 1 << 26 });
  if (run.status !== 0) throw new Error(`mail_files.py failed: ${run.stderr}`);
  const files = JSON.parse(run.stdout.toString('utf8'));
  return Object.fromEntries(Object.entries(files).map(([name, bytes]) => [name, Buffer.from(bytes)]));
}

function parseMail(bytes) {
  const run = spawnSync('python3', [MAIL_FILES, 'parse'], { input: bytes, maxBuffer: 1 << 26 });
  if (run.status !== 0) throw new Error(`mail_files.py failed: ${run.stderr}`);
  return JSON.parse(run.stdout.toString('utf8')).map((m) => ({
    ...m, attachments: m.attachments.map((a) => ({ ...a, bytes: Buffer.from(a.bytes) })),
  }));
}

async function downloadOf(page, click) {
  const [download] = await Promise.all([page.waitForEvent('download'), click()]);
  return { name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path()) };
}

test('the web page', async (t) => {
  const site = await servePage();
  const browser = await launchBrowser();
  const context = await browser.newContext({ viewport: { width: 1100, height: 820 }, acceptDownloads: true });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: site.url.replace(/\/$/, '') });
  await context.addInitScript(recordWorker);
  await context.addInitScript(watchTexts);
  const page = await context.newPage();
  const problems = watch(page, site.url);
  const area = page.locator('#text');
  const status = () => page.textContent('#status');
  const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
  const toClipboard = (text) => page.evaluate((t) => navigator.clipboard.writeText(t), text);

  try {
    await page.goto(site.url);
    await idle(page);

    await t.test('shows the texts it shares with the Windows program, and its own help and About', async () => {
      assert.equal(await page.title(), 'Декодер почты в неверной кодировке');
      assert.equal(await page.textContent('h1'), 'Декодер почты в неверной кодировке');
      for (const [id, label] of [['paste', 'Вставить'], ['decode', 'Расшифровать'], ['clear', 'Очистить'], ['refusal-close', 'Закрыть'],
        ['undo', 'Отменить'], ['redo', 'Вернуть'], ['copy', 'Копировать'], ['save', 'Сохранить']]) {
        assert.equal((await page.textContent(`#${id}`)).trim(), label);
      }
      const help = (await page.textContent('#help-text')).replace(/\s+/g, ' ');
      for (const told of ['Ctrl+V', 'перетащить', 'Открыть файл…', 'Ctrl+Enter', 'Сохранить', 'UTF-8', 'Ctrl+Z', 'Ctrl+Y']) {
        assert.ok(help.includes(told), `the help tells of ${told}`);
      }
      for (const desktop of ['окно декодера', 'Alt+Tab', 'Ctrl+Insert', 'Shift+Insert', 'клипборд']) {
        assert.ok(!help.includes(desktop), `the help does not tell of ${desktop}`);
      }
      assert.equal(await page.textContent('#help-sample'), garble(SENTENCE, 'cp866-as-cp1251'));
      assert.equal(await page.textContent('#about summary'), 'О программе');
      assert.equal(await page.textContent('#about-caption'), 'О программе Декодер почты');
      const about = await page.textContent('#about-body');
      for (const told of ['версия 1.0.0', 'в файл UTF-8', 'никуда не отправляется', 'лицензии MIT']) assert.ok(about.includes(told), told);
      assert.ok(!about.includes('возвращает текст в Windows-1251'));
      const methods = await page.locator('#method option').allTextContents();
      assert.ok(methods.every((m) => !/Windows/.test(m)), 'the methods say what the page does, not what another program does');
    });

    const garbled = garbleAll(KINDS.map(([kind]) => [LETTER, kind]));
    for (const [i, [kind, , description]] of KINDS.entries()) {
      await t.test(`repairs ${kind} and says how, in Russian`, async () => {
        await decodeIn(page, garbled[i]);
        assert.equal(await area.inputValue(), LETTER);
        assert.equal(await status(), `Текст расшифрован: ${description}.`);
        assert.ok(await page.isHidden('#refusal'));
        assert.equal(await area.evaluate((e) => e.selectionStart), 0);
      });
    }

    for (const [kind, name, output] of TRANSFER_KINDS) {
      await t.test(`undoes ${name}`, async () => {
        await decodeIn(page, garble(LETTER, kind));
        assert.equal(await area.inputValue(), output);
        assert.match(await status(), /MIME-слова =\?…\?=/);
      });
    }

    await t.test('undoes a KOI8-R quoted-printable body with soft line breaks', async () => {
      const body = `${LETTER}\n${LETTER} ${LETTER}\n`;
      await decodeIn(page, garble(body, 'qp-koi8-r'));
      assert.equal(await area.inputValue(), body);
      assert.equal(await status(), 'Текст расшифрован: KOI8-R, показанный как Windows-1251, со всеми знаками (схема 3); ' +
        'сняты кодировки письма (quoted-printable).');
    });

    await t.test('keeps a correct text and says so', async () => {
      await decodeIn(page, LETTER);
      assert.equal(await area.inputValue(), LETTER);
      assert.equal(await status(), 'Текст уже читается правильно: признаков неверной кодировки нет, менять в нём нечего.');
    });

    await t.test('keeps a text without Russian letters and says there is nothing to repair', async () => {
      for (const text of ['Dear John, see you on Monday.', 'Ребята, всё готово 🙂']) {
        await decodeIn(page, text);
        assert.equal(await area.inputValue(), text);
        assert.equal(await status(), 'Текст уже читается правильно: признаков неверной кодировки нет, менять в нём нечего.');
        assert.ok(await page.isHidden('#refusal'));
      }
    });

    await t.test('pastes with its button and with Ctrl+V', async () => {
      const koi8 = garble(LETTER, 'koi8-r-as-cp1251');
      await toClipboard(koi8);
      await page.click('#paste');
      await page.waitForFunction((t) => document.getElementById('text').value === t, koi8);
      await page.click('#clear');
      assert.equal(await area.inputValue(), '');
      await area.focus();
      await page.keyboard.press('Control+V');
      assert.equal(await area.inputValue(), koi8);
      await page.keyboard.press('Control+Enter');
      await idle(page);
      assert.equal(await area.inputValue(), LETTER);
    });

    await t.test('says when the clipboard is empty', async () => {
      await toClipboard('');
      await page.click('#paste');
      await page.locator('#refusal').waitFor();
      assert.equal(await page.textContent('#refusal-caption'), 'Не удается выполнить операцию');
      assert.ok((await page.textContent('#refusal-text')).startsWith('Буфер обмена (клипборд) пуст.'));
      await page.click('#refusal-close');
    });

    await t.test('keeps every step in its history: two Decodes and edits, undone and redone by keys and buttons', async () => {
      const koi8 = garble(LETTER, 'koi8-r-as-cp1251');
      const utf8 = garble(SENTENCE, 'utf-8-as-cp1251');
      await page.click('#clear');
      await area.focus();
      await page.keyboard.insertText(koi8);
      await page.click('#decode');
      await idle(page);
      const decoded = await status();
      await area.press('Control+End');
      await page.keyboard.type(' Пётр');
      await toClipboard(utf8);
      await area.press('Control+A');
      await area.press('Control+V');
      await page.click('#decode');
      await idle(page);
      await area.press('Control+End');
      for (let i = 0; i < 3; ++i) await area.press('Backspace');
      const steps = ['', koi8, LETTER, `${LETTER} Пётр`, utf8, SENTENCE, SENTENCE.slice(0, -3)];
      assert.equal(await area.inputValue(), steps[6]);
      for (let i = 5; i >= 0; --i) {
        await area.press('Control+Z');
        assert.equal(await area.inputValue(), steps[i], `undone to step ${i}`);
        if (i === 2) assert.equal(await status(), decoded, 'with the status it had');
      }
      const forth = [['Control+Y'], ['Control+Y'], ['Control+Y'], ['Control+Shift+Z'], ['#redo'], ['#redo']];
      for (const [i, [how]] of forth.entries()) {
        if (how.startsWith('#')) await page.click(how);
        else await area.press(how);
        assert.equal(await area.inputValue(), steps[i + 1], `redone to step ${i + 1} by ${how}`);
      }
      assert.ok(await page.isDisabled('#redo'));
      await page.click('#undo');
      assert.equal(await area.inputValue(), SENTENCE);
      assert.ok(await page.isEnabled('#redo'));
      await area.press('Control+End');
      await page.keyboard.type('!');
      assert.ok(await page.isDisabled('#redo'), 'an edit drops what was undone');
      await area.press('Control+Z');
      assert.equal(await area.inputValue(), SENTENCE);
    });

    await t.test('undoes at least 20 commands, back to the original', async () => {
      await page.click('#clear');
      const sample = garble(SENTENCE, 'cp866-as-cp1251');
      for (let i = 0; i < 12; ++i) {
        await page.click('#try-sample');
        await page.click('#decode');
        await idle(page);
      }
      for (let at = 23; at >= 0; --at) {
        if (at % 2) await page.click('#undo');
        else await area.press('Control+Z');
        assert.equal(await area.inputValue(), at === 0 ? '' : at % 2 ? sample : SENTENCE, `step ${at}`);
      }
    });

    // Each refusal: its caption, how its text opens, and, where the page says
    // it in fewer words than the Windows program, what it no longer says.
    const refusals = [
      ['an empty text', '', 'Отсутствует текст', 'Текст для расшифровки отсутствует. Вставьте текст письма в поле', 'Справка', 'Escape'],
      ['letters without their 8th bit', 'pRIWET, KAK DELA? wS# HORO[O.', CANNOT_DECODE, 'В введенном вами тексте русских букв нет',
        'ОТПРАВИТЕЛЯ', '#refusal-close'],
      ['nonsense words', 'щфх жщц фхщ цжф', CANNOT_DECODE, 'Не удается определить схему перекодировки. Возможно,', null, 'Escape'],
    ];
    for (const [name, text, caption, opening, dropped, close] of refusals) {
      await t.test(`refuses ${name} in the page, keeps the text, and closes the refusal with ${close}`, async () => {
        await decodeIn(page, text);
        await page.locator('#refusal').waitFor();
        assert.equal(await page.textContent('#refusal-caption'), caption);
        const said = await page.textContent('#refusal-text');
        assert.ok(said.startsWith(opening), said);
        if (dropped) assert.ok(!said.includes(dropped), said);
        assert.ok(said.split('\n\n').length <= 3, 'in a few paragraphs');
        assert.equal(await area.inputValue(), text);
        if (close.startsWith('#')) await page.click(close);
        else await page.keyboard.press(close);
        assert.ok(await page.isHidden('#refusal'));
      });
    }

    await t.test('says what Save writes after a refusal', async () => {
      const text = 'щфх жщц фхщ цжф';
      await decodeIn(page, text);
      await page.locator('#refusal').waitFor();
      const saved = await downloadOf(page, () => page.click('#save'));
      assert.deepEqual(saved.bytes, Buffer.concat([BOM, Buffer.from(text, 'utf8')]));
      assert.equal(await status(), 'Текст не расшифрован, поэтому в файл «письмо.txt» (UTF-8) записан текст из поля как есть, без изменений.');
    });

    await t.test('decides by default as the command line does, and offers each detector alone', async () => {
      assert.equal(await page.inputValue('#method'), 'decision');
      assert.deepEqual(await page.locator('#method option').evaluateAll((o) => o.map((e) => e.value)), ['decision', 'ordered', 'ranked']);
      const utf8 = garble(LETTER, 'utf-8-as-cp1252');
      await page.selectOption('#method', 'ordered');
      await decodeIn(page, utf8);
      assert.equal(await area.inputValue(), utf8, 'the seventeen schemes do not repair UTF-8');
      await page.click('#refusal-close');
      await page.selectOption('#method', 'ranked');
      await decodeIn(page, utf8);
      assert.equal(await area.inputValue(), LETTER);
      await page.selectOption('#method', 'decision');
    });

    await t.test('explains the choice: in plain words, then every reading ranked, with its view and encoding, in Russian', async () => {
      await decodeIn(page, garble(LETTER, 'koi8-r-as-cp1251'));
      await page.click('#explain > summary');
      await page.waitForSelector('#explain-more');
      const words = await page.locator('#explain-body > p').allTextContents();
      assert.deepEqual(words, ['Текст выглядел как KOI8-R, показанный как Windows-1251, со всеми знаками. Его байты восстановлены и прочитаны как KOI8-R: ' +
        'получился русский текст.', `Уверенность высокая: следующее прочтение, «${(await loadEngine()).readings[5].description} (схема 6)», ` +
        'читается гораздо хуже.']);
      assert.ok(await page.isHidden('#explain-body table'), 'the tables wait behind «подробнее»');
      await page.click('#explain-more > summary');
      await page.waitForSelector('#explain-body table.ranking');
      const rows = page.locator('#explain-body table.ranking tbody tr');
      assert.equal(await rows.count(), (await loadEngine()).readings.length);
      assert.deepEqual(await rows.first().locator('td').allTextContents(),
        ['1', 'KOI8-R, прочитанный как Windows-1251 (схема 3)', 'Windows-1251 → KOI8-R', await rows.first().locator('td').nth(3).textContent(), 'выбрано']);
      assert.equal(await rows.first().getAttribute('class'), 'chosen');
      assert.ok((await page.textContent('#explain-body')).includes('Решил поиск по порядку'));
      assert.equal(await page.locator('#explain-body table.search tr.chosen td').first().textContent(), '3');

      await page.selectOption('#method', 'ordered');
      await page.waitForSelector('#explain-body table.search:only-of-type');
      assert.equal(await page.locator('#explain-body table.ranking').count(), 0);
      assert.equal(await page.locator('#explain-body table.search tr.not-tried').count(), 14);
      await page.selectOption('#method', 'decision');
      await page.waitForSelector('#explain-body table.ranking');
      assert.equal(await page.textContent('#explain-body table.ranking tr.chosen td:nth-child(2)'),
        'KOI8-R, прочитанный как Windows-1251 (схема 3)', 'explains the text before decoding');
      await page.click('#explain > summary');
    });

    await t.test('copies the whole text, no-break spaces kept', async () => {
      const text = `${LETTER}\u00a0— 5\u00a0000\u00a0руб.`;
      await decodeIn(page, garble(text, 'utf-8-as-cp1251'));
      assert.equal(await area.inputValue(), text);
      await toClipboard('');
      await page.click('#copy');
      await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Текст скопирован'));
      assert.equal(await clipboard(), text);
    });

    await t.test('copies the help sample as it stands', async () => {
      await page.click('#help-sample');
      await page.keyboard.press('Control+C');
      assert.equal(await clipboard(), garble(SENTENCE, 'cp866-as-cp1251'));
      await page.click('#try-sample');
      assert.equal(await area.inputValue(), garble(SENTENCE, 'cp866-as-cp1251'));
      await page.click('#decode');
      await idle(page);
      assert.equal(await area.inputValue(), SENTENCE);
    });

    await t.test('keeps lone surrogates and every character beyond the reading', async () => {
      const tail = ' \ud83d 😀 中 \ude00';
      const letters = `${LETTER}\n${LETTER}`;
      await area.evaluate((e, text) => {
        e.value = text;
        e.dispatchEvent(new InputEvent('input', { inputType: 'insertText' }));
      }, garble(letters, 'koi8-r-as-cp1251') + tail);
      await page.click('#decode');
      await idle(page);
      assert.equal(await area.evaluate((e) => e.value), letters + tail);
    });

    await t.test('saves the text as a UTF-8 file', async () => {
      await decodeIn(page, garble(LETTER, 'koi8-r-as-cp1251'));
      const saved = await downloadOf(page, () => page.click('#save'));
      assert.equal(saved.name, 'письмо.txt');
      assert.deepEqual(saved.bytes, Buffer.concat([BOM, Buffer.from(LETTER, 'utf8')]));
    });

    // Mail files dropped on the page: each shown as a person reads it, and
    // the message saved back as mail that Python's email package reads whole.
    const mail = mailFiles({ letter: LETTER, sentence: SENTENCE, third: THIRD });
    const koi8Eml = Buffer.from(garble(`Тема письма\n${LETTER}\n${LETTER}`, 'eml'));
    // The marks of a mail's fields and texts: what was done to each, and what it marks.
    const KOI8 = 'KOI8-R, показанный как Windows-1251, со всеми знаками (схема 3)';
    const WORDS = 'без изменений букв, сняты кодировки письма (MIME-слова =?…?=)';
    const DATE = ['без изменений', 'Mon, 21 Dec 2026 09:30:00 +0300'];
    const plainFields = (subject) => [['без изменений', 'ivan@example.ru'], ['без изменений', 'anna@example.ru'],
      ['без изменений', subject], DATE];
    const mailCases = [
      {
        name: 'a KOI8-R .eml of encoded-words and a quoted-printable body',
        file: 'письмо от Ивана.eml',
        bytes: koi8Eml,
        shown: 'От: Иван Петров <ivan@example.ru>\nКому: Анна Сергеевна <anna@example.ru>\nТема: Тема письма\n\n' +
          `${LETTER}\n${LETTER}`,
        status: 'Файл «письмо от Ивана.eml» прочитан как UTF-8. Письмо: текстовых частей 1, все в своей кодировке.',
        saved: 'письмо от Ивана.eml',
        parts: [['text/plain', `${LETTER}\r\n${LETTER}`]],
        subjects: ['Тема письма'],
        marks: [[WORDS, 'Иван Петров <ivan@example.ru>'], [WORDS, 'Анна Сергеевна <anna@example.ru>'], [WORDS, 'Тема письма'],
          ['без изменений', `${LETTER}\n${LETTER}`]],
      },
      {
        name: 'a multipart .eml: a base64 text, a quoted-printable HTML part and an attachment',
        file: 'отчёт.eml',
        bytes: mail.multipart,
        shown: 'От: Иван Петров <ivan@example.ru>\nКому: Анна Сергеевна <anna@example.ru>\nТема: Отчёт за июнь\n' +
          `Дата: Mon, 21 Dec 2026 09:30:00 +0300\n\n${LETTER}\n\n${SENTENCE}\nИван\n\n` +
          '[Вложение: отчёт.bin, application/octet-stream, 768 байтов]',
        status: 'Файл «отчёт.eml» прочитан как UTF-8. Письмо: текстовых частей 2, из них в неверной кодировке ' +
          'и расшифровано 2; вложений 1 (показаны списком).',
        saved: 'отчёт.eml',
        parts: [['text/plain', `${LETTER}\n`], ['text/html', null]],
        subjects: ['Отчёт за июнь'],
        attachment: mail.attachment,
        marks: [[WORDS, 'Иван Петров <ivan@example.ru>'], [WORDS, 'Анна Сергеевна <anna@example.ru>'], [WORDS, 'Отчёт за июнь'],
          DATE, ['UTF-8, показанный как Windows-1251', LETTER], [KOI8, `${SENTENCE}\nИван`]],
      },
      {
        name: 'an mbox of three messages in three mix-ups',
        file: 'входящие.mbox',
        bytes: mail.mbox,
        shown: [[LETTER, 'first'], [SENTENCE, 'second'], [THIRD, 'third']].map(([text, subject], i) =>
          `——— Письмо ${i + 1} из 3 ———\n\nОт: ivan@example.ru\nКому: anna@example.ru\nТема: ${subject}\n` +
          `Дата: Mon, 21 Dec 2026 09:30:00 +0300\n\n${text}`).join('\n\n'),
        status: 'Файл «входящие.mbox» прочитан как байты Windows-1251. Почтовый ящик, 3 письма: текстовых частей 3, ' +
          'из них в неверной кодировке и расшифровано 3.',
        saved: 'входящие.mbox',
        parts: [['text/plain', `${LETTER}\n`], ['text/plain', `${SENTENCE}\n`], ['text/plain', `${THIRD}\n`]],
        subjects: ['first', 'second', 'third'],
        marks: [...plainFields('first'), ['UTF-8, показанный как Windows-1251', LETTER], ...plainFields('second'), [KOI8, SENTENCE],
          ...plainFields('third'), ['CP866, показанный как Windows-1251, со всеми знаками (схема 7)', THIRD]],
      },
    ];
    for (const c of mailCases) {
      await t.test(`shows ${c.name} as mail, and saves its text and the message`, async () => {
        await dropFile(page, c.file, c.bytes);
        await page.waitForFunction((name) => document.getElementById('status').textContent.startsWith(`Файл «${name}»`), c.file);
        await idle(page);
        const text = await area.inputValue();
        assert.equal(text, c.shown);
        assert.equal(await status(), c.status);
        assert.deepEqual(await page.$$eval('#marks .band', (bands) => bands.map((b) => [b.title, b.dataset.from, b.dataset.to]))
          .then((bands) => bands.map(([title, from, to]) => [title, text.slice(from, to)])), c.marks, 'each field and text marked');
        assert.ok(!/<\/?(html|p|div)\b|--=|Content-Type|base64/i.test(text), 'no tags, boundaries or encoded bodies');
        const saved = await downloadOf(page, async () => {
          await page.click('#save');
          await page.click('#save-text');
        });
        assert.equal(saved.name, c.saved.replace(/\.[^.]*$/, '.txt'));
        const lineEnd = c.bytes.includes('\r\n') ? '\r\n' : '\n';
        assert.deepEqual(saved.bytes, Buffer.concat([BOM, Buffer.from(text.replace(/\n/g, lineEnd), 'utf8')]));
        const message = await downloadOf(page, async () => {
          await page.click('#save');
          await page.click('#save-mail');
        });
        assert.equal(message.name, c.saved.replace(/(\.[^.]*)$/, ' (UTF-8)$1'));
        const read = parseMail(message.bytes);
        assert.deepEqual(read.map((m) => m.defects), read.map(() => []), 'no defects');
        assert.deepEqual(read.map((m) => m.subject), c.subjects);
        const parts = read.flatMap((m) => m.parts);
        assert.deepEqual(parts.map((p) => p.type), c.parts.map(([type]) => type));
        for (const [i, [, body]] of c.parts.entries()) if (body !== null) assert.equal(parts[i].text, body);
        if (c.attachment) assert.deepEqual(read[0].attachments.map((a) => a.bytes), [c.attachment], 'byte for byte');
        await page.click('#undo');
        assert.ok(/^(From|Subject|MIME|Date)[ :]/m.test(await area.inputValue()), 'undo shows the file as it was read');
      });
    }

    const reply = 'Добрый день, Иван Петрович! Спасибо за подробный отчёт, мы согласны с вашими предложениями.\n\n';
    const marked = [
      ['a letter in UTF-8 shown as Windows-1251', garble(LETTER, 'utf-8-as-cp1251'), LETTER, ['UTF-8, показанный как Windows-1251']],
      ['a right reply above a garbled quote', reply + garble(LETTER, 'koi8-r-as-cp1251'), reply + LETTER, ['без изменений', KOI8]],
      ['a garbled letter between two right ones', `${reply}${garble(LETTER, 'koi8-r-as-cp1251')}\n\n${reply}`,
        `${reply}${LETTER}\n\n${reply}`, ['без изменений', KOI8, 'без изменений']],
      ['a letter that needs nothing', LETTER, LETTER, ['без изменений']],
    ];
    for (const [name, text, repaired, titles] of marked) {
      await t.test(`marks each part of ${name} with its reading, beside it and in the legend`, async () => {
        await decodeIn(page, text);
        assert.equal(await area.inputValue(), repaired);
        const bands = await page.$$eval('#marks .band', (all) => all.map((b) => ({
          title: b.title, colour: b.className, top: parseFloat(b.style.top), height: parseFloat(b.style.height),
        })));
        assert.deepEqual(bands.map((b) => b.title), titles);
        bands.forEach((b, i) => {
          assert.ok(b.height > 0, `band ${i} is seen`);
          if (i) assert.ok(b.top >= bands[i - 1].top + bands[i - 1].height - 1, 'the bands follow the parts in order');
          const same = bands.findIndex((other) => other.title === b.title);
          assert.equal(b.colour, bands[same].colour, 'one colour per reading');
          if (bands[same].title !== b.title) assert.notEqual(b.colour, bands[same].colour);
        });
        assert.equal(new Set(bands.map((b) => b.colour)).size, new Set(titles).size, 'another reading, another colour');
        assert.deepEqual(await page.$$eval('#legend li', (all) => all.map((li) => li.textContent)), ['Части текста:', ...new Set(titles)]);
      });
    }

    await t.test('takes the marks away at an edit, and an Undo brings them back', async () => {
      await decodeIn(page, reply + garble(LETTER, 'koi8-r-as-cp1251'));
      const top = () => page.$eval('#marks .band:last-child', (b) => parseFloat(b.style.top));
      const before = await top();
      await page.setViewportSize({ width: 420, height: 820 });
      await page.waitForFunction((was) => parseFloat(document.querySelector('#marks .band:last-child').style.top) > was, before);
      await page.setViewportSize({ width: 1100, height: 820 });
      await area.press('Control+End');
      await page.keyboard.type('!');
      assert.ok(await page.isHidden('#marks') && await page.isHidden('#legend'));
      await page.keyboard.press('Control+z');
      assert.deepEqual(await page.$$eval('#marks .band', (all) => all.map((b) => b.title)), ['без изменений', KOI8]);
      await page.keyboard.press('Control+z');
      assert.ok(await page.isHidden('#marks'), 'the garbled text has no marks');
    });

    await t.test('says a PNG is no text, and does nothing else', async () => {
      await decodeIn(page, garble(LETTER, 'koi8-r-as-cp1251'));
      const before = { text: await area.inputValue(), status: await status() };
      await dropFile(page, 'снимок.png', mail.png);
      await page.locator('#refusal').waitFor();
      assert.equal(await page.textContent('#refusal-caption'), 'Файл не текст');
      assert.equal(await page.textContent('#refusal-text'),
        'Файл «снимок.png» — не текст: это изображение PNG. Откройте письмо (.eml, .mbox, .txt) или вставьте его текст.');
      assert.deepEqual({ text: await area.inputValue(), status: await status() }, before);
      await page.keyboard.press('Escape');
    });

    await t.test('opens a file of 8-bit KOI8-R bytes with its button', async () => {
      await page.setInputFiles('#open-file', {
        name: 'letter.txt', mimeType: 'text/plain', buffer: Buffer.from(garble(LETTER, 'koi8-r-as-latin-1'), 'latin1'),
      });
      await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Файл'));
      await idle(page);
      assert.equal(await area.inputValue(), LETTER);
      assert.match(await status(), /^Файл «letter\.txt» прочитан как байты Windows-1251\. Текст расшифрован: KOI8-R/);
    });

    await t.test('decodes 10 MB in the background: progress, other controls answer, cancel, copy and save take it whole', async () => {
      const line = garble(`${LETTER}\n`, 'utf-8-as-cp1251');
      const count = Math.ceil(LONG_TEXT / line.length);
      await page.evaluate(({ l, n }) => navigator.clipboard.writeText(l.repeat(n)), { l: line, n: count });
      await page.click('#paste');
      await page.waitForSelector('#large-note:not([hidden])');
      assert.match(await page.textContent('#large-note'), /^Текст слишком длинный для правки в этом поле/);
      assert.equal(await area.evaluate((e) => e.readOnly), true);

      await page.click('#decode');
      await page.waitForSelector('#progress:not([hidden])');
      await page.evaluate(() => {
        document.querySelector('#about summary').addEventListener('click', (event) => {
          window.clickDelay = performance.now() - event.timeStamp;
          window.busyAtClick = document.body.dataset.busy === 'true';
        }, { once: true });
      });
      await page.click('#about summary');
      await page.waitForSelector('#about[open]');
      assert.equal(await page.evaluate(() => window.busyAtClick), true, 'the click came during the decode');
      t.diagnostic(`a click during the decode was handled ${(await page.evaluate(() => window.clickDelay)).toFixed(1)} ms after it`);
      assert.match(await page.textContent('#progress-text'), /^Расшифровка: \d+ %$/);
      await page.click('#about summary');
      await idle(page);
      assert.equal(await area.inputValue(), `${LETTER}\n`.repeat(count).slice(0, 50000));

      await toClipboard('');
      await page.click('#copy');
      await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Текст скопирован'));
      assert.equal(await page.evaluate(() => navigator.clipboard.readText().then((t) => t.length)), `${LETTER}\n`.length * count);
      await toClipboard('');
      await area.focus();
      await page.keyboard.press('Control+A');
      await page.keyboard.press('Control+C');
      assert.equal(await page.evaluate(() => navigator.clipboard.readText().then((t) => t.length)), `${LETTER}\n`.length * count,
        'the shown part selected whole copies the whole text');
      const saved = await downloadOf(page, () => page.click('#save'));
      assert.ok(saved.bytes.equals(Buffer.concat([BOM, Buffer.from(`${LETTER}\n`.repeat(count), 'utf8')])), 'the whole text saved');

      await page.click('#undo');
      await page.click('#decode');
      await page.waitForSelector('#progress:not([hidden])');
      await page.click('#cancel');
      assert.equal(await status(), 'Расшифровка прервана: текст остался прежним.');
      assert.ok(await page.isHidden('#progress'));
      const answer = await page.waitForFunction(() => {
        const cancel = window.workerLog.filter((m) => m.type === 'cancel').pop();
        const end = window.workerLog.find((m) => m.way === 'answer' && m.id === cancel.id && m.type !== 'progress');
        return end && end.type;
      });
      assert.equal(await answer.jsonValue(), 'cancelled', 'the worker stopped the decode, not only the page');
      assert.equal(await area.inputValue(), line.repeat(count).slice(0, 50000));
      assert.equal(await status(), 'Расшифровка прервана: текст остался прежним.');
    });

    await t.test('opens a long 8-bit file: Undo brings its text back, Save writes the repair whole with its line ends', async () => {
      const lines = `${LETTER}\r\n`.repeat(Math.ceil(400000 / (LETTER.length + 2)));
      const garbled = garble(lines, 'koi8-r-as-cp1251');
      await page.setInputFiles('#open-file', {
        name: 'long.txt', mimeType: 'text/plain', buffer: Buffer.from(garble(lines, 'koi8-r-as-latin-1'), 'latin1'),
      });
      await page.waitForFunction(() => document.getElementById('status').textContent.includes('Текст расшифрован'));
      await idle(page);
      const shown = (text) => text.slice(0, 50000).replace(/\r\n/g, '\n');
      assert.equal(await area.inputValue(), shown(lines));
      const saved = await downloadOf(page, () => page.click('#save'));
      assert.ok(saved.bytes.equals(Buffer.concat([BOM, Buffer.from(lines, 'utf8')])), 'the whole repair saved, CRLF kept');
      await page.click('#undo');
      assert.equal(await area.inputValue(), shown(garbled));
      await page.click('#copy');
      await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Текст скопирован'));
      assert.ok(await page.evaluate((text) => navigator.clipboard.readText().then((t) => t === text), garbled), 'the file\'s text copied whole');
      await page.click('#redo');
      assert.equal(await area.inputValue(), shown(lines));
    });

    await t.test('keeps the current text over a reload, and no older one when the current is too long to keep', async () => {
      await page.click('#clear');
      await area.fill(garble(SENTENCE, 'cp866-as-cp1251'));
      await page.reload();
      await idle(page);
      assert.equal(await area.inputValue(), garble(SENTENCE, 'cp866-as-cp1251'));
      await page.evaluate((n) => navigator.clipboard.writeText('ы'.repeat(n)), LONG_TEXT);
      await page.click('#paste');
      await page.waitForSelector('#large-note:not([hidden])');
      await page.reload();
      await idle(page);
      assert.equal(await area.inputValue(), '');
    });

    await t.test('keeps screenshots of a repaired mixed letter with its part marks, light and dark', async () => {
      const quote = (text) => text.replace(/^/gm, '> ');
      await decodeIn(page, `${reply}${quote(garble(LETTER, 'koi8-r-as-cp1251'))}\n\n` +
        `${quote(garble(SENTENCE, 'utf-8-as-cp1251'))}\n\nС уважением, Анна`);
      assert.deepEqual(await page.$$eval('#marks .band', (all) => all.map((b) => b.title)),
        ['без изменений', KOI8, 'UTF-8, показанный как Windows-1251', 'без изменений']);
      await area.evaluate((e) => e.blur());
      await page.mouse.move(0, 0);
      await page.setViewportSize({ width: 1100, height: 900 });
      await page.evaluate(() => window.scrollTo(0, 0));
      fs.mkdirSync(path.dirname(SCREENSHOTS[0][1]), { recursive: true });
      for (const [colorScheme, file] of SCREENSHOTS) {
        await page.emulateMedia({ colorScheme });
        await page.screenshot({ path: file });
      }
      await page.emulateMedia({ colorScheme: 'light' });
      await page.setViewportSize({ width: 1100, height: 820 });
    });

    await t.test('keeps the line ends a text came with when it is saved, edited or not', async () => {
      const ends = [['CRLF', '\r\n'], ['LF', '\n'], ['CR', '\r']];
      for (const [name, end] of ends) {
        const letter = `${LETTER}${end}${SENTENCE}${end}`;
        await page.setInputFiles('#open-file', {
          name: 'letter.txt', mimeType: 'text/plain', buffer: Buffer.from(garble(letter, 'koi8-r-as-latin-1'), 'latin1'),
        });
        await page.waitForFunction(() => document.getElementById('status').textContent.includes('Текст расшифрован'));
        await idle(page);
        const saved = await downloadOf(page, () => page.click('#save'));
        assert.deepEqual(saved.bytes, Buffer.concat([BOM, Buffer.from(letter, 'utf8')]), name);
        await area.press('Control+End');
        await page.keyboard.type('Пётр');
        await page.keyboard.press('Enter');
        const edited = await downloadOf(page, () => page.click('#save'));
        assert.deepEqual(edited.bytes, Buffer.concat([BOM, Buffer.from(`${letter}Пётр${end}`, 'utf8')]), `${name}, edited`);
      }
      const pasted = `${garble(LETTER, 'koi8-r-as-cp1251')}\r\n${garble(SENTENCE, 'koi8-r-as-cp1251')}\r\n`;
      await page.click('#clear');
      await toClipboard(pasted);
      await area.press('Control+V');
      await page.click('#decode');
      await idle(page);
      const saved = await downloadOf(page, () => page.click('#save'));
      assert.deepEqual(saved.bytes, Buffer.concat([BOM, Buffer.from(`${LETTER}\r\n${SENTENCE}\r\n`, 'utf8')]), 'pasted with CRLF');
    });

    await t.test('names the form of every file it reads', async () => {
      const utf16 = Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(garble(LETTER, 'koi8-r-as-cp1251'), 'utf16le')]);
      const forms = [
        ['UTF-8', Buffer.from(garble(LETTER, 'koi8-r-as-cp1251'), 'utf8')],
        ['UTF-8 с меткой порядка байтов', Buffer.concat([BOM, Buffer.from(garble(LETTER, 'koi8-r-as-cp1251'), 'utf8')])],
        ['UTF-16 (LE)', utf16],
        ['UTF-16 (BE)', Buffer.concat([Buffer.from([0xfe, 0xff]), Buffer.from(utf16.subarray(2)).swap16()])],
        ['байты Windows-1251', Buffer.from(garble(LETTER, 'koi8-r-as-latin-1'), 'latin1')],
      ];
      for (const [i, [form, buffer]] of forms.entries()) {
        await page.setInputFiles('#open-file', { name: `${i}.txt`, mimeType: 'text/plain', buffer });
        await page.waitForFunction((name) => document.getElementById('status').textContent.startsWith(`Файл «${name}»`), `${i}.txt`);
        await idle(page);
        assert.ok((await status()).startsWith(`Файл «${i}.txt» прочитан как ${form}. Текст расшифрован`), form);
        assert.equal(await area.inputValue(), LETTER, form);
      }
    });

    await t.test('keeps the explanation to the text shown: cleared by a new text, the refusal\'s own after a refusal', async () => {
      await page.click('#explain > summary');
      await decodeIn(page, garble(LETTER, 'koi8-r-as-cp1251'));
      await page.waitForFunction(() => document.querySelector('#explain-body > p').textContent.startsWith('Текст выглядел как KOI8-R'));
      const said = () => page.textContent('#explain-body > p');
      await decodeIn(page, 'щфх жщц фхщ цжф');
      assert.ok((await said()).startsWith('Текст не расшифрован, поэтому разбирать нечего'));
      await page.keyboard.press('Escape');
      await decodeIn(page, garble(LETTER, 'utf-8-as-cp1251'));
      assert.ok((await said()).startsWith('Текст выглядел как UTF-8'));
      await toClipboard(garble(LETTER, 'koi8-r-as-cp1251'));
      await page.click('#paste');
      await page.waitForFunction((t) => document.getElementById('text').value === t, garble(LETTER, 'koi8-r-as-cp1251'));
      assert.ok((await said()).startsWith('Нажмите «Расшифровать»'), 'a new paste clears it');
      await page.click('#undo');
      await page.waitForFunction(() => document.querySelector('#explain-body > p').textContent.startsWith('Текст выглядел как UTF-8'));
      await page.click('#explain > summary');
    });

    await t.test('asks the worker for the explanation only once it is opened, and once per method', async () => {
      const explains = () => page.evaluate(() => window.workerLog.filter((m) => m.way === 'sent' && m.type === 'explain').length);
      const before = await explains();
      await decodeIn(page, garble(LETTER, 'utf-8-as-cp1251'));
      await decodeIn(page, garble(LETTER, 'koi8-r-as-cp1251'));
      assert.equal(await explains(), before, 'no explanation while it is closed');
      await page.click('#explain > summary');
      await page.waitForFunction(() => document.querySelector('#explain-body > p').textContent.startsWith('Текст выглядел как KOI8-R'));
      await page.click('#explain > summary');
      await page.click('#explain > summary');
      await page.waitForFunction(() => document.querySelector('#explain-body > p').textContent.startsWith('Текст выглядел как KOI8-R'));
      assert.equal(await explains(), before + 1, 'kept with its step once built');
      await page.click('#explain > summary');
    });

    // The page and the command line give the same repair of the same input:
    // pasted texts of several parts, files of every form, and messages.
    await t.test('repairs pasted texts, files and messages as the command line does', { skip: !CLI && 'CYR_CLI names no cyrdecode' }, async () => {
      const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'cyr-parity-'));
      const commandLine = (bytes, ...options) => {
        const file = path.join(scratch, 'input');
        fs.writeFileSync(file, bytes);
        const run = spawnSync(CLI, [...options, file]);
        const parts = spawnSync(CLI, ['--detect', file]).stdout.toString('utf8').match(/^parts: (.*)$/m);
        return { out: run.stdout, parts: parts ? parts[1].split(', ').length : 1 };
      };
      // The text area holds its lines with LF, whatever ends them (Save puts them back).
      const shown = (bytes) => bytes.toString('utf8').replace(/\r\n?/g, '\n');
      const bands = () => page.$$eval('#marks .band', (all) => all.length);
      const listed = JSON.parse(spawnSync('python3', [PARITY_CASES, '--json']).stdout.toString('utf8'));
      for (const [name, text] of listed) {
        const expected = commandLine(Buffer.from(text, 'utf8'));
        await decodeIn(page, text);
        assert.equal(await area.inputValue(), shown(expected.out), `pasted: ${name}`);
        assert.equal(await bands(), expected.parts, `parts of ${name}`);
      }
      const mixed = `${garble(LETTER, 'koi8-r-as-cp1251')}\n\n${garble(SENTENCE, 'utf-8-as-cp1251')}\n`;
      const files = [
        ['UTF-8', Buffer.from(mixed, 'utf8')],
        ['UTF-8 with a byte-order mark', Buffer.concat([BOM, Buffer.from(mixed, 'utf8')])],
        ['UTF-16 (LE)', Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(mixed, 'utf16le')])],
        ['UTF-16 (BE)', Buffer.concat([Buffer.from([0xfe, 0xff]), Buffer.from(mixed, 'utf16le').swap16()])],
        ['KOI8-R bytes', Buffer.from(garble(LETTER, 'koi8-r-as-cp1251'), 'latin1')],
        ['Windows-1251 bytes shown as Windows-1252', Buffer.from(garble(LETTER, 'koi8-r-as-latin-1'), 'latin1')],
      ];
      for (const [i, [form, bytes]] of files.entries()) {
        const expected = commandLine(bytes);
        await page.setInputFiles('#open-file', { name: `parity-${i}.txt`, mimeType: 'text/plain', buffer: bytes });
        await page.waitForFunction((n) => document.getElementById('status').textContent.startsWith(`Файл «${n}»`), `parity-${i}.txt`);
        await idle(page);
        assert.equal(await area.inputValue(), shown(expected.out), `file: ${form}`);
      }
      const mail = mailFiles({ letter: LETTER, sentence: SENTENCE, third: THIRD });
      for (const [file, bytes] of [['отчёт.eml', mail.multipart], ['входящие.mbox', mail.mbox]]) {
        await dropFile(page, file, bytes);
        await page.waitForFunction((n) => document.getElementById('status').textContent.startsWith(`Файл «${n}»`), file);
        await idle(page);
        const message = await downloadOf(page, async () => {
          await page.click('#save');
          await page.click('#save-mail');
        });
        assert.deepEqual(message.bytes, commandLine(bytes).out, `the repaired message of ${file}`);
      }
      fs.rmSync(scratch, { recursive: true });
    });

    await t.test('asks the network for nothing and shows no dialog, warning or error', () => {
      assert.deepEqual(problems, []);
    });

    await t.test('never showed a text with «undefined», «null», «NaN» or «[object» in it', async () => {
      assert.deepEqual(await page.evaluate(() => window.badTexts), []);
    });

    await t.test('carries out a Decode asked for before the engine is ready', async () => {
      for (const ask of [(p) => p.click('#decode'), (p) => p.press('#text', 'Control+Enter')]) {
        const early = await context.newPage();
        const earlyProblems = watch(early, site.url);
        await early.addInitScript(holdEngine);
        await early.goto(site.url);
        await early.waitForFunction(() => document.getElementById('status').textContent === 'Декодер загружается…');
        await early.fill('#text', garble(LETTER, 'koi8-r-as-cp1251'));
        await ask(early);
        assert.match(await early.textContent('#status'), /^Декодер ещё загружается: текст будет расшифрован, как только он будет готов\.$/);
        await early.evaluate(() => window.openEngine());
        await idle(early);
        assert.equal(await early.inputValue('#text'), LETTER);
        assert.deepEqual(earlyProblems, []);
        await early.close();
      }
    });

    await t.test('says when the browser does not let it read or write the clipboard', async () => {
      const denied = await browser.newContext();
      await denied.addInitScript(watchTexts);
      const other = await denied.newPage();
      await other.goto(site.url);
      await idle(other);
      const cases = [
        ['#paste', 'Браузер не разрешил странице прочитать буфер обмена. Щёлкните в поле текста и нажмите Ctrl+V'],
      ];
      for (const [button, opening] of cases) {
        await other.click(button);
        await other.locator('#refusal').waitFor();
        assert.equal(await other.textContent('#refusal-caption'), 'Не удается выполнить операцию');
        assert.ok((await other.textContent('#refusal-text')).startsWith(opening), button);
        await other.keyboard.press('Escape');
      }
      assert.deepEqual(await other.evaluate(() => window.badTexts), []);
      await denied.close();
    });

    await t.test('says so when the engine cannot load', async () => {
      const breakages = [
        ['no workers', () => {
          window.Worker = function () {
            throw new Error('workers are off');
          };
        }, /workers are off/],
        ['a worker whose script fails', () => {
          const RealBlob = Blob;
          window.Blob = function (parts, options) {
            const script = options && options.type === 'text/javascript';
            return new RealBlob(script ? ['throw new Error("the engine is broken")'] : parts, options);
          };
        }, /the engine is broken/],
      ];
      for (const [name, breakage, reason] of breakages) {
        const broken = await context.newPage();
        await broken.addInitScript(breakage);
        await broken.goto(site.url);
        await broken.waitForSelector('body[data-ready="failed"]');
        assert.equal(await broken.textContent('#refusal-caption'), 'Декодер не загрузился', name);
        assert.match(await broken.textContent('#refusal-text'), reason, name);
        await broken.click('#refusal-close');
        await broken.click('#decode');
        assert.equal(await broken.textContent('#refusal-caption'), 'Декодер не загрузился', name);
        assert.deepEqual(await broken.evaluate(() => window.badTexts), [], name);
        await broken.close();
      }
    });
  } finally {
    await browser.close();
    await site.close();
  }
});

test('the single file, opened from a fresh folder with the network off', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'cyrdecode-page-'));
  const copy = path.join(folder, 'cyrdecode.html');
  fs.copyFileSync(PAGE, copy);
  const browser = await launchBrowser();
  try {
    const context = await browser.newContext();
    await context.setOffline(true);
    const page = await context.newPage();
    const problems = watch(page, pathToFileURL(copy).href);
    await page.goto(pathToFileURL(copy).href);
    await idle(page);
    await decodeIn(page, garble(LETTER, 'utf-8-as-cp1251'));
    assert.equal(await page.inputValue('#text'), LETTER);
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
