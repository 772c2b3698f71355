// The history of the page's text: each command (Paste, Decode, Clear, a file
// opened) and each run of the user's edits is one step, Undo and Redo walk
// the steps, and a new step drops the steps that were undone. A step is kept
// whole (its text with its line ends, the status that went with it), so
// going back never depends on the browser's own undo.
(function (root) {
  'use strict';

  // Steps that can always be undone, whatever their size; and the most that can be.
  const KEPT_STEPS = 20;
  const MOST_STEPS = 100;
  // Beyond KEPT_STEPS, the oldest steps go while the texts held are longer than this.
  const MOST_CHARACTERS = 64 * 1024 * 1024;

  function createHistory(first) {
    const steps = [first];
    let at = 0;

    // Characters held by the steps, each text counted once (a command that
    // changes nothing shares its text with the step before).
    const held = () => [...new Set(steps.map((s) => s.text))]
      .reduce((n, text) => n + text.length, 0);

    function trim() {
      while (steps.length > KEPT_STEPS + 1 && (steps.length > MOST_STEPS + 1 || held() > MOST_CHARACTERS)) {
        steps.shift();
        --at;
      }
    }

    return {
      current: () => steps[at],
      // Makes `step` the newest step.
      push(step) {
        steps.splice(at + 1, Infinity, step);
        ++at;
        trim();
      },
      // Puts `step` in place of the current one (a run of typing that grows).
      replace(step) {
        steps[at] = step;
        steps.splice(at + 1, Infinity);
      },
      canUndo: () => at > 0,
      canRedo: () => at < steps.length - 1,
      undo: () => (at > 0 ? steps[--at] : null),
      redo: () => (at < steps.length - 1 ? steps[++at] : null),
    };
  }

  const api = { createHistory, KEPT_STEPS, MOST_STEPS };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.CyrHistory = api;
})(this);
