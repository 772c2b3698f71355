// What the web tests share: the built page and engine, garbled text made with
// Python's codecs (an oracle independent of our tables), a static server on
// localhost, Debian's Chromium, and a watch over a page's requests and errors.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const BUILD_DIR = process.env.CYR_WEB_BUILD_DIR || path.resolve(__dirname, '../../build/web');
const PAGE = path.join(BUILD_DIR, 'site', 'cyrdecode.html');
const ENGINE_MODULE = path.join(BUILD_DIR, 'web', 'cyrdecode.js');

const LETTER = 'Здравствуйте, Иван Петрович! Спасибо за ваше письмо. ' +
  'Завтра я пришлю вам все документы, которые вы просили, и позвоню после обеда.';
const SENTENCE = 'Если вы можете прочесть, что здесь написано, то у вас все получилось правильно.';

// Garbles each [text, kind] pair (see garble.py for the kinds).
function garbleAll(pairs) {
  const run = spawnSync('python3', [path.join(__dirname, 'garble.py')], { input: JSON.stringify(pairs), maxBuffer: 1 << 30 });
  if (run.status !== 0) throw new Error(`garble.py failed: ${run.stderr}`);
  return JSON.parse(run.stdout.toString('utf8'));
}

const garble = (text, kind) => garbleAll([[text, kind]])[0];

// Every kind of garbling the decoder repairs: what the user sees, and the
// reading that repairs it.
const KINDS = [
  ['utf-8-as-cp1251', 'utf8-as-cp1251', 'UTF-8, показанный как Windows-1251'],
  ['utf-8-as-cp1251-twice', 'utf8-as-cp1251-twice', 'UTF-8, дважды показанный как Windows-1251'],
  ['utf-8-as-cp1252', 'utf8-as-cp1252', 'UTF-8, показанный как Windows-1252'],
  ['utf-8-as-latin-1', 'utf8-as-latin1', 'UTF-8, показанный как ISO-8859-1'],
  ['utf-8-as-koi8-r', 'utf8-as-koi8r', 'UTF-8, показанный как KOI8-R'],
  ['utf-8-as-cp866', 'utf8-as-cp866', 'UTF-8, показанный как CP866'],
  ['cp1251-as-cp1252', 'cp1251-as-cp1252', 'Windows-1251, показанный как Windows-1252'],
  ['koi8-r-as-cp1252', 'koi8r-as-cp1252', 'KOI8-R, показанный как Windows-1252'],
  ['cp866-as-cp437', 'cp866-as-cp437', 'CP866, показанный как CP437'],
  ['mac-cyrillic-as-mac-roman', 'maccyrillic-as-macroman', 'MacCyrillic, показанный как MacRoman'],
  ['iso8859-5-as-latin-1', 'iso8859-5-as-latin1', 'ISO-8859-5, показанный как ISO-8859-1'],
  // A scheme gives way to the reading that completes it, named by the scheme too.
  ['koi8-r-as-cp1251', 'koi8r-as-cp1251', 'KOI8-R, показанный как Windows-1251, со всеми знаками (схема 3)'],
  ['cp866-as-cp1251', 'cp866-as-cp1251', 'CP866, показанный как Windows-1251, со всеми знаками (схема 7)'],
  ['iso8859-5-as-cp1251', 'iso8859-5-as-cp1251', 'ISO-8859-5, показанный как Windows-1251, со всеми знаками (схема 12)'],
  ['mac-cyrillic-as-cp1251', 'maccyrillic-as-cp1251', 'MacCyrillic, показанный как Windows-1251, со всеми знаками (схема 14)'],
];

// Mail transfer encodings, with what the repair gives.
const TRANSFER_KINDS = [
  ['ew-koi8-r-b', 'KOI8-R encoded-words (B)', `Subject: ${LETTER}`],
  ['ew-windows-1251-q', 'Windows-1251 encoded-words (Q)', `Subject: ${LETTER}`],
];

// The WebAssembly module itself, for what its C functions take and answer.
const loadModule = () => require(ENGINE_MODULE)().ready;

function loadEngine() {
  const { loadEngine: load } = require(path.resolve(__dirname, '../../web/engine.js'));
  return load(require(ENGINE_MODULE));
}

// Serves the page on a free port; resolves to { url, close }.
function servePage() {
  const server = http.createServer((request, response) => {
    if (new URL(request.url, 'http://localhost').pathname !== '/') {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    fs.createReadStream(PAGE).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((done) => server.close(done)) });
    });
  });
}

function findOnPath(program) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, program);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (e) {
      // not in this directory
    }
  }
  throw new Error(`${program} is not on PATH`);
}

// Debian's Chromium, headless; nothing is downloaded.
function launchBrowser() {
  const { chromium } = require('playwright-core');
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: findOnPath('chromium'), args });
}

// Requests beyond the page itself and its worker, dialogs and script errors.
function watch(page, origin) {
  const problems = [];
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(origin) && !url.startsWith('blob:')) problems.push(`request: ${url}`);
  });
  page.on('requestfailed', (request) => problems.push(`failed request: ${request.url()}`));
  page.on('dialog', (dialog) => {
    problems.push(`dialog: ${dialog.message()}`);
    dialog.dismiss();
  });
  page.on('pageerror', (error) => problems.push(`error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') problems.push(`console: ${message.text()}`);
  });
  return problems;
}

module.exports = {
  PAGE, LETTER, SENTENCE, KINDS, TRANSFER_KINDS,
  garble, garbleAll, loadEngine, loadModule, servePage, launchBrowser, watch,
};
