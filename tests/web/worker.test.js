// The page's worker under node, over an engine whose repair takes as many
// steps as a test asks: a cancel is seen between two pieces of the job it
// names and of no other, and a request cancelled while it waits never runs.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const WORKER = fs.readFileSync(path.resolve(__dirname, '../../web/worker.js'), 'utf8');
const STEPS = 40;

// Starts the worker; `onStep(text, step, send)` runs at each step of a repair.
function startWorker(onStep) {
  const ran = new Map();
  let settled;
  const answers = new Map();
  const engine = {
    readings: [],
    * repair(text) {
      for (let step = 0; step < STEPS; ++step) {
        ran.set(text, step + 1);
        onStep(text, step, send);
        yield step / STEPS;
      }
      return { text };
    },
  };
  const self = {
    postMessage(message) {
      if (['done', 'cancelled', 'error'].includes(message.type)) {
        answers.set(message.id, message.type);
        if (settled) settled();
      }
    },
    CyrEngine: { loadEngine: () => Promise.resolve(engine) },
    CyrDecoderModule: null,
  };
  const channels = [];
  self.MessageChannel = class extends MessageChannel {
    constructor() {
      super();
      channels.push(this);
    }
  };
  self.self = self;
  vm.runInNewContext(WORKER, self);
  function send(message) {
    self.onmessage({ data: message });
  }
  // Resolves once every id named has its answer.
  const answered = (ids) => new Promise((resolve) => {
    settled = () => {
      if (ids.every((id) => answers.has(id))) resolve();
    };
    settled();
  });
  // Its channel would keep node running.
  const close = () => channels.forEach((channel) => channel.port1.close());
  return { send, answers, ran, answered, close };
}

const repair = (id) => ({ type: 'repair', id, text: `job ${id}`, method: 'decision' });

test('the worker', async (t) => {
  const cases = [
    {
      name: 'stops a job between two pieces once its cancel comes',
      jobs: [1],
      onStep: (text, step, send) => step === 2 && send({ type: 'cancel', id: 1 }),
      answers: { 1: 'cancelled' },
      steps: { 1: 3 },
    },
    {
      name: 'goes on with a job when another is cancelled',
      jobs: [1],
      onStep: (text, step, send) => step === 2 && send({ type: 'cancel', id: 7 }),
      answers: { 1: 'done' },
      steps: { 1: STEPS },
    },
    {
      name: 'never starts a job cancelled while it waits, and then runs the next',
      jobs: [1, 2, 3],
      onStep: (text, step, send) => text === 'job 1' && step === 0 && send({ type: 'cancel', id: 2 }),
      answers: { 1: 'done', 2: 'cancelled', 3: 'done' },
      steps: { 1: STEPS, 3: STEPS },
    },
    {
      name: 'stops the second job and finishes the first',
      jobs: [1, 2],
      onStep: (text, step, send) => text === 'job 2' && step === 5 && send({ type: 'cancel', id: 2 }),
      answers: { 1: 'done', 2: 'cancelled' },
      steps: { 1: STEPS, 2: 6 },
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const worker = startWorker(c.onStep);
      for (const id of c.jobs) worker.send(repair(id));
      await worker.answered(c.jobs);
      worker.close();
      assert.deepEqual(Object.fromEntries(worker.answers), c.answers);
      const steps = Object.fromEntries([...worker.ran].map(([text, n]) => [text.replace('job ', ''), n]));
      assert.deepEqual(steps, c.steps);
    });
  }
});
