// Measures what a 50 MB mail file costs the page's tab in Chromium: the file
// opened with «Открыть файл…», read, decoded and shown. Prints, for each kind
// of file, the tab's peak and settled resident memory beyond what it held
// before the file came, as a multiple of the file's size; asserts nothing.
//
//   NODE_PATH=web/node_modules node tests/web/memory.js
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { PAGE, LETTER, garble, launchBrowser } = require('./support.js');

const FILE_SIZE = 50 * 1000 * 1000;
const MiB = 1024 * 1024;
// How long the tab is given to collect its garbage (the worker's too) before it is measured, in ms.
const SETTLE_AFTER = 10000;

// The bytes of each kind of file, made from one garbled line.
const KINDS = [
  ['8-bit KOI8-R', () => Buffer.from(garble(`${LETTER}\r\n`, 'koi8-r-as-latin-1'), 'latin1')],
  ['UTF-8 shown as Windows-1251, saved as UTF-8', () => Buffer.from(garble(`${LETTER}\r\n`, 'utf-8-as-cp1251'), 'utf8')],
];

// Resident memory of a process, now and at its peak, in bytes.
function residentOf(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm').exec(status)[1]) * 1024;
  return { now: field('VmRSS'), peak: field('VmHWM') };
}

// The renderer processes of the browser (the tab and its worker live in one).
async function renderers(browser) {
  const session = await browser.newBrowserCDPSession();
  const { processInfo } = await session.send('SystemInfo.getProcessInfo');
  await session.detach();
  return processInfo.filter((p) => p.type === 'renderer').map((p) => p.id);
}

async function measure(browser, file, size) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(pathToFileURL(PAGE).href);
  await page.waitForSelector('body[data-ready="true"]');
  const pids = await renderers(browser);
  const before = pids.map(residentOf);
  await page.setInputFiles('#open-file', file);
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Файл'), null, { timeout: 0 });
  await page.waitForSelector('body:not([data-busy])');
  // Settled: after the garbage of the decode has been collected.
  const session = await context.newCDPSession(page);
  await session.send('HeapProfiler.collectGarbage');
  await new Promise((resolve) => setTimeout(resolve, SETTLE_AFTER));
  const after = pids.map(residentOf);
  // The tab is the renderer that grew; the others stay as they were.
  const grown = pids.map((pid, i) => ({ peak: after[i].peak - before[i].now, settled: after[i].now - before[i].now }))
    .reduce((a, b) => (b.peak > a.peak ? b : a));
  const status = await page.textContent('#status');
  await context.close();
  return { peak: grown.peak / size, settled: grown.settled / size, status };
}

// Each kind in a browser of its own: a renderer's peak is the most it ever
// held, so a renderer used again would show the peak of the kind before.
(async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'cyrdecode-memory-'));
  try {
    for (const [kind, line] of KINDS) {
      const browser = await launchBrowser();
      const unit = line();
      // Whole lines only, so that no character is cut off at the end.
      const bytes = Buffer.alloc(FILE_SIZE - (FILE_SIZE % unit.length));
      for (let at = 0; at < bytes.length; at += unit.length) unit.copy(bytes, at);
      const file = path.join(folder, 'letter.eml');
      fs.writeFileSync(file, bytes);
      const m = await measure(browser, file, bytes.length).finally(() => browser.close());
      console.log(`${kind}, ${(bytes.length / MiB).toFixed(1)} MiB: the tab's peak ${m.peak.toFixed(2)}× the file, ` +
        `settled ${m.settled.toFixed(2)}× (${m.status.slice(0, 90)})`);
    }
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
})();
