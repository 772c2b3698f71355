// The page's commands: Paste, Decode, Clear and Undo over the text area, the
// refusal panel, the explanation and the help and About texts.
(function () {
  'use strict';

  const CLIPBOARD_EMPTY = {
    caption: 'Не удается выполнить операцию',
    text: 'Буфер обмена (клипборд) пуст. Необходимо сначала скопировать туда текст из другого приложения.',
  };
  const CLIPBOARD_DENIED = {
    caption: 'Не удается выполнить операцию',
    text: 'Браузер не разрешил странице прочитать буфер обмена. Щёлкните в поле текста и нажмите Ctrl+V (на Mac — Cmd+V).',
  };
  const VERDICTS = {
    'not-tried': 'не проверялась',
    'no-letters': 'нет русских букв',
    'too-many-no-letters': 'слишком много знаков без букв',
    'no-tier': 'мало совпадений со словарём',
    'tier-1': 'подходит (ступень 1)',
    'tier-2': 'подходит (ступень 2)',
    'tier-3': 'подходит (ступень 3)',
  };
  const SESSION_KEY = 'cyrdecode-text';

  const $ = (id) => document.getElementById(id);
  const area = $('text');
  const detector = $('detector');
  let engine = null;
  let undoText = null;
  let setText = null;  // the text the last command put in, while the user has not changed it
  let lastDecode = null;

  function showRefusal(message) {
    $('refusal-caption').textContent = message.caption;
    $('refusal-text').textContent = message.text;
    $('refusal').hidden = false;
  }

  function hideRefusal() {
    $('refusal').hidden = true;
  }

  function setStatus(text) {
    $('status').textContent = text;
  }

  function remember() {
    try {
      sessionStorage.setItem(SESSION_KEY, area.value);
    } catch (e) {
      // storage may be off (private windows, file:// in some browsers); the text area still holds the text
    }
  }

  // Replaces the whole text, keeping the one before for Undo. (The browser's
  // editing commands would keep it for Ctrl+Z too, but take seconds on a long
  // letter; Ctrl+Z right after a command is Undo instead.)
  function replaceText(text, caretAtEnd) {
    if (text !== area.value) {
      undoText = area.value;
      $('undo').disabled = false;
      area.value = text;
      setText = text;
    }
    area.focus();
    const caret = caretAtEnd ? area.value.length : 0;
    area.setSelectionRange(caret, caret);
    if (!caretAtEnd) area.scrollTop = 0;
    remember();
  }

  // Columns whose values are words are aligned left, numbers right.
  function table(titles, textColumns, rows) {
    const t = document.createElement('table');
    const head = t.createTHead().insertRow();
    titles.forEach((title, i) => {
      const th = document.createElement('th');
      th.textContent = title;
      if (textColumns.includes(i)) th.className = 'text';
      head.append(th);
    });
    const body = t.createTBody();
    for (const { cells, className } of rows) {
      const row = body.insertRow();
      if (className) row.className = className;
      cells.forEach((value, i) => {
        const cell = row.insertCell();
        cell.textContent = value;
        if (textColumns.includes(i)) cell.className = 'text';
      });
    }
    return t;
  }

  const bits = (quarterBits) => (quarterBits / 4).toFixed(2);

  function rankingTable(report) {
    const { places, chosen, rival } = report.ranking;
    return table(['Место', '№', 'Схема', 'Оценка, бит', 'Отрыв, бит', 'Буквы', 'Цена, бит', 'N', 'S', 'Заглавные внутри слов'], [2],
      places.map((r, i) => ({
        className: r.number === chosen ? 'chosen' : r.number === rival ? 'rival' : '',
        cells: [i + 1, r.number, r.description, bits(r.score), bits(r.margin), r.events, r.cost, r.noLetters,
          r.wordScore, r.innerCapitals],
      })));
  }

  function searchTable(report) {
    return table(['№', 'Схема', 'N', 'L', 'W', 'S', 'H', 'Итог'], [1, 7],
      report.search.schemes.map((s) => ({
        className: report.scheme && s.number === report.scheme.number ? 'chosen' : s.verdict === 'not-tried' ? 'not-tried' : '',
        cells: [s.number, s.description, s.noLetters, s.length, s.words, s.score, s.hits, VERDICTS[s.verdict]],
      })));
  }

  function renderExplain(report) {
    const body = $('explain-body');
    body.textContent = '';
    const p = (text) => {
      const e = document.createElement('p');
      e.textContent = text;
      body.append(e);
    };
    const s = report.sample;
    if (report.refusal) p('Отказ: ' + report.refusal.caption + '.');
    else p('Выбрана схема ' + report.scheme.number + ': ' + report.scheme.description + '.');
    p('Образец: с байта ' + s.start + ', длина ' + s.length + ', старших байтов ' + s.highBits +
      ', букв ' + s.letters + ', концов слов ' + s.wordEnds + '.');
    if (report.ranking) {
      const { places, chosen, rival, lead } = report.ranking;
      if (!places.length) return;
      if (!chosen) p('Ни одна схема не даёт текста, похожего на русский.');
      else if (rival) {
        p('Схема ' + chosen + ' опережает ближайшую схему с другим результатом (' + rival + ') на ' + bits(lead) + ' бит' +
          (report.refusal ? ': этого мало, чтобы выбрать её.' : '.'));
      }
      body.append(rankingTable(report));
      p('Оценка — насколько правдоподобнее русский текст, чем случайные буквы; буквы и их цена — по модели сочетаний ' +
        'трёх букв; N — знаки без букв; S — буквы в совпадениях со словарём.');
      return;
    }
    const search = report.search;
    if (search.macPartner) {
      p('Схема ' + search.firstAccepted + ' сравнена со схемой ' + search.macPartner +
        ' (MacCyrillic): за заглавные буквы ' + search.capitalEvidence + ', против ' + search.counterEvidence + '.');
    }
    body.append(searchTable(report));
    p('Схемы проверяются по порядку, берётся первая подходящая. N — знаки без букв, L — длина разбора, W — слова, ' +
      'S — буквы в совпадениях со словарём, H — совпадения.');
  }

  // While the text area still holds what Decode made of a text, the
  // explanation is about that text.
  function explain() {
    if (!engine || !$('explain').open) return;
    const subject = lastDecode && area.value === lastDecode.output ? lastDecode.input : area.value;
    renderExplain(engine.explain(subject, Number(detector.value)));
  }

  function decode() {
    if (!engine) return;
    hideRefusal();
    explain();
    const result = engine.decode(area.value, Number(detector.value));
    if (result.refusal) {
      setStatus('');
      showRefusal(result.refusal);
      return;
    }
    lastDecode = { input: area.value, output: result.text };
    replaceText(result.text, false);
    setStatus('Текст расшифрован: схема ' + result.scheme.number + ' (' + result.scheme.description + ').');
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
    replaceText(text, true);
    setStatus('');
  }

  function clear() {
    hideRefusal();
    replaceText('', false);
    setStatus('');
  }

  function undo() {
    if (undoText === null) return;
    const text = undoText;
    hideRefusal();
    replaceText(text, false);
    undoText = null;
    $('undo').disabled = true;
    setStatus('');
  }

  function showTexts() {
    const paragraphs = engine.helpText().split('\r\n\r\n');
    const help = $('help-text');
    paragraphs.forEach((text, i) => {
      const e = document.createElement('p');
      e.textContent = text;
      if (i === 4) {
        e.className = 'sample';
        e.id = 'help-sample';
      }
      help.append(e);
    });
    const about = engine.about();
    $('about-caption').textContent = about.caption;
    $('about-body').textContent = about.body;
  }

  $('paste').addEventListener('click', paste);
  $('decode').addEventListener('click', decode);
  $('clear').addEventListener('click', clear);
  $('undo').addEventListener('click', undo);
  $('refusal-close').addEventListener('click', () => {
    hideRefusal();
    area.focus();
  });
  $('try-sample').addEventListener('click', () => {
    hideRefusal();
    replaceText($('help-sample').textContent, true);
  });
  // Browsers copy a no-break space as a plain space, but in the sample it is
  // a letter (CP866 а is byte 0xA0), so the sample is copied as it stands.
  document.addEventListener('copy', (event) => {
    const selection = document.getSelection();
    if (!selection.rangeCount || !$('help-sample').contains(selection.getRangeAt(0).commonAncestorContainer)) return;
    event.clipboardData.setData('text/plain', String(selection));
    event.preventDefault();
  });
  $('explain').addEventListener('toggle', explain);
  detector.addEventListener('change', explain);
  area.addEventListener('input', () => {
    hideRefusal();
    remember();
  });
  area.addEventListener('keydown', (event) => {
    if (!(event.ctrlKey || event.metaKey)) return;
    if (event.key === 'Enter') {
      event.preventDefault();
      decode();
    } else if (event.key.toLowerCase() === 'z' && !event.shiftKey && undoText !== null && area.value === setText) {
      event.preventDefault();
      undo();
    }
  });

  try {
    const kept = sessionStorage.getItem(SESSION_KEY);
    if (kept && !area.value) area.value = kept;
  } catch (e) {
    // nothing kept
  }

  CyrEngine.loadEngine(CyrDecoderModule).then((loaded) => {
    engine = loaded;
    showTexts();
    $('decode').disabled = false;
    document.body.dataset.ready = 'true';
  });
})();
