// The page's layout in Debian's Chromium: a phone's 375 px and a desktop
// window at 200 % zoom scroll neither sideways nor past the text to reach the
// buttons; the light and dark colour schemes keep text readable; every
// control shows where the keyboard focus is.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { LETTER, garble, servePage, launchBrowser } = require('./support.js');

const idle = (page) => page.waitForSelector('body[data-ready="true"]:not([data-busy])');

// The contrast ratio of two colours given as rgb(...) (WCAG's formula).
function contrast(a, b) {
  const luminance = (colour) => {
    const [r, g, b2] = colour.match(/\d+(\.\d+)?/g).slice(0, 3).map((c) => {
      const v = Number(c) / 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b2;
  };
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

test('the page\'s layout', async (t) => {
  const site = await servePage();
  const browser = await launchBrowser();
  const open = async (options) => {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    await page.goto(site.url);
    await idle(page);
    return { context, page };
  };
  try {
    // A window of 1280 × 800 at 200 % zoom lays the page out in 640 × 400 CSS pixels.
    const sizes = [
      ['a phone, 375 px wide', { viewport: { width: 375, height: 667 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
      ['a window at 200 % zoom', { viewport: { width: 640, height: 400 }, deviceScaleFactor: 2 }],
    ];
    for (const [name, options] of sizes) {
      await t.test(`on ${name}: no sideways scroll, the buttons in view above a long text`, async () => {
        const { context, page } = await open(options);
        await page.fill('#text', garble(`${LETTER}\n`.repeat(60), 'koi8-r-as-cp1251'));
        await page.click('#decode');
        await idle(page);
        await page.click('#explain > summary');
        await page.click('#explain-more > summary');
        await page.evaluate(() => window.scrollTo(0, 0));
        const layout = await page.evaluate(() => {
          const box = (e) => e.getBoundingClientRect();
          return {
            width: document.documentElement.clientWidth,
            scrollWidth: document.documentElement.scrollWidth,
            height: window.innerHeight,
            text: box(document.getElementById('text')),
            buttons: [...document.querySelectorAll('.buttons button')].map((b) => ({ id: b.id, ...box(b).toJSON() })),
            method: box(document.getElementById('method')),
          };
        });
        assert.ok(layout.scrollWidth <= layout.width, `the page is ${layout.scrollWidth} px wide in ${layout.width}`);
        assert.ok(layout.method.right <= layout.width, 'the method fits');
        for (const b of layout.buttons) {
          assert.ok(b.bottom <= layout.height && b.right <= layout.width, `${b.id} in view`);
          assert.ok(b.bottom <= layout.text.top, `${b.id} above the text`);
        }
        assert.ok(layout.text.bottom > layout.text.top + 100, 'room to read the text');
        await context.close();
      });
    }

    for (const colorScheme of ['light', 'dark']) {
      await t.test(`in the ${colorScheme} colour scheme, every text readable on its background`, async () => {
        const { context, page } = await open({ colorScheme, viewport: { width: 1100, height: 820 } });
        await page.fill('#text', 'щфх жщц фхщ цжф');
        await page.click('#decode');
        await page.locator('#refusal').waitFor();
        const colours = await page.evaluate(() => {
          // The colour behind an element: its own, or that of the nearest ancestor that has one.
          const ground = (e) => {
            for (; e; e = e.parentElement) {
              const colour = getComputedStyle(e).backgroundColor;
              if (!/^rgba\(.*, 0\)$/.test(colour)) return colour;
            }
            return 'rgb(255, 255, 255)';
          };
          const pair = (selector) => {
            const e = document.querySelector(selector);
            return [getComputedStyle(e).color, ground(e), selector];
          };
          return ['body', '#text', '#paste', '#decode', '.lead', '#status', '#refusal-text', '#help-text', '#method',
            '#explain > summary'].map(pair);
        });
        const page_ = colours[0][1].match(/\d+/g).slice(0, 3).map(Number);
        const dark = page_.reduce((a, b) => a + b) < 3 * 128;
        assert.equal(dark, colorScheme === 'dark', `the page's background ${colours[0][1]}`);
        for (const [ink, ground, selector] of colours) {
          assert.ok(contrast(ink, ground) >= 4.5, `${selector}: ${ink} on ${ground} (${contrast(ink, ground).toFixed(1)})`);
        }
        await context.close();
      });
    }

    await t.test('shows the keyboard focus on every control', async () => {
      const { context, page } = await open({ viewport: { width: 1100, height: 820 } });
      await page.fill('#text', garble(LETTER, 'koi8-r-as-cp1251'));
      await page.click('#decode');
      await idle(page);
      await page.click('#explain > summary');
      await page.evaluate(() => document.activeElement.blur());
      const seen = new Map();
      for (let i = 0; i < 40; ++i) {
        await page.keyboard.press('Tab');
        const focused = await page.evaluate(() => {
          const e = document.activeElement;
          const s = getComputedStyle(e);
          return { name: e.id || `${e.tagName.toLowerCase()} ${e.textContent.trim().slice(0, 30)}`, style: s.outlineStyle, width: s.outlineWidth };
        });
        if (seen.has(focused.name)) break;
        seen.set(focused.name, focused);
      }
      for (const control of ['paste', 'decode', 'undo', 'copy', 'save', 'open', 'clear', 'text', 'method', 'try-sample',
        'summary Как была выбрана схема', 'summary подробнее', 'summary О программе']) {
        const focused = seen.get(control);
        assert.ok(focused, `${control} takes the focus (${[...seen.keys()].join(', ')})`);
        assert.ok(focused.style !== 'none' && parseFloat(focused.width) >= 2, `${control}: outline ${focused.style} ${focused.width}`);
      }
      await context.close();
    });
  } finally {
    await browser.close();
    await site.close();
  }
});
