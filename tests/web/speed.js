// Measures the page in Chromium on a long text: 10 MiB characters pasted with
// Ctrl+V, decoded and saved, and how soon a click is handled during the
// decode. Prints the medians of a few runs; asserts nothing.
//
//   NODE_PATH=web/node_modules node tests/web/speed.js
'use strict';

const fs = require('node:fs');
const { pathToFileURL } = require('node:url');
const { PAGE, LETTER, garble, launchBrowser } = require('./support.js');

const CHARACTERS = 10 * 1024 * 1024;
const RUNS = 5;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function measure(browser, line) {
  const context = await browser.newContext({ acceptDownloads: true });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const page = await context.newPage();
  await page.goto(pathToFileURL(PAGE).href);
  await page.waitForSelector('body[data-ready="true"]');
  await page.evaluate(({ l, n }) => navigator.clipboard.writeText(l.repeat(n)), { l: line, n: Math.ceil(CHARACTERS / line.length) });
  await page.evaluate(() => {
    document.querySelector('#about summary').addEventListener('click', (event) => {
      window.clickDelay = performance.now() - event.timeStamp;
    }, { once: true });
  });

  const t0 = Date.now();
  await page.focus('#text');
  await page.keyboard.press('Control+V');
  await page.waitForSelector('#large-note:not([hidden])');
  const t1 = Date.now();
  await page.click('#decode');
  await page.waitForSelector('#progress:not([hidden])');
  await page.click('#about summary');
  await page.waitForSelector('body:not([data-busy])');
  const t2 = Date.now();
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
  const saved = fs.statSync(await download.path()).size;
  const t3 = Date.now();
  const clickDelay = await page.evaluate(() => window.clickDelay);
  await context.close();
  return { paste: t1 - t0, decode: t2 - t1, save: t3 - t2, total: t3 - t0, clickDelay, saved };
}

(async () => {
  const browser = await launchBrowser();
  try {
    for (const kind of ['utf-8-as-cp1251', 'koi8-r-as-cp1251']) {
      const line = garble(`${LETTER}\n`, kind);
      const runs = [];
      for (let i = 0; i < RUNS; ++i) runs.push(await measure(browser, line));
      const m = (key) => median(runs.map((r) => r[key]));
      console.log(`${kind}, ${CHARACTERS} characters (${(runs[0].saved / 1048576).toFixed(1)} MiB saved): ` +
        `paste ${m('paste')} ms, decode ${m('decode')} ms, save ${m('save')} ms, in all ${m('total')} ms; ` +
        `a click during the decode handled after ${m('clickDelay').toFixed(1)} ms (medians of ${RUNS})`);
    }
  } finally {
    await browser.close();
  }
})();
