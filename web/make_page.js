// Makes the decoder's single page from page.html: the texts it shares with
// the Windows program, taken from the engine itself (the help's practice
// sample, the version and licence of About among them); the style; the
// page's script (its history and its commands), with the worker's source
// (the engine module, engine.js and worker.js) as a string from which the
// page makes its worker; and a content security policy that lets in exactly
// that script and style.
//
//   node make_page.js ENGINE_MODULE SOURCE_DIR OUTPUT_HTML
'use strict';

const acorn = require('acorn');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [moduleFile, sourceDir, outputFile] = process.argv.slice(2);
const source = (name) => fs.readFileSync(path.join(sourceDir, name), 'utf8');

// A script without its comments, the indentation of its lines and its blank
// lines, which the page's file need not carry; its strings and templates
// stay as they are (found by acorn's tokenizer, the one em++ runs on too).
function code(name) {
  const text = source(name).split('');
  const kept = [];
  const options = {
    ecmaVersion: 'latest',
    onComment: (block, comment, start, end) => {
      for (let i = start; i < end; ++i) if (text[i] !== '\n') text[i] = ' ';
    },
  };
  for (const token of acorn.tokenizer(text.join(''), options)) {
    if (token.type === acorn.tokTypes.template || token.type === acorn.tokTypes.string) kept.push([token.start, token.end]);
  }
  const within = (at) => kept.some(([start, end]) => at > start && at < end);
  const lines = [];
  let at = 0;
  for (const line of text.join('').split('\n')) {
    const start = at;
    at += line.length + 1;
    if (within(start)) lines.push(within(at - 1) ? line : line.trimEnd());
    else if (line.trim() !== '') lines.push(within(at - 1) ? line.trimStart() : line.trim());
  }
  return `${lines.join('\n')}\n`;
}

const escapeHtml = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
const hash = (text) => `'sha256-${crypto.createHash('sha256').update(text, 'utf8').digest('base64')}'`;

// Inline code must not end its element early.
function inline(text, element) {
  if (new RegExp(`</${element}`, 'i').test(text)) throw new Error(`an inline ${element} holds </${element}`);
  return text;
}

// The Windows program's help and About in paragraphs: the help's fifth is
// its practice sample; About's first names the version, its last two the
// licence.
const paragraphs = (text) => text.split('\r\n\r\n').map((p) => p.replace(/\r\n/g, '\n'));

const { loadEngine } = require(path.join(sourceDir, 'engine.js'));
loadEngine(require(path.resolve(moduleFile))).then((engine) => {
  const texts = engine.uiTexts;
  const workerSource = [fs.readFileSync(moduleFile, 'utf8'), code('held_text.js'), code('engine.js'), code('worker.js')].join('\n');
  // As a string literal, with every < escaped so that no </script> can occur.
  const script = inline(`var CYR_WORKER_SOURCE = ${JSON.stringify(workerSource).replace(/</g, '\\u003c')};\n` +
    `${code('held_text.js')}\n${code('history.js')}\n${code('page.js')}`, 'script');
  const style = inline(source('style.css'), 'style');
  // Only the texts the script itself shows; the rest are in the markup.
  const scriptTexts = {
    CANNOT_CAPTION: texts.CANNOT_CAPTION, CLIPBOARD_EMPTY: texts.CLIPBOARD_EMPTY, DECODE: texts.DECODE,
    NO_TEXT_CAPTION: texts.NO_TEXT_CAPTION, NO_TEXT: texts.NO_TEXT,
  };
  const about = paragraphs(texts.ABOUT_BODY);
  const csp = [
    "default-src 'none'", `script-src ${hash(script)} 'wasm-unsafe-eval'`, 'worker-src blob:', `style-src ${hash(style)}`,
    'img-src data:', "base-uri 'none'", "form-action 'none'",
  ].join('; ');
  const fields = {
    CSP: escapeHtml(csp),
    MAIN_CAPTION: escapeHtml(texts.MAIN_CAPTION),
    PASTE: escapeHtml(texts.PASTE),
    DECODE: escapeHtml(texts.DECODE),
    CLEAR: escapeHtml(texts.CLEAR),
    CLOSE: escapeHtml(texts.CLOSE),
    ABOUT: escapeHtml(texts.ABOUT),
    ABOUT_CAPTION: escapeHtml(texts.ABOUT_CAPTION),
    ABOUT_VERSION: escapeHtml(about[0]),
    ABOUT_LICENCE: escapeHtml(about.slice(-2).join('\n\n')),
    SAMPLE: escapeHtml(paragraphs(texts.HELP_TEXT)[4]),
    UI_TEXTS: inline(JSON.stringify(scriptTexts).replace(/</g, '\\u003c'), 'script'),
    STYLE: style,
    SCRIPT: script,
  };
  const page = source('page.html').replace(/\{\{([A-Z_]+)\}\}/g, (all, name) => {
    if (!(name in fields)) throw new Error(`page.html names an unknown field ${name}`);
    return fields[name];
  });
  fs.mkdirSync(path.dirname(outputFile), { recursive: true });
  fs.writeFileSync(outputFile, page);
}).catch((error) => {
  console.error(`make_page.js: ${error.message}`);
  process.exit(1);
});
