// The page's commands over the text area: Paste, Decode, Clear, Undo and
// Redo, Copy, Save and a mail file dropped or opened; the refusal panel, the
// progress of a long decode, the explanation, and the text kept for a reload.
// The engine runs in a worker made from CYR_WORKER_SOURCE, so the page never
// waits for it.
(function () {
  'use strict';

  // A text longer than LARGE_TEXT is not put into the text area, where every
  // keystroke would cost a noticeable pause: the area shows its beginning,
  // and the whole is kept, as bytes, for Decode, Copy and Save.
  const Held = CyrHeldText;
  const { LARGE_TEXT } = Held;
  const SHOWN_PART = 50000;
  // A decode, or the loading of the engine, that takes longer than this (ms) is shown.
  const SLOW_AFTER = 150;
  // The text is kept for a reload this long (ms) after the last change.
  const KEEP_AFTER = 400;
  const SESSION_KEY = 'cyrdecode-text';

  const UI = JSON.parse(document.getElementById('ui-texts').textContent);
  const CLIPBOARD_EMPTY = { caption: UI.CANNOT_CAPTION, text: UI.CLIPBOARD_EMPTY };
  const CLIPBOARD_DENIED = {
    caption: UI.CANNOT_CAPTION,
    text: 'Браузер не разрешил странице прочитать буфер обмена. Щёлкните в поле текста и нажмите Ctrl+V (на Mac — Cmd+V).',
  };
  const COPY_DENIED = {
    caption: UI.CANNOT_CAPTION,
    text: 'Браузер не разрешил странице записать в буфер обмена. Выделите текст в поле (Ctrl+A) и скопируйте его (Ctrl+C).',
  };
  const FILE_KINDS = {
    'zero-byte': 'в нём есть нулевые байты, каких в тексте не бывает',
    png: 'это изображение PNG',
    jpeg: 'это изображение JPEG',
    gif: 'это изображение GIF',
    pdf: 'это документ PDF',
    zip: 'это архив ZIP',
    gzip: 'это архив gzip',
  };
  const notText = (name, kind) => ({
    caption: 'Файл не текст',
    text: `Файл «${name}» — не текст: ${FILE_KINDS[kind]}. Откройте письмо (.eml, .mbox, .txt) или вставьте его текст.`,
  });
  const fileUnreadable = (name) => ({ caption: UI.CANNOT_CAPTION, text: `Не удается прочитать файл «${name}».` });
  const engineFailed = (reason) => ({
    caption: 'Декодер не загрузился',
    text: `Расшифровка в этом браузере не работает (${reason}). Откройте страницу в свежей версии Chrome, Firefox, Edge или Safari.`,
  });
  const engineError = (reason) => ({ caption: UI.CANNOT_CAPTION, text: `Декодер не справился с текстом: ${reason}.` });
  // The refusals shared with the Windows program, where they speak of its
  // window or run long, in the page's own words.
  const firstParagraph = (text) => text.split('\r\n\r\n')[0];
  const PAGE_REFUSALS = {
    'empty-text': () => 'Текст для расшифровки отсутствует. Вставьте текст письма в поле (Ctrl+V) или перетащите сюда файл письма.',
    'too-few-letters': (text) => `${firstParagraph(text)}\n\nТекст, написанный латинскими буквами (транслитом), ` +
      'расшифровать нельзя, да и не нужно: он и так читается.',
    'too-little-evidence': firstParagraph,
  };
  const pageRefusal = (refusal) => {
    const words = PAGE_REFUSALS[refusal.kind];
    return { caption: refusal.caption, text: words ? words(refusal.text) : refusal.text };
  };
  // An empty box is told to take a text first, as the Windows program tells it.
  const NO_TEXT = pageRefusal({ kind: 'empty-text', caption: UI.NO_TEXT_CAPTION, text: UI.NO_TEXT });

  const FILE_FORMS = {
    'utf-8': 'UTF-8',
    'utf-8-bom': 'UTF-8 с меткой порядка байтов',
    'utf-16le': 'UTF-16 (LE)',
    'utf-16be': 'UTF-16 (BE)',
    'utf-32le': 'UTF-32 (LE)',
    'utf-32be': 'UTF-32 (BE)',
    'windows-1251': 'байты Windows-1251',
  };
  // Mail transfer encodings (bits of the outcome's transfer).
  const TRANSFERS = [[2, 'quoted-printable'], [4, 'MIME-слова =?…?=']];
  const VERDICTS = ['не проверялась', 'нет русских букв', 'слишком много знаков без букв', 'мало совпадений со словарём',
    'подходит (ступень 1)', 'подходит (ступень 2)', 'подходит (ступень 3)'];
  const STEPS = {
    'ordered-search': 'Решил поиск по порядку, и сравнение всех прочтений ему не возражает.',
    'ranking-keeps': 'Поиск по порядку изменил бы текст, который сравнение всех прочтений оставляет как есть, поэтому текст не меняется.',
    'ranking-overrules': 'То, что дал поиск по порядку, не читается как русский текст, а другое прочтение читается явно лучше: выбрано оно.',
    'ranking-decides': 'Поиск по порядку схемы не нашёл; прочтение выбрано сравнением всех прочтений.',
    refused: 'Ни поиск по порядку, ни сравнение всех прочтений не нашли подходящего прочтения.',
    'method-alone': '',
    'punctuation-only': 'Буквы менять не нужно, но в тексте есть знаки препинания в UTF-8, показанные не в той кодировке: исправлены только они.',
    'mac-capitals': 'Строчные буквы в тексте верны, но заглавные, «я» и «ё» стоят так, как MacCyrillic выглядит в Windows-1251: текст прочитан как MacCyrillic.',
  };
  const LOADING = 'Декодер загружается…';
  const EXPLAIN_PLACEHOLDER = `Нажмите «${UI.DECODE}», и здесь появится разбор текста.`;
  const EXPLAIN_REFUSED = 'Текст не расшифрован, поэтому разбирать нечего: почему, сказано в сообщении над полем.';
  const SCHEME_UNCHANGED = 4;

  const $ = (id) => document.getElementById(id);
  const area = $('text');
  const method = $('method');

  let worker = null;
  let readings = null;   // every reading, once the engine is ready
  let failure = null;    // why the engine did not load
  let history = null;    // the steps of the text, see step()
  let caretBefore = 0;   // where the caret stood before the edit under way
  let job = null;        // the request the worker is working on for the page
  let explaining = null;  // the explanation asked of the worker: { id, step, method }
  let explainMore = false; // the explanation's details are open
  let nextId = 1;
  let progressTimer = 0;
  let keepTimer = 0;

  const current = () => history.current();
  const currentText = () => current().text;
  const isLarge = (text) => text.length > LARGE_TEXT;
  const count = (n) => n.toLocaleString('ru-RU');

  function setStatus(text) {
    $('status').textContent = text;
  }

  function showRefusal(message) {
    $('refusal-caption').textContent = message.caption;
    $('refusal-text').textContent = message.text;
    $('refusal').hidden = false;
  }

  function hideRefusal() {
    $('refusal').hidden = true;
  }

  // ---- the text ----

  // A step of the history: the text with its own line ends, the caret, the
  // file it came from, the status line; after a Decode, the decision's
  // report, the method and the text it was made from; after a refusal,
  // `refused`; in a run of edits, its kind, what was typed and where it ended.
  const step = (text, fields = {}) => ({
    text, lineEnd: lineEndOf(areaSource(text), '\n'), selection: [0, 0], fileName: null, status: '',
    report: null, input: null, refused: false, mail: null, marks: null, editing: null, typed: '', editEnd: 0, ...fields,
  });

  // The first line end of `text`, which the whole text keeps when it is
  // edited and saved (a text area knows only LF).
  function lineEndOf(text, otherwise) {
    const found = /\r\n?|\n/.exec(text);
    return found ? found[0] : otherwise;
  }

  const withLineEnd = (text, lineEnd) => (lineEnd === '\n' ? text : text.replace(/\n/g, lineEnd));

  // What of a text the text area shows: a long text's beginning.
  function areaSource(text) {
    return isLarge(text) ? Held.startOfText(text, SHOWN_PART) : text;
  }

  // Puts a step's text into the text area.
  function show(shown) {
    const { text } = shown;
    if (isLarge(text)) {
      area.value = areaSource(text);
      area.readOnly = true;
      $('large-note').textContent = `Текст слишком длинный для правки в этом поле (${count(text.length)} знаков), ` +
        `поэтому здесь показано только его начало. «${UI.DECODE}», «Копировать» и «Сохранить» работают со всем текстом.`;
      $('large-note').hidden = false;
    } else {
      area.readOnly = false;
      area.value = text;
      $('large-note').hidden = true;
    }
    area.focus();
    const [start, end] = shown.selection;
    area.setSelectionRange(start, end);
    if (start === 0) area.scrollTop = 0;
  }

  const updateHistoryButtons = () => {
    $('undo').disabled = !history.canUndo();
    $('redo').disabled = !history.canRedo();
  };

  // Shows a step of the history: its text, status and explanation.
  function showStep(shown) {
    hideRefusal();
    hideSaveChoice();
    cancelJob();
    show(shown);
    showMarks(shown.marks);
    setStatus(shown.status);
    clearExplanation();
    updateHistoryButtons();
    keep();
  }

  // A command's new text, as one step of the history.
  function putText(text, { caretAtEnd = false, ...fields } = {}) {
    const caret = caretAtEnd && !isLarge(text) ? text.replace(/\r\n?/g, '\n').length : 0;
    history.push(step(text, { selection: [caret, caret], ...fields }));
    showStep(current());
  }

  function undo() {
    const back = history.undo();
    if (back) showStep(back);
  }

  function redo() {
    const forth = history.redo();
    if (forth) showStep(forth);
  }

  // The kind of an edit, by which a run of edits of one kind is one step.
  const editKind = (inputType) => (/^insertText/.test(inputType) ? 'typing' : /^delete/.test(inputType) ? 'deleting' : 'other');

  // The user's edit becomes a step of the history, or grows the last one:
  // a run of typing (or of deleting) at the caret is one step, and a word
  // typed after a space starts the next.
  function edited(event) {
    const before = current();
    const kind = editKind(event.inputType);
    const typed = event.data || '';
    const text = withLineEnd(area.value, before.lineEnd);
    const next = step(text, {
      lineEnd: before.lineEnd, fileName: before.fileName,
      selection: [area.selectionStart, area.selectionEnd], editing: kind, editEnd: area.selectionStart, typed,
    });
    const newWord = kind === 'typing' && /\S\s+$/.test(before.typed) && !/^\s/.test(typed);
    if (before.editing === kind && kind !== 'other' && before.editEnd === caretBefore && !newWord) {
      next.typed = before.typed + typed;
      history.replace(next);
    } else {
      history.push(next);
    }
    hideRefusal();
    cancelJob();
    showMarks(null);
    setStatus('');
    clearExplanation();
    updateHistoryButtons();
    keep();
  }

  // The text is kept for a reload of the page: the current one, or none
  // where it is too long or the browser refuses to hold it.
  function keepNow() {
    clearTimeout(keepTimer);
    keepTimer = 0;
    const text = currentText();
    try {
      if (text && text.length <= LARGE_TEXT) sessionStorage.setItem(SESSION_KEY, text);
      else sessionStorage.removeItem(SESSION_KEY);
    } catch (e) {
      try {
        sessionStorage.removeItem(SESSION_KEY);
      } catch (ignored) {
        // storage is off altogether: nothing is kept
      }
    }
  }

  function keep() {
    clearTimeout(keepTimer);
    keepTimer = setTimeout(keepNow, KEEP_AFTER);
  }

  // ---- the worker ----

  function hideProgress() {
    clearTimeout(progressTimer);
    $('progress').hidden = true;
  }

  function showProgress(done) {
    $('progress-bar').value = done;
    $('progress-text').textContent = readings ? `Расшифровка: ${Math.floor(done * 100)} %` : LOADING;
    $('progress').hidden = false;
  }

  // Sends a request for the text; `onDone` receives the worker's answer.
  function startJob(request, onDone, transfer = []) {
    cancelJob();
    if (failure) {
      showRefusal(engineFailed(failure));
      return;
    }
    const size = request.text !== undefined ? request.text.length : request.bytes.byteLength;
    job = { id: nextId++, onDone, long: size > LARGE_TEXT };
    worker.postMessage({ ...request, id: job.id, method: method.value }, transfer);
    $('decode').disabled = true;
    document.body.dataset.busy = 'true';
    if (!readings) setStatus(`Декодер ещё загружается: текст будет расшифрован, как только он будет готов.`);
    progressTimer = setTimeout(() => showProgress(0), SLOW_AFTER);
  }

  function endJob() {
    job = null;
    hideProgress();
    $('decode').disabled = false;
    delete document.body.dataset.busy;
  }

  function cancelJob() {
    if (!job) return false;
    worker.postMessage({ type: 'cancel', id: job.id });
    endJob();
    return true;
  }

  function onWorkerMessage(event) {
    const message = event.data;
    if (message.type === 'ready') {
      readings = message.readings;
      if ($('status').textContent === LOADING) setStatus('');
      document.body.dataset.ready = 'true';
      if (job) showProgress(0);
      if ($('explain').open && !job) explain();
      return;
    }
    if (message.type === 'failed') {
      loadFailed(message.message);
      return;
    }
    if (explaining && message.id === explaining.id && message.type === 'done') {
      explaining.step.report = { method: explaining.method, explanation: message.explanation };
      explaining = null;
      explain();
      return;
    }
    if (!job || message.id !== job.id) return;
    if (message.type === 'progress') {
      showProgress(message.done);
      return;
    }
    const { onDone, long } = job;
    endJob();
    if (long) freshWorker();
    if (message.type === 'error') showRefusal(engineError(message.message));
    else if (message.type === 'done') onDone(message);
  }

  function loadFailed(reason) {
    failure = reason || 'неизвестная ошибка';
    if (job) endJob();
    document.body.dataset.ready = 'failed';
    setStatus('');
    showRefusal(engineFailed(failure));
  }

  // The worker's engine keeps the memory a long text made it grow to; a
  // fresh worker gives it back to the tab at once.
  function freshWorker() {
    worker.terminate();
    startWorker();
  }

  function startWorker() {
    try {
      const url = URL.createObjectURL(new Blob([CYR_WORKER_SOURCE], { type: 'text/javascript' }));
      worker = new Worker(url);
      worker.addEventListener('message', onWorkerMessage);
      worker.addEventListener('message', () => URL.revokeObjectURL(url), { once: true });
      worker.addEventListener('error', (event) => {
        event.preventDefault();
        if (!readings) {
          loadFailed(event.message);
        } else if (job) {
          endJob();
          showRefusal(engineError(event.message));
        }
      });
      setTimeout(() => {
        if (!readings && !failure && !job) setStatus(LOADING);
      }, SLOW_AFTER);
    } catch (error) {
      loadFailed(error && error.message);
    }
  }

  // ---- what a repair says ----

  // A reading that completes a scheme is named by that scheme too.
  function readingName(index) {
    const r = readings[index];
    const scheme = r.scheme || r.completes;
    return scheme ? `${r.description} (схема ${scheme})` : r.description;
  }

  function transfersFound(transfer) {
    return TRANSFERS.filter(([bit]) => transfer & bit).map(([, name]) => name);
  }

  // What was done to the text, or to one of its parts.
  function repairDone(decision) {
    const undone = transfersFound(decision.transfer);
    const kept = readings[decision.reading].scheme === SCHEME_UNCHANGED;
    if (kept && undone.length) return `сняты кодировки письма (${undone.join(', ')}), буквы менять не понадобилось`;
    if (kept) return 'буквы менять не понадобилось';
    return readingName(decision.reading) + (undone.length ? `; сняты кодировки письма (${undone.join(', ')})` : '');
  }

  // A text of several parts: each part in its order, with what was done to it.
  function partsDone(parts) {
    const said = parts.map((part, i) => `${i + 1}) ` +
      (part.refusal ? 'не удалось прочитать, оставлена как есть' : part.kept ? 'без изменений' : repairDone(part)));
    return `Текст расшифрован по частям (${parts.length}): ${said.join('; ')}.`;
  }

  function repairStatus(result, unchanged) {
    if (result.kept) return 'Текст уже читается правильно: признаков неверной кодировки нет, менять в нём нечего.';
    if (unchanged) return 'Текст уже читается правильно: менять в нём нечего.';
    if (result.parts.length > 1) return partsDone(result.parts);
    return `Текст расшифрован: ${repairDone(result)}.`;
  }

  // A repair as a new step; a text that needed nothing stays on its step,
  // with the decision's report, and a refused one without.
  function applyRepair(result, input, prefix) {
    if (result.refusal) {
      Object.assign(current(), { refused: true, status: prefix, report: null, input: null });
      setStatus(prefix);
      showRefusal(pageRefusal(result.refusal));
      clearExplanation();
      return;
    }
    const marks = marksOf(result);
    // A text of one part has one decision to explain, built once it is asked for.
    const report = { report: null, input: result.parts.length === 1 ? input : null, marks };
    const unchanged = result.text === null || !result.changed;
    const status = prefix + repairStatus(result, unchanged);
    if (unchanged) {
      Object.assign(current(), report, { status });
      setStatus(status);
      showMarks(marks);
      explain();
      return;
    }
    putText(result.text, { fileName: current().fileName, status, ...report });
  }

  // ---- the marks of the parts ----

  // Colours for the readings that change letters, in the order they come.
  const MARK_COLOURS = 6;

  // What was done to a part, by which parts are marked alike.
  function markOf(part) {
    if (part.refusal) return { key: 'refused', name: 'не удалось прочитать' };
    if (part.kept || readings[part.reading].scheme === SCHEME_UNCHANGED) {
      const undone = transfersFound(part.transfer);
      return undone.length
        ? { key: 'transfer', name: `без изменений букв, сняты кодировки письма (${undone.join(', ')})` }
        : { key: 'kept', name: 'без изменений' };
    }
    return { key: `reading-${part.reading}`, name: readingName(part.reading) };
  }

  // The parts of a repaired text, each with its mark: where it lies in the
  // text (in its characters) and its reading's name and colour.
  function marksOf(result) {
    const parts = result.parts || [{ ...result, refusal: 0, from: 0, to: result.text.length }];
    const colours = new Map();
    return parts.map((part) => {
      const mark = markOf(part);
      if (mark.key.startsWith('reading-') && !colours.has(mark.key)) colours.set(mark.key, colours.size % MARK_COLOURS + 1);
      const colour = colours.get(mark.key) || mark.key;
      return { from: part.from, to: part.to, name: mark.name, colour: `mark-${colour}` };
    });
  }

  // Offsets of a step's text as offsets of the text area, which has LF alone.
  function areaOffsets(text, offsets) {
    const out = [];
    let crs = 0;
    let at = 0;
    for (const offset of offsets) {
      for (let i = text.indexOf('\r\n', at); i >= 0 && i < offset; i = text.indexOf('\r\n', i + 2)) {
        ++crs;
        at = i + 2;
      }
      out.push(offset - crs);
    }
    return out;
  }

  let shownMarks = null;  // [{ band, top, height }] beside the text area
  let mirror = null;      // lays the text out as the text area does, to measure it

  // Puts a band beside each part of the text in the area and the names of
  // its readings in the legend; none where `marks` is null.
  function showMarks(marks) {
    const gutter = $('marks');
    const legend = $('legend');
    gutter.textContent = '';
    legend.textContent = '';
    shownMarks = null;
    gutter.hidden = !marks;
    legend.hidden = !marks;
    if (!marks) return;
    const named = new Map();
    for (const mark of marks) named.set(mark.colour + mark.name, mark);
    const caption = document.createElement('li');
    caption.className = 'legend-caption';
    caption.textContent = 'Части текста:';
    legend.append(caption);
    for (const mark of named.values()) {
      const item = document.createElement('li');
      const swatch = document.createElement('span');
      swatch.className = `swatch ${mark.colour}`;
      item.append(swatch, mark.name);
      legend.append(item);
    }
    const ends = areaOffsets(areaSource(currentText()), marks.flatMap((m) => [m.from, m.to]));
    shownMarks = marks.map((mark, i) => {
      const band = document.createElement('div');
      band.className = `band ${mark.colour}`;
      band.title = mark.name;
      band.dataset.from = ends[2 * i];
      band.dataset.to = ends[2 * i + 1];
      gutter.append(band);
      return { band, top: 0, height: 0 };
    });
    placeMarks();
  }

  // Measures where each part lies in the text area, laid out as it is now.
  function placeMarks() {
    if (!shownMarks) return;
    if (!mirror) {
      mirror = document.createElement('div');
      mirror.className = 'mirror';
      mirror.setAttribute('aria-hidden', 'true');
      document.body.append(mirror);
    }
    const style = getComputedStyle(area);
    for (const name of ['fontFamily', 'fontSize', 'fontWeight', 'lineHeight', 'letterSpacing', 'wordSpacing', 'tabSize',
      'paddingTop', 'paddingLeft', 'paddingRight']) mirror.style[name] = style[name];
    const padding = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    mirror.style.width = `${area.clientWidth - padding}px`;
    mirror.textContent = '';
    const text = area.value;
    // A band covers its part's lines, not the blank lines that end it.
    const spans = shownMarks.map(({ band }) => {
      const part = text.slice(Math.min(text.length, band.dataset.from), Math.min(text.length, band.dataset.to));
      const lines = part.replace(/\s+$/, '');
      const span = document.createElement('span');
      span.textContent = lines;
      mirror.append(span, part.slice(lines.length));
      return span;
    });
    const origin = mirror.getBoundingClientRect().top - parseFloat(style.borderTopWidth);
    spans.forEach((span, i) => {
      const rects = span.getClientRects();
      const placed = shownMarks[i];
      placed.top = rects.length ? rects[0].top - origin : 0;
      placed.height = rects.length ? rects[rects.length - 1].bottom - rects[0].top : 0;
    });
    mirror.textContent = '';
    scrollMarks();
  }

  // The bands follow the text area's scrolling.
  function scrollMarks() {
    if (!shownMarks) return;
    for (const { band, top, height } of shownMarks) {
      band.style.top = `${top - area.scrollTop}px`;
      band.style.height = `${height}px`;
      band.hidden = height === 0;
    }
  }

  // ---- the commands ----

  function decode() {
    if (job) return;  // the text is being decoded already
    hideRefusal();
    const input = currentText();
    if (!input && !failure) {
      showRefusal(NO_TEXT);
      return;
    }
    startJob({ type: 'repair', text: input }, (result) => applyRepair(result, input, ''));
  }

  // The file's text is one step, its repair the next. A mail file is shown
  // as a person reads it; a file that is no text is said to be none.
  async function openFile(file) {
    hideRefusal();
    let bytes;
    try {
      bytes = await file.arrayBuffer();
    } catch (e) {
      showRefusal(fileUnreadable(file.name));
      return;
    }
    startJob({ type: 'file', bytes }, (result) => {
      if (result.kind !== 'text') {
        showRefusal(notText(file.name, result.kind));
        return;
      }
      const opened = `Файл «${file.name}» прочитан как ${FILE_FORMS[result.form]}. `;
      putText(result.read, { fileName: file.name, status: opened });
      if (result.mail) showMail(result.mail, result.read, opened);
      else applyRepair(result, result.read, opened);
    }, [bytes]);
  }

  // ---- mail ----

  const FIELD_NAMES = { from: 'От', to: 'Кому', cc: 'Копия', date: 'Дата', subject: 'Тема' };
  const fieldName = (name) => FIELD_NAMES[name.toLowerCase()] || name;
  const bytesCount = (n) => `${count(n)} ${plural(n, 'байт', 'байта', 'байтов')}`;

  function plural(n, one, few, many) {
    const tens = n % 100;
    const ones = n % 10;
    if (tens >= 11 && tens <= 14) return many;
    if (ones === 1) return one;
    return ones >= 2 && ones <= 4 ? few : many;
  }

  // A text built line by line with `lineEnd` for its line ends, and the
  // parts that were marked in it: what was done to each and where it lies
  // (`from`, `to`, in its characters).
  function markedText(lineEnd) {
    const built = { text: '', parts: [] };
    built.add = (lines, part) => {
      const text = withLineEnd(lines, lineEnd);
      if (part && text) built.parts.push({ ...part, from: built.text.length, to: built.text.length + text.length });
      built.text += text;
    };
    return built;
  }

  // One message as a person reads it: its fields, each text, its
  // attachments; each field and each part of a text marked.
  function addMessage(built, message) {
    message.fields.forEach((f, i) => {
      built.add(`${i ? '\n' : ''}${fieldName(f.name)}: `);
      built.add(f.text, f);
    });
    // Each text and attachment after a blank line.
    let started = message.fields.length > 0;
    const blankLine = () => {
      built.add(started ? '\n\n' : '\n');
      started = true;
    };
    for (const { text, parts } of message.texts) {
      const shown = text.replace(/\r\n?/g, '\n').replace(/\n+$/, '');
      blankLine();
      let from = 0;
      areaOffsets(text, parts.map((part) => part.end)).forEach((end, i) => {
        const to = Math.min(end, shown.length);
        built.add(shown.slice(from, Math.max(from, to)), parts[i]);
        from = Math.max(from, to);
      });
      built.add(shown.slice(from));
    }
    for (const a of message.attachments) {
      blankLine();
      built.add(`[Вложение: ${a.name || 'без имени'}, ${a.type || 'тип не указан'}, ${bytesCount(a.size)}]`);
    }
  }

  // The messages of a mailbox one after another, each under its number.
  function mailText(messages, lineEnd) {
    const built = markedText(lineEnd);
    messages.forEach((message, i) => {
      if (messages.length > 1) built.add(`${i ? '\n\n' : ''}——— Письмо ${i + 1} из ${messages.length} ———\n\n`);
      addMessage(built, message);
    });
    return built;
  }

  // What the repair of a mail did, in one sentence.
  function mailStatus(mail) {
    const { report, messages } = mail;
    const what = mail.mailbox ? `Почтовый ящик, ${messages.length} ${plural(messages.length, 'письмо', 'письма', 'писем')}` : 'Письмо';
    let said = `${what}: текстовых частей ${report.textParts}`;
    if (report.repairedParts) said += `, из них в неверной кодировке и расшифровано ${report.repairedParts}`;
    else if (report.textParts && !report.refusedParts) said += ', все в своей кодировке';
    if (report.refusedParts) said += `; не удалось прочитать ${report.refusedParts} (оставлены как есть)`;
    if (report.repairedFields) said += `; полей заголовка расшифровано ${report.repairedFields}`;
    const attachments = messages.reduce((n, m) => n + m.attachments.length, 0);
    if (attachments) said += `; вложений ${attachments} (показаны списком)`;
    return `${said}.`;
  }

  // A mail as a person reads it, each field and each part of a text marked
  // with what was done to it.
  function showMail(mail, read, prefix) {
    const { text, parts } = mailText(mail.messages, lineEndOf(areaSource(read), '\n'));
    putText(text, { fileName: current().fileName, status: prefix + mailStatus(mail), mail, marks: marksOf({ parts }) });
  }

  async function paste() {
    hideRefusal();
    let text;
    try {
      text = await navigator.clipboard.readText();
    } catch (e) {
      showRefusal(CLIPBOARD_DENIED);
      return;
    }
    if (text === '') {
      showRefusal(CLIPBOARD_EMPTY);
      return;
    }
    putText(text, { caretAtEnd: true });
  }

  // Ctrl+V: the page inserts the text itself, so that its line ends are
  // kept and a text too long for the text area is taken in whole.
  function onPaste(event) {
    const pasted = event.clipboardData.getData('text/plain');
    event.preventDefault();
    const before = current();
    if (isLarge(before.text)) {
      putText(pasted, { caretAtEnd: true });
      return;
    }
    const lineEnd = lineEndOf(pasted, before.lineEnd);
    const inserted = pasted.replace(/\r\n?/g, '\n');
    const start = area.selectionStart;
    const shown = area.value.slice(0, start) + inserted + area.value.slice(area.selectionEnd);
    const caret = start + inserted.length;
    putText(withLineEnd(shown, lineEnd), { lineEnd, fileName: before.fileName, selection: [caret, caret] });
  }

  function clear() {
    if (currentText() === '') {
      showStep(current());
      return;
    }
    putText('');
  }

  // Copies `text` with the page's own copy event, where the clipboard API is refused.
  function copyByCommand(text) {
    const put = (event) => {
      event.clipboardData.setData('text/plain', text);
      event.preventDefault();
    };
    document.addEventListener('copy', put);
    try {
      return document.execCommand('copy');
    } finally {
      document.removeEventListener('copy', put);
    }
  }

  async function copy() {
    hideRefusal();
    const text = Held.wholeText(currentText());
    if (text === '') {
      setStatus('Копировать нечего: поле пусто.');
      return;
    }
    try {
      await navigator.clipboard.writeText(text);
    } catch (e) {
      if (!copyByCommand(text)) {
        showRefusal(COPY_DENIED);
        return;
      }
    }
    setStatus(`Текст скопирован в буфер обмена (${count(text.length)} знаков).`);
  }

  // The name a saved file takes from the file the text came from.
  function saveName(extension) {
    const { fileName } = current();
    if (!fileName) return `письмо${extension}`;
    const base = fileName.replace(/\.[^.]*$/, '') || fileName;
    return fileName.toLowerCase().endsWith(extension) ? `${base} (UTF-8)${extension}` : `${base}${extension}`;
  }

  function download(name, parts, type) {
    const url = URL.createObjectURL(new Blob(parts, { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // Saves the whole text as UTF-8 with a byte-order mark, by which every
  // editor, old Windows Notepad included, knows it for UTF-8, and with the
  // line ends it came with.
  function saveText() {
    hideSaveChoice();
    const name = saveName('.txt');
    download(name, ['\uFEFF', Held.blobPartOf(currentText())], 'text/plain;charset=utf-8');
    setStatus(current().refused
      ? `Текст не расшифрован, поэтому в файл «${name}» (UTF-8) записан текст из поля как есть, без изменений.`
      : `Текст сохраняется в файл «${name}» (UTF-8).`);
  }

  // Saves the repaired message or mailbox, its attachments byte for byte.
  function saveMail() {
    hideSaveChoice();
    const { mail } = current();
    const name = saveName(mail.mailbox ? '.mbox' : '.eml');
    download(name, [mail.repaired], mail.mailbox ? 'application/mbox' : 'message/rfc822');
    setStatus(`${mail.mailbox ? 'Почтовый ящик' : 'Письмо'} сохраняется в файл «${name}»: расшифрованные части ` +
      'записаны в UTF-8, вложения — как были.');
  }

  function hideSaveChoice() {
    $('save-choice').hidden = true;
  }

  // A mail offers its readable text and the repaired message itself.
  function save() {
    hideRefusal();
    const { mail } = current();
    if (!mail) {
      saveText();
      return;
    }
    $('save-mail').textContent = mail.mailbox ? 'Почтовый ящик (.mbox)' : 'Письмо целиком (.eml)';
    $('save-choice').hidden = false;
    $('save-text').focus();
  }

  // ---- the explanation ----

  function table(className, titles, textColumns, rows) {
    const t = document.createElement('table');
    t.className = className;
    const head = t.createTHead().insertRow();
    titles.forEach((title, i) => {
      const th = document.createElement('th');
      th.textContent = title;
      if (textColumns.includes(i)) th.className = 'text';
      head.append(th);
    });
    const body = t.createTBody();
    for (const { cells, className: rowClass } of rows) {
      const row = body.insertRow();
      if (rowClass) row.className = rowClass;
      cells.forEach((value, i) => {
        const cell = row.insertCell();
        cell.textContent = value;
        if (textColumns.includes(i)) cell.className = 'text';
      });
    }
    return t;
  }

  const bits = (quarterBits) => (quarterBits / 4).toFixed(2).replace('.', ',');

  // The place of the reading chosen, or of the scheme that its completion stands for.
  function isChosen(place, report) {
    const chosen = readings[report.reading];
    return place.reading === report.reading ||
      (chosen !== undefined && chosen.completes !== 0 && readings[place.reading].scheme === chosen.completes);
  }

  function placeVerdict(place, report) {
    const { ranking } = report;
    const r = readings[place.reading];
    if (isChosen(place, report)) return 'выбрано';
    if (r.scheme) {
      if (r.scheme === ranking.schemeChosen) return 'лучшая из схем';
      if (r.scheme === ranking.schemeRival) return 'ближайшая схема с другим результатом';
      return '';
    }
    if (!place.held) return 'в тексте есть знаки, которых нет в этом виде';
    if (place.sameAs >= 0) return `то же, что «${readings[place.sameAs].description}»`;
    if (!place.eligible) return 'не читается как русский текст';
    return '';
  }

  // The views a reading undoes, the first one shown first, and the encoding beneath.
  function shownAs(r) {
    if (r.passes === 1) return `${r.view} → ${r.encoding}`;
    return r.firstView === r.view ? `${r.view} → ${r.encoding} (дважды)` : `${r.firstView}, затем ${r.view} → ${r.encoding}`;
  }

  function rankingTable(report) {
    return table('ranking', ['Место', 'Прочтение', 'Показан как → написан в', 'Оценка, бит', 'Итог'], [1, 2, 4],
      report.ranking.places.map((place, i) => {
        const r = readings[place.reading];
        return {
          className: isChosen(place, report) ? 'chosen' : place.score === null ? 'not-tried' : '',
          cells: [i + 1, readingName(place.reading), shownAs(r),
            place.score === null ? '—' : bits(place.score), placeVerdict(place, report)],
        };
      }));
  }

  function searchTable(report) {
    const { ordered } = report;
    return table('search', ['№', 'Схема', 'N', 'L', 'W', 'S', 'H', 'Итог'], [1, 7],
      ordered.schemes.map((s) => ({
        className: ordered.refusal === 0 && s.scheme === ordered.scheme ? 'chosen' : s.verdict === 0 ? 'not-tried' : '',
        cells: [s.scheme, readings[s.reading].description, s.noLetters, s.length, s.words, s.score, s.hits, VERDICTS[s.verdict]],
      })));
  }

  // The explanation's first sentences: what the text looked like, what it
  // was turned into, how sure the choice is and what came close.
  function plainWords(report) {
    const said = [];
    const undone = transfersFound(report.transfer);
    if (undone.length) said.push(`Сначала сняты кодировки письма (${undone.join(', ')}).`);
    const chosen = report.refusal ? null : readings[report.reading];
    if (!chosen) said.push('Ни одно прочтение не дало русского текста, поэтому текст оставлен как был.');
    else if (chosen.scheme === SCHEME_UNCHANGED) said.push('Русские буквы в тексте уже были правильными: менять их не понадобилось.');
    else said.push(`Текст выглядел как ${chosen.description}. Его байты восстановлены и прочитаны как ${chosen.encoding}: получился русский текст.`);
    const { next } = report;
    if (!report.ranking) said.push('Все прочтения не сравнивались: выбран только поиск по порядку.');
    else if (!next) said.push('Других прочтений, дающих иной текст, не нашлось.');
    else if (next.certainty === 'unknown' && report.refusal) said.push(`Ближе всех к русскому тексту было «${readingName(next.reading)}», но и оно читается плохо.`);
    else if (next.certainty === 'unknown') return said;
    else if (next.certainty === 'high') said.push(`Уверенность высокая: следующее прочтение, «${readingName(next.reading)}», читается гораздо хуже.`);
    else if (next.certainty === 'middle') said.push(`Уверенность средняя: следующее прочтение, «${readingName(next.reading)}», отстаёт ненамного.`);
    else said.push(`Уверенность низкая: почти так же читается «${readingName(next.reading)}». Проверьте результат.`);
    return said;
  }

  function renderExplanation(report) {
    const top = $('explain-body');
    top.textContent = '';
    for (const sentence of plainWords(report)) {
      const e = document.createElement('p');
      e.textContent = sentence;
      top.append(e);
    }
    const body = document.createElement('details');
    body.id = 'explain-more';
    body.open = explainMore;
    body.addEventListener('toggle', () => {
      explainMore = body.open;
    });
    const summary = document.createElement('summary');
    summary.textContent = 'подробнее';
    body.append(summary);
    top.append(body);
    const p = (text) => {
      const e = document.createElement('p');
      e.textContent = text;
      body.append(e);
    };
    if (report.refusal) p('Отказ: ' + report.refusalCaption + '.');
    else if (report.kept) p('Признаков неверной кодировки нет: текст оставлен как есть.');
    else p('Выбрано: ' + readingName(report.reading) + '.');
    const undone = transfersFound(report.transfer);
    if (undone.length) p('Сначала сняты кодировки письма: ' + undone.join(', ') + '.');
    if (STEPS[report.step]) p(STEPS[report.step]);

    if (report.ranking) {
      const { ranking } = report;
      if (ranking.schemesRanked && ranking.schemeRival) {
        p(`Из семнадцати схем лучше всех читается схема ${ranking.schemeChosen}; ближайшая схема с другим результатом ` +
          `(${ranking.schemeRival}) отстаёт на ${bits(ranking.schemeLead)} бит.`);
      }
      body.append(rankingTable(report));
      p('Прочтение восстанавливает байты текста по виду, в котором он показан, и читает их в кодировке, в которой ' +
        'письмо было написано. Оценка — насколько правдоподобнее получается русский текст, чем случайные буквы ' +
        '(по модели сочетаний букв, без словаря).');
    }
    if (report.ordered) {
      const { ordered } = report;
      const s = ordered.sample;
      p(`Поиск по порядку: образец с байта ${s.start}, длина ${s.length}, старших байтов ${s.highBits}, букв ${s.letters}, ` +
        `концов слов ${s.wordEnds}. ` + (ordered.refusal === 0 ? `Выбрана схема ${ordered.scheme}.` : 'Схема не выбрана.'));
      if (ordered.macPartner) {
        p(`Схема ${ordered.firstAccepted} сравнена со схемой ${ordered.macPartner} (MacCyrillic): за заглавные буквы ` +
          `${ordered.capitalEvidence}, против ${ordered.counterEvidence}.`);
      }
      body.append(searchTable(report));
      p('Схемы проверяются по порядку, берётся первая подходящая. N — знаки без букв, L — длина разбора, W — слова, ' +
        'S — буквы в совпадениях со словарём, H — совпадения.');
    }
  }

  // The explanation is of the one decision on the text that the Decode of
  // the text shown was made from, asked of the worker once it is opened (and
  // again for another method), and kept with the step; there is none for a
  // text that no Decode made, that was refused or that was repaired by parts.
  function explain() {
    if (!$('explain').open || !readings || failure) return;
    const shown = current();
    if (!shown.input) return;
    if (shown.report && shown.report.method === method.value) {
      explaining = null;
      renderExplanation(shown.report.explanation);
      return;
    }
    explaining = { id: nextId++, step: shown, method: method.value };
    worker.postMessage({ type: 'explain', id: explaining.id, text: shown.input, method: method.value });
  }

  // The explanation of another text is never left in view.
  function clearExplanation() {
    explaining = null;
    $('explain-body').textContent = '';
    const placeholder = document.createElement('p');
    placeholder.textContent = current().refused ? EXPLAIN_REFUSED : EXPLAIN_PLACEHOLDER;
    $('explain-body').append(placeholder);
    explain();
  }

  // ---- wiring ----

  $('paste').addEventListener('click', paste);
  $('decode').addEventListener('click', decode);
  $('clear').addEventListener('click', clear);
  $('undo').addEventListener('click', undo);
  $('redo').addEventListener('click', redo);
  $('copy').addEventListener('click', copy);
  $('save').addEventListener('click', save);
  $('save-text').addEventListener('click', saveText);
  $('save-mail').addEventListener('click', saveMail);
  $('save-cancel').addEventListener('click', () => {
    hideSaveChoice();
    area.focus();
  });
  $('open').addEventListener('click', () => $('open-file').click());
  $('open-file').addEventListener('change', () => {
    const file = $('open-file').files[0];
    $('open-file').value = '';
    if (file) openFile(file);
  });
  $('cancel').addEventListener('click', () => {
    if (cancelJob()) setStatus('Расшифровка прервана: текст остался прежним.');
    area.focus();
  });
  $('refusal-close').addEventListener('click', () => {
    hideRefusal();
    area.focus();
  });
  $('try-sample').addEventListener('click', () => {
    putText($('help-sample').textContent, { caretAtEnd: true });
  });

  // Browsers copy a no-break space as a plain space, but in the sample it is
  // a letter (CP866 а is byte 0xA0), so the sample is copied as it stands;
  // the shown part of a long text, selected whole, copies the whole text.
  document.addEventListener('copy', (event) => {
    const selection = document.getSelection();
    let text = null;
    if (document.activeElement === area && isLarge(currentText()) && area.selectionStart === 0 &&
      area.selectionEnd === area.value.length) {
      text = Held.wholeText(currentText());
    } else if (selection.rangeCount && $('help-sample').contains(selection.getRangeAt(0).commonAncestorContainer)) {
      text = String(selection);
    }
    if (text === null) return;
    event.clipboardData.setData('text/plain', text);
    event.preventDefault();
  });

  $('explain').addEventListener('toggle', explain);
  area.addEventListener('scroll', scrollMarks);
  new ResizeObserver(placeMarks).observe(area);
  method.addEventListener('change', explain);
  area.addEventListener('input', edited);
  area.addEventListener('paste', onPaste);
  // The browser's own undo (from its menu) is the page's.
  const HISTORY_INPUTS = { historyUndo: undo, historyRedo: redo };
  area.addEventListener('beforeinput', (event) => {
    const walk = HISTORY_INPUTS[event.inputType];
    caretBefore = area.selectionStart;
    if (!walk) return;
    event.preventDefault();
    walk();
  });
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && !$('save-choice').hidden) {
      event.preventDefault();
      hideSaveChoice();
      area.focus();
      return;
    }
    if (event.key === 'Escape' && !$('refusal').hidden) {
      event.preventDefault();
      hideRefusal();
      area.focus();
      return;
    }
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
    const key = event.key.toLowerCase();
    if (event.key === 'Enter') {
      event.preventDefault();
      decode();
    } else if ((key === 'z' || key === 'y') && event.target.tagName !== 'SELECT') {
      event.preventDefault();
      if (key === 'y' || event.shiftKey) redo();
      else undo();
    }
  });

  // A file dragged over the page is taken wherever it is let go.
  const carriesFiles = (event) => event.dataTransfer && Array.from(event.dataTransfer.types).includes('Files');
  document.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    $('drop-hint').hidden = false;
  });
  document.addEventListener('dragleave', (event) => {
    if (!event.relatedTarget) $('drop-hint').hidden = true;
  });
  document.addEventListener('drop', (event) => {
    $('drop-hint').hidden = true;
    if (!carriesFiles(event)) return;
    event.preventDefault();
    if (event.dataTransfer.files.length) openFile(event.dataTransfer.files[0]);
  });
  window.addEventListener('pagehide', () => {
    if (keepTimer) keepNow();
  });

  let kept = '';
  try {
    kept = sessionStorage.getItem(SESSION_KEY) || '';
  } catch (e) {
    // nothing kept
  }
  const caret = kept.replace(/\r\n?/g, '\n').length;
  history = CyrHistory.createHistory(step(kept, { selection: [caret, caret] }));
  if (kept) show(current());
  updateHistoryButtons();
  startWorker();
})();
