// What the web tests share: the built page, code-page conversions from the
// browser engine's own encoders (an oracle independent of our tables), a
// static server on localhost and Debian's Chromium.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const SITE_DIR = process.env.CYR_SITE_DIR || path.resolve(__dirname, '../../build/web/site');

// Text in a code page: each character's byte, from the WHATWG decoder's table.
function encode(text, codePage) {
  const decoder = new TextDecoder(codePage);
  const byteOf = new Map();
  for (let b = 0; b < 256; ++b) byteOf.set(decoder.decode(Uint8Array.of(b)), b);
  return Uint8Array.from([...text].map((c) => {
    if (!byteOf.has(c)) throw new Error(`${c} is not in ${codePage}`);
    return byteOf.get(c);
  }));
}

// What a Windows-1251 reader sees of `text` written in `codePage`.
function garble(text, codePage) {
  return new TextDecoder('windows-1251').decode(encode(text, codePage));
}

// The same with every high-bit byte written as a quoted-printable escape.
function quotedPrintable(text, codePage) {
  return [...encode(text, codePage)]
    .map((b) => (b < 0x80 ? String.fromCharCode(b) : '=' + b.toString(16).toUpperCase().padStart(2, '0')))
    .join('');
}

function loadEngine() {
  const factory = require(path.join(SITE_DIR, 'cyrdecode.js'));
  const { loadEngine: load } = require(path.join(SITE_DIR, 'engine.js'));
  return load(factory);
}

const TYPES = { '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript', '.png': 'image/png' };

// Serves the page's folder on a free port; resolves to { url, close }.
function serveSite() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(SITE_DIR, name === '/' ? 'index.html' : name);
    if (!file.startsWith(SITE_DIR + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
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

module.exports = { SITE_DIR, encode, garble, quotedPrintable, loadEngine, serveSite, launchBrowser };
