// The page's history of its text under node: steps undone and redone, a new
// step dropping what was undone, and how many steps are kept.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { createHistory, KEPT_STEPS, MOST_STEPS } = require('../../web/history.js');

const step = (text) => ({ text });

// Walks a history through `moves` (a text to push, or 'undo'/'redo') and
// returns the current text after each.
function walk(moves, first = '') {
  const history = createHistory(step(first));
  return moves.map((move) => {
    if (move === 'undo') history.undo();
    else if (move === 'redo') history.redo();
    else history.push(step(move));
    return history.current().text;
  });
}

test('the history of the text', async (t) => {
  const cases = [
    ['undoes and redoes every step', ['a', 'b', 'c', 'undo', 'undo', 'undo', 'undo', 'redo', 'redo', 'redo', 'redo'],
      ['a', 'b', 'c', 'b', 'a', '', '', 'a', 'b', 'c', 'c']],
    ['drops what was undone once a new step comes', ['a', 'b', 'undo', 'x', 'redo', 'undo', 'undo'], ['a', 'b', 'a', 'x', 'x', 'a', '']],
  ];
  for (const [name, moves, texts] of cases) {
    await t.test(name, () => assert.deepEqual(walk(moves), texts));
  }

  const undoAll = (history) => {
    let n = 0;
    while (history.undo()) ++n;
    return n;
  };
  const sizes = [
    ['short texts: the most steps', 'x', MOST_STEPS + 30, MOST_STEPS],
    ['texts of 16 M characters: the steps always kept', 'x'.repeat(16 << 20), KEPT_STEPS + 10, KEPT_STEPS],
  ];
  for (const [name, unit, pushed, undoable] of sizes) {
    await t.test(`keeps ${name}`, () => {
      const history = createHistory(step(''));
      for (let i = 0; i < pushed; ++i) history.push(step(`${i} ${unit}`));
      assert.equal(undoAll(history), undoable);
      assert.ok(history.canRedo() && !history.canUndo());
    });
  }

  await t.test('replaces the current step and drops what was undone', () => {
    const history = createHistory(step(''));
    history.push(step('a'));
    history.push(step('b'));
    history.undo();
    history.replace(step('ab'));
    assert.equal(history.current().text, 'ab');
    assert.equal(history.canRedo(), false);
    assert.equal(history.undo().text, '');
  });
});
