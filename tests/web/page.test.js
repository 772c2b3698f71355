// The page in Debian's Chromium, served from localhost and opened from file://.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { SITE_DIR, garble, quotedPrintable, serveSite, launchBrowser } = require('./support.js');

const SCREENSHOT = path.resolve(__dirname, '../../docs/screenshot-web.png');
const LETTER = 'Здравствуйте, Иван Петрович! Спасибо за ваше письмо. ' +
  'Завтра я пришлю вам все документы, которые вы просили, и позвоню после обеда.';
const SENTENCE = 'Если вы можете прочесть, что здесь написано, то у вас все получилось правильно.';
const CANNOT_DECODE = 'Не удается выполнить расшифровку';

// Requests beyond `origin`, dialogs and script errors of a page.
function watch(page, origin) {
  const problems = [];
  page.on('request', (request) => {
    if (!request.url().startsWith(origin)) problems.push(`request: ${request.url()}`);
  });
  page.on('dialog', (dialog) => {
    problems.push(`dialog: ${dialog.message()}`);
    dialog.dismiss();
  });
  page.on('pageerror', (error) => problems.push(`error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  return problems;
}

test('the web page', async (t) => {
  const site = await serveSite();
  const browser = await launchBrowser();
  const context = await browser.newContext({ viewport: { width: 1100, height: 820 } });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: site.url.replace(/\/$/, '') });
  const page = await context.newPage();
  const problems = watch(page, site.url);

  try {
    await page.goto(site.url);
    await page.waitForSelector('body[data-ready="true"]');

    const area = page.locator('#text');
    const refusal = page.locator('#refusal');
    const pasteText = async (text) => {
      await page.evaluate((t) => navigator.clipboard.writeText(t), text);
      await page.click('#paste');
      await page.waitForFunction((t) => document.getElementById('text').value === t, text);
    };

    await t.test('shows the main window, help and About texts', async () => {
      assert.equal(await page.title(), 'Декодер почты в неверной кодировке');
      assert.equal(await page.textContent('h1'), 'Декодер почты в неверной кодировке');
      for (const [id, label] of [['paste', 'Вставить'], ['decode', 'Расшифровать'], ['clear', 'Очистить']]) {
        assert.equal((await page.textContent(`#${id}`)).trim(), label);
      }
      const help = await page.locator('#help-text p').allTextContents();
      assert.equal(help.length, 8);
      assert.ok(help[0].startsWith('Сначала необходимо скопировать'));
      assert.equal(help[4], garble(SENTENCE, 'ibm866'));
      assert.ok(help[7].endsWith('Shift+Insert.'));
      assert.ok((await page.textContent('#about-caption')).length > 0);
      assert.ok((await page.textContent('#about-body')).length > 0);
    });

    await t.test('pastes and decodes KOI8-R', async () => {
      await pasteText(garble(LETTER, 'koi8-r'));
      await page.click('#decode');
      assert.equal(await area.inputValue(), LETTER);
      assert.ok(await refusal.isHidden());
      assert.match(await page.textContent('#status'), /схема 3 /);
      assert.equal(await area.evaluate((e) => e.selectionStart), 0);
    });

    await t.test('undoes a decode', async () => {
      await page.click('#undo');
      assert.equal(await area.inputValue(), garble(LETTER, 'koi8-r'));
      assert.ok(await page.isDisabled('#undo'));
      await page.click('#decode');
      await area.press('Control+Z');
      assert.equal(await area.inputValue(), garble(LETTER, 'koi8-r'));
    });

    await t.test('pastes and decodes quoted-printable KOI8-R', async () => {
      await pasteText(quotedPrintable(LETTER, 'koi8-r'));
      await page.click('#decode');
      assert.equal(await area.inputValue(), LETTER);
    });

    await t.test('decodes the help sample line copied from the help', async () => {
      await page.click('#help-sample');
      await page.keyboard.press('Control+C');
      await page.click('#paste');
      await page.waitForFunction((t) => document.getElementById('text').value === t, garble(SENTENCE, 'ibm866'));
      await page.click('#decode');
      assert.equal(await area.inputValue(), SENTENCE);
      assert.match(await page.textContent('#status'), /схема 7 /);
    });

    await t.test('puts the help sample into the text area', async () => {
      await page.click('#try-sample');
      assert.equal(await area.inputValue(), garble(SENTENCE, 'ibm866'));
    });

    const refusals = [
      ['an empty text', '', 'Отсутствует текст', 'Текст для расшифровки отсутствует.'],
      ['a text without Russian letters', 'Dear John, see you on Monday.', CANNOT_DECODE, 'В введенном вами тексте русских букв нет'],
      ['nonsense words', 'щфх жщц фхщ цжф', CANNOT_DECODE, 'Не удается определить схему перекодировки. Возможно,'],
      ['two garbled words read almost equally well two ways', garble('те же', 'koi8-r'), CANNOT_DECODE, 'Не удается определить схему перекодировки, поскольку'],
    ];
    for (const [name, text, caption, opening] of refusals) {
      await t.test(`refuses ${name} in the page and keeps the text`, async () => {
        await area.fill(text);
        await page.click('#decode');
        await refusal.waitFor();
        assert.equal(await page.textContent('#refusal-caption'), caption);
        assert.ok((await page.textContent('#refusal-text')).startsWith(opening));
        assert.equal(await area.inputValue(), text);
        await page.click('#refusal-close');
        assert.ok(await refusal.isHidden());
      });
    }

    await t.test('ranks the schemes by default and offers the ordered search', async () => {
      assert.equal(await page.inputValue('#detector'), '1');
      await area.fill('щфх жщц фхщ');
      await page.click('#decode');
      assert.equal(await page.textContent('#refusal-text').then((t) => t.slice(0, 42)), 'Не удается определить схему перекодировки.');
      await page.selectOption('#detector', '0');
      await page.click('#decode');
      assert.ok((await page.textContent('#refusal-text')).startsWith('Не удается определить схему перекодировки, поскольку'));
      await page.selectOption('#detector', '1');
    });

    await t.test('explains the choice of scheme', async () => {
      await area.fill(garble(LETTER, 'koi8-r'));
      await page.click('#explain summary');
      await page.waitForSelector('#explain-body table');
      assert.equal(await page.locator('#explain-body tbody tr').count(), 17);
      assert.deepEqual(await page.locator('#explain-body tbody tr').first().locator('td').evaluateAll(
        (cells) => cells.slice(0, 2).map((c) => c.textContent)), ['1', '3']);
      assert.equal(await page.getAttribute('#explain-body tbody tr >> nth=0', 'class'), 'chosen');
      await page.selectOption('#detector', '0');
      assert.equal(await page.textContent('#explain-body tr.chosen td >> nth=0'), '3');
      await page.click('#decode');
      await page.click('#explain summary');
      await page.click('#explain summary');
      assert.equal(await page.textContent('#explain-body tr.chosen td >> nth=0'), '3', 'explains the text before decoding');
      assert.equal(await page.locator('#explain-body tr.not-tried').count(), 14);
      await page.selectOption('#detector', '1');
    });

    await t.test('keeps a screenshot of the decoded state', async () => {
      await page.click('#explain summary');
      await area.fill(garble(LETTER, 'koi8-r'));
      await page.click('#decode');
      await area.evaluate((e) => e.blur());
      fs.mkdirSync(path.dirname(SCREENSHOT), { recursive: true });
      await page.screenshot({ path: SCREENSHOT });
      assert.ok(fs.statSync(SCREENSHOT).size > 0);
    });

    await t.test('keeps the text over a reload', async () => {
      await area.fill(garble(SENTENCE, 'ibm866'));
      await page.reload();
      await page.waitForSelector('body[data-ready="true"]');
      assert.equal(await area.inputValue(), garble(SENTENCE, 'ibm866'));
    });

    await t.test('asks the network for nothing and shows no dialog or error', () => {
      assert.deepEqual(problems, []);
    });

    await t.test('works opened from a file', async () => {
      const local = await context.newPage();
      const localProblems = watch(local, 'file://');
      await local.goto(pathToFileURL(path.join(SITE_DIR, 'index.html')).href);
      await local.waitForSelector('body[data-ready="true"]');
      await local.fill('#text', garble(LETTER, 'koi8-r'));
      await local.click('#decode');
      assert.equal(await local.inputValue('#text'), LETTER);
      assert.deepEqual(localProblems, []);
      await local.close();
    });
  } finally {
    await browser.close();
    await site.close();
  }
});
