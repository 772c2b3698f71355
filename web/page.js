// The page's commands over the text area: Paste, Decode, Clear, Undo, Copy,
// Save and a mail file dropped or opened; the refusal panel, the progress of a
// long decode, the explanation, and the text kept for a reload. The engine
// runs in a worker made from CYR_WORKER_SOURCE, so the page never waits for it.
(function () {
  'use strict';

  // A text longer than this is not put into the text area, where every
  // keystroke would cost a noticeable pause: the area shows its beginning,
  // and the whole is kept for Decode, Copy and Save.
  const LARGE_TEXT = 300000;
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
  const fileUnreadable = (name) => ({ caption: UI.CANNOT_CAPTION, text: `Не удается прочитать файл «${name}».` });
  const engineFailed = (reason) => ({
    caption: 'Декодер не загрузился',
    text: `Расшифровка в этом браузере не работает (${reason}). Откройте страницу в свежей версии Chrome, Firefox, Edge или Safari.`,
  });
  const engineError = (reason) => ({ caption: UI.CANNOT_CAPTION, text: `Декодер не справился с текстом: ${reason}.` });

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
  };
  const LOADING = 'Декодер загружается…';
  const SCHEME_UNCHANGED = 4;

  const $ = (id) => document.getElementById(id);
  const area = $('text');
  const method = $('method');

  let worker = null;
  let readings = null;   // every reading, once the engine is ready
  let failure = null;    // why the engine did not load
  let whole = null;      // the text while it is too long for the text area
  let version = 0;       // counts changes of the text
  let undoText = null;   // the text before the last command
  let commandText = '';  // what the text area showed when the last command had run
  let nativeUndos = 0;   // the browser's undo steps taken since the user's last edit
  let lastRepair = null; // { input, version }: what the last repair was made from
  let fileName = null;   // the file the text came from
  let job = null;        // the request the worker is working on for the page
  let explainId = 0;
  let nextId = 1;
  let progressTimer = 0;
  let keepTimer = 0;

  const currentText = () => (whole !== null ? whole : area.value);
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

  // The end of a part of `text` that does not split a surrogate pair.
  function partEnd(text, end) {
    const last = text.charCodeAt(end - 1);
    return last >= 0xd800 && last <= 0xdbff ? end - 1 : end;
  }

  function show(text, caretAtEnd) {
    if (text.length > LARGE_TEXT) {
      whole = text;
      area.value = text.slice(0, partEnd(text, SHOWN_PART));
      area.readOnly = true;
      $('large-note').textContent = `Текст слишком длинный для правки в этом поле (${count(text.length)} знаков), ` +
        `поэтому здесь показано только его начало. «${UI.DECODE}», «Копировать» и «Сохранить» работают со всем текстом.`;
      $('large-note').hidden = false;
    } else {
      whole = null;
      area.readOnly = false;
      area.value = text;
      $('large-note').hidden = true;
    }
    commandText = area.value;
    nativeUndos = 0;
    area.focus();
    const caret = caretAtEnd && whole === null ? area.value.length : 0;
    area.setSelectionRange(caret, caret);
    if (!caretAtEnd) area.scrollTop = 0;
  }

  function changed() {
    ++version;
    cancelJob();
    keep();
  }

  // Undo of a command is offered while the text is as the command left it.
  const updateUndo = () => {
    $('undo').disabled = undoText === null || area.value !== commandText;
  };

  // A command replaces the whole text; Undo brings back the text before it.
  // (The browser's own undo would take seconds to record a long text.)
  function putText(text, caretAtEnd, before = currentText()) {
    show(text, caretAtEnd);
    changed();
    undoText = before === text ? null : before;
    updateUndo();
  }

  function undo() {
    if (undoText === null || area.value !== commandText) return;
    const text = undoText;
    hideRefusal();
    putText(text, false);
    undoText = null;
    updateUndo();
    setStatus('');
  }

  function edited(event) {
    if (event.inputType === 'historyUndo') ++nativeUndos;
    else if (event.inputType === 'historyRedo') --nativeUndos;
    else nativeUndos = 0;
    ++version;
    updateUndo();
    hideRefusal();
    cancelJob();
    keep();
  }

  // Ctrl+Z first undoes the user's own edits, with the browser's undo; once
  // the text is back to what the last command left, it undoes the command.
  // The browser's history from before a command no longer fits the text,
  // so it is never replayed.
  function historyAllowed(redo) {
    return redo ? nativeUndos > 0 || area.value !== commandText : area.value !== commandText;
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
    job = { id: nextId++, onDone };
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
    if (message.id === explainId && message.type === 'done') {
      renderExplanation(message.explanation);
      return;
    }
    if (!job || message.id !== job.id) return;
    if (message.type === 'progress') {
      showProgress(message.done);
      return;
    }
    const { onDone } = job;
    endJob();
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

  // What was done to the text (or to a mail message's header block).
  function repairDone(decision) {
    const undone = transfersFound(decision.transfer);
    const kept = readings[decision.reading].scheme === SCHEME_UNCHANGED;
    if (kept && undone.length) return `сняты кодировки письма (${undone.join(', ')}), буквы менять не понадобилось`;
    if (kept) return 'буквы менять не понадобилось';
    return readingName(decision.reading) + (undone.length ? `; сняты кодировки письма (${undone.join(', ')})` : '');
  }

  function repairStatus(result, unchanged) {
    if (unchanged) return 'Текст уже читается правильно: менять в нём нечего.';
    const header = result.header ? ` Заголовки письма расшифрованы отдельно: ${repairDone(result.header)}.` : '';
    return `Текст расшифрован: ${repairDone(result)}.${header}`;
  }

  function applyRepair(result, input, before, prefix) {
    if (result.refusal) {
      setStatus(prefix);
      showRefusal(result.refusal);
      return;
    }
    const unchanged = result.text === input;
    putText(result.text, false, before);
    lastRepair = { input, version };
    setStatus(prefix + repairStatus(result, unchanged));
    if ($('explain').open) renderExplanation(result.explanation);
  }

  // ---- the commands ----

  function decode() {
    if (job) return;  // the text is being decoded already
    hideRefusal();
    const input = currentText();
    startJob({ type: 'repair', text: input }, (result) => applyRepair(result, input, input, ''));
  }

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
      fileName = file.name;
      const opened = `Файл «${file.name}» прочитан как ${FILE_FORMS[result.form]}. `;
      if (result.refusal) putText(result.read, false);
      applyRepair(result, result.read, result.read, opened);
    }, [bytes]);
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
    fileName = null;
    putText(text, true);
    setStatus('');
  }

  // Ctrl+V: the browser inserts what fits the text area; a text that would
  // make it too long is taken in whole by the page.
  function onPaste(event) {
    const pasted = event.clipboardData.getData('text/plain');
    const start = area.selectionStart;
    const end = area.selectionEnd;
    if (whole === null && area.value.length - (end - start) + pasted.length <= LARGE_TEXT) return;
    event.preventDefault();
    hideRefusal();
    fileName = null;
    putText(whole !== null ? pasted : area.value.slice(0, start) + pasted + area.value.slice(end), true);
    setStatus('');
  }

  function clear() {
    hideRefusal();
    fileName = null;
    putText('', false);
    setStatus('');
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
    const text = currentText();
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

  function saveName() {
    if (!fileName) return 'письмо.txt';
    const base = fileName.replace(/\.[^.]*$/, '') || fileName;
    return /\.txt$/i.test(fileName) ? `${base} (UTF-8).txt` : `${base}.txt`;
  }

  // Saves the whole text as UTF-8 with a byte-order mark, by which every
  // editor, old Windows Notepad included, knows it for UTF-8.
  function save() {
    hideRefusal();
    const name = saveName();
    const url = URL.createObjectURL(new Blob(['\uFEFF', currentText()], { type: 'text/plain;charset=utf-8' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    setStatus(`Текст сохраняется в файл «${name}» (UTF-8).`);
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

  function placeVerdict(place, report) {
    const { ranking } = report;
    const r = readings[place.reading];
    if (place.reading === report.reading) return 'выбрано';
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

  function rankingTable(report) {
    return table('ranking', ['Место', 'Прочтение', 'Показан как → написан в', 'Оценка, бит', 'Итог'], [1, 2, 4],
      report.ranking.places.map((place, i) => {
        const r = readings[place.reading];
        return {
          className: place.reading === report.reading ? 'chosen' : place.score === null ? 'not-tried' : '',
          cells: [i + 1, readingName(place.reading), `${r.view} → ${r.encoding}${r.passes > 1 ? ' (дважды)' : ''}`,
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

  function renderExplanation(report) {
    const body = $('explain-body');
    body.textContent = '';
    const p = (text) => {
      const e = document.createElement('p');
      e.textContent = text;
      body.append(e);
    };
    if (report.refusal) p('Отказ: ' + report.refusalCaption + '.');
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

  // While the text area still holds what a repair made, the explanation is
  // about the text it was made from.
  function explain() {
    if (!$('explain').open || !readings || failure) return;
    const subject = lastRepair && lastRepair.version === version ? lastRepair.input : currentText();
    explainId = nextId++;
    worker.postMessage({ type: 'explain', id: explainId, text: subject, method: method.value });
  }

  // ---- wiring ----

  $('paste').addEventListener('click', paste);
  $('decode').addEventListener('click', decode);
  $('clear').addEventListener('click', clear);
  $('undo').addEventListener('click', undo);
  $('copy').addEventListener('click', copy);
  $('save').addEventListener('click', save);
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
    hideRefusal();
    fileName = null;
    putText($('help-sample').textContent, true);
    setStatus('');
  });

  // Browsers copy a no-break space as a plain space, but in the sample it is
  // a letter (CP866 а is byte 0xA0), so the sample is copied as it stands;
  // the shown part of a long text, selected whole, copies the whole text.
  document.addEventListener('copy', (event) => {
    const selection = document.getSelection();
    let text = null;
    if (document.activeElement === area && whole !== null && area.selectionStart === 0 && area.selectionEnd === area.value.length) {
      text = whole;
    } else if (selection.rangeCount && $('help-sample').contains(selection.getRangeAt(0).commonAncestorContainer)) {
      text = String(selection);
    }
    if (text === null) return;
    event.clipboardData.setData('text/plain', text);
    event.preventDefault();
  });

  $('explain').addEventListener('toggle', explain);
  method.addEventListener('change', explain);
  area.addEventListener('input', edited);
  area.addEventListener('paste', onPaste);
  area.addEventListener('beforeinput', (event) => {
    const history = { historyUndo: false, historyRedo: true }[event.inputType];
    if (history !== undefined && !historyAllowed(history)) event.preventDefault();
  });
  document.addEventListener('keydown', (event) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
    const key = event.key.toLowerCase();
    if (event.key === 'Enter') {
      event.preventDefault();
      decode();
    } else if (event.target === area && (key === 'z' || key === 'y')) {
      const redo = key === 'y' || event.shiftKey;
      if (historyAllowed(redo)) return;
      event.preventDefault();
      if (!redo) undo();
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

  try {
    const kept = sessionStorage.getItem(SESSION_KEY);
    if (kept && !area.value) show(kept, true);
  } catch (e) {
    // nothing kept
  }
  startWorker();
})();
