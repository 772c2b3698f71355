// The page's worker: the engine runs here, so that the page answers input
// while a long text is decoded. Requests are taken in turn; between two
// pieces of a text the worker reports its progress and looks for a request to
// cancel it.
//
// In:  { type: 'repair', id, text, method }  { type: 'file', id, bytes, method }
//      { type: 'explain', id, text, method }  { type: 'cancel', id }
// Out: { type: 'ready', readings } or { type: 'failed', message } once;
//      { type: 'progress', id, done }, then { type: 'done', id, ... } (the
//      repaired `text`, null where it is the text given; with `kind`,
//      `read`, `form` and `mail` for a file: a file that is no text comes
//      with its kind alone, a mail file with the mail read and repaired;
//      a long text held as bytes), { type: 'cancelled', id } or
//      { type: 'error', id, message }.
(function () {
  'use strict';

  // Progress is worth reporting this often, in milliseconds.
  const REPORT_EVERY = 50;

  let engine = null;
  const waiting = [];
  const cancelled = new Set();
  let busy = false;

  // Lets the messages that arrived meanwhile (a cancel) in, without the
  // delay that nested timers get.
  const channel = new MessageChannel();
  const resumes = [];
  channel.port1.onmessage = () => resumes.shift()();
  const pause = () => new Promise((resume) => {
    resumes.push(resume);
    channel.port2.postMessage(null);
  });

  // A text held as bytes goes to the page without a copy.
  const buffersOf = (text) => (text && typeof text !== 'string' ? [text.bytes.buffer] : []);

  async function run(request) {
    const { id } = request;
    let read = null;
    let steps;
    if (request.type === 'file') {
      read = engine.readFile(new Uint8Array(request.bytes), request.method);
      request.bytes = null;
      if (read.kind !== 'text') {
        postMessage({ type: 'done', id, kind: read.kind });
        return;
      }
      if (read.mail) {
        postMessage({ type: 'done', id, kind: read.kind, read: read.text, form: read.form, mail: read.mail },
          [read.mail.repaired.buffer, ...buffersOf(read.text)]);
        return;
      }
      steps = engine.repairHeld(read.length, request.method);
    } else if (request.type === 'explain') {
      steps = engine.explaining(request.text, request.method);
    } else {
      steps = engine.repair(request.text, request.method);
    }
    let reported = Date.now();
    for (;;) {
      const step = steps.next();
      if (step.done) {
        const result = { type: 'done', id, ...step.value };
        if (read) Object.assign(result, { kind: read.kind, read: read.text, form: read.form });
        postMessage(result, [...buffersOf(result.text), ...buffersOf(result.read)]);
        return;
      }
      if (Date.now() - reported >= REPORT_EVERY) {
        reported = Date.now();
        postMessage({ type: 'progress', id, done: step.value });
      }
      await pause();
      if (cancelled.has(id)) {
        postMessage({ type: 'cancelled', id });
        return;
      }
    }
  }

  async function next() {
    if (busy || !engine) return;
    busy = true;
    while (waiting.length) {
      const request = waiting.shift();
      if (cancelled.has(request.id)) {
        postMessage({ type: 'cancelled', id: request.id });
        continue;
      }
      try {
        await run(request);
      } catch (error) {
        postMessage({ type: 'error', id: request.id, message: String(error && error.message || error) });
      }
      cancelled.delete(request.id);
    }
    busy = false;
  }

  self.onmessage = (event) => {
    const request = event.data;
    if (request.type === 'cancel') cancelled.add(request.id);
    else waiting.push(request);
    next();
  };

  CyrEngine.loadEngine(CyrDecoderModule).then((loaded) => {
    engine = loaded;
    postMessage({ type: 'ready', readings: engine.readings });
    next();
  }, (error) => postMessage({ type: 'failed', message: String(error && error.message || error) }));
})();
