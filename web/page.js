// The page around the game: the terminal widget's font sized so that the
// game's biggest screens fit the window, on-screen keys on touch screens,
// the game loaded beside it with a line saying how far, full screen with
// the keyboard taken (so that Ctrl+W reaches the game too), the save shown
// as it changes here or in another tab (the code itself where the browser
// keeps nothing), a question before the page is left while a game runs, a
// reader mode for screen readers, and the page kept for starting again at
// once, offline too, with word of a new version.
'use strict';

(function () {
  // Level 7's maze under its header is the tallest screen, the narration of
  // the longest stories the widest.
  var COLUMNS = 80;
  // A watched run's status line has a row of its own below the game's.
  var ROWS = QbxViewer.watching ? 33 : 32;
  // Below this the glyphs cannot be read: the widget gets fewer cells, and
  // the game says how many it needs.
  var SMALLEST_FONT = 7;
  var LARGEST_FONT = 24;
  // The colours of the Windows console the game was made for, in ANSI
  // order, each raised (same hue, brighter or paler) where it was hard to
  // read on black: the dark ones reach 4.5:1 against it, the bright ones
  // 7:1, so that they stay apart from the dark ones.
  var THEME = {
    foreground: '#c0c0c0', background: '#000000', cursor: '#c0c0c0',
    black: '#000000', red: '#eb0000', green: '#008800', yellow: '#808000',
    blue: '#5e5eff', magenta: '#ce00ce', cyan: '#008282', white: '#c0c0c0',
    brightBlack: '#808080', brightRed: '#ff5e5e', brightGreen: '#00ff00', brightYellow: '#ffff00',
    brightBlue: '#8888ff', brightMagenta: '#ff29ff', brightCyan: '#00ffff', brightWhite: '#ffffff',
  };
  var FONTS = '"Noto Sans Mono CJK SC", "Sarasa Mono SC", "WenQuanYi Zen Hei Mono", "Source Han Mono SC", ' +
              '"NSimSun", "SimSun", "MS Gothic", "Menlo", "Consolas", "DejaVu Sans Mono", monospace';
  var TOUCH_KEYS_KEY = 'qbx.touchKeys';
  var TOUCH_HINT = '两指同按是组合键 · 轻点 Ctrl 锁定给下一个键 · 0 存档';

  var notice = document.getElementById('notice');
  var loading = document.getElementById('loading');
  var progress = document.getElementById('loading-progress');
  var running = false;

  // The page's own line: trouble, or news (`kind` 'news') for the player.
  function tell(text, kind) {
    notice.textContent = text;
    notice.className = kind || '';
    notice.hidden = false;
  }

  function stopLoading() { loading.hidden = true; }

  // No game runs (any more): the notice says why.
  function stopped(text) {
    running = false;
    stopLoading();
    tell(text);
  }

  function unavailable(why) {
    stopped('游戏无法在这个浏览器里运行:' + why + '请换用新版的 Chrome、Edge、Firefox 或 Safari。');
  }

  // The browser is fine; a file of the game did not arrive whole.
  function notLoaded(file, why) {
    stopped('本页没能载入游戏(' + file + (why ? ':' + why : '') + '),请检查网络后刷新本页。');
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    unavailable('它不支持 WebAssembly(或已被关闭)。');
    return;
  }

  // The game's code is fetched and compiled (the browser compiles on
  // threads of its own) while the page sets up the terminal.
  var gameCode = fetchWasm('qbx.wasm').then(function (bytes) {
    return WebAssembly.compile(bytes).catch(function () { throw new Error('文件已损坏'); });
  });
  gameCode.catch(function () { /* told when the game asks for it */ });

  var term = new Terminal({
    cols: COLUMNS, rows: ROWS, scrollback: 0,
    fontFamily: FONTS, fontSize: LARGEST_FONT, theme: THEME,
    cursorBlink: false, allowProposedApi: false,
  });
  term.open(document.getElementById('terminal'));
  var cells = term.element.querySelector('.xterm-screen');
  var area = document.getElementById('screen');

  var touchScreen = window.matchMedia('(pointer: coarse)').matches;
  var touchKeys = null;
  var keysPanel = document.getElementById('keys');

  var saveLine = savedCodeLine();
  var keyboardLocked = false;
  var gameConsole = QbxConsole.create(term, {
    saved: saveLine.stored,
    notSaved: saveLine.notStored,
    typedAhead: showTypedAhead,
    waiting: function () { if (announcer) announcer.waiting(); },
    keyboardLocked: function () { return keyboardLocked; },
    gameOver: function (status, message) {
      stopped((message ? message + ' ' : '') + '游戏已结束,刷新本页可以重新开始。');
    },
    lineStarted: function () {
      if (!touchKeys) return;
      touchKeys.typing(true);
      refocus();  // the soft keyboard comes up where the browser allows it without a tap
    },
    lineEnded: function () {
      if (!touchKeys) return;
      touchKeys.typing(false);
      if (document.activeElement === term.textarea) refocus();  // and goes down
    },
  });
  var viewer = QbxViewer.create(term, {
    tell: tell, bar: document.getElementById('bar'), controls: document.getElementById('save-line'),
    hint: document.getElementById('hint'), screen: area,
  });
  window.qbxPage = { term: term, console: gameConsole, viewer: viewer };
  var announcer = readerMode();

  // The widget's text field takes its input mode (soft keyboard or none)
  // when it gets the focus.
  function refocus() {
    term.textarea.blur();
    term.focus();
  }

  // The on-screen keys on a screen that can be touched: shown or put away
  // by the player (remembered), shown at first where the screen is the
  // pointer. Until the player chose, a keyboard's key puts them away until
  // the screen is touched again.
  function offerTouchKeys() {
    var toggle = document.getElementById('touch-toggle');
    if (!touchScreen && !(navigator.maxTouchPoints > 0)) return showTouchKeys(false);
    var chosen = rememberedTouchKeys();
    var wanted = chosen === null ? touchScreen : chosen;
    var byKeyboard = false;
    function show(on) {
      showTouchKeys(on);
      toggle.textContent = on ? '隐藏屏幕按键' : '显示屏幕按键';
      toggle.setAttribute('aria-pressed', String(on));
    }
    toggle.hidden = false;
    toggle.addEventListener('click', function () {
      chosen = wanted = keysPanel.hidden;
      byKeyboard = false;
      rememberTouchKeys(wanted);
      show(wanted);
      term.focus();
    });
    window.addEventListener('keydown', function (event) {
      if (chosen !== null || keysPanel.hidden || !event.isTrusted || QbxConsole.typingByText(event)) return;
      byKeyboard = true;
      show(false);
    }, true);
    window.addEventListener('pointerdown', function (event) {
      if (!byKeyboard || event.pointerType !== 'touch') return;
      byKeyboard = false;
      show(wanted);
    }, true);
    show(wanted);
  }

  // Whether the player chose to see the keys; null before any choice.
  function rememberedTouchKeys() {
    try {
      var kept = window.localStorage.getItem(TOUCH_KEYS_KEY);
      if (kept !== null) return kept === 'shown';
    } catch (e) { /* storage refused */ }
    return null;
  }

  function rememberTouchKeys(shown) {
    try { window.localStorage.setItem(TOUCH_KEYS_KEY, shown ? 'shown' : 'hidden'); } catch (e) { /* not kept */ }
  }

  function showTouchKeys(on) {
    document.body.classList.toggle('touch', on);
    keysPanel.hidden = !on;
    hint.textContent = on ? TOUCH_HINT : hintText;
    if (on && !touchKeys) {
      touchKeys = QbxTouchKeys.create(keysPanel, gameConsole, {
        layoutChanged: fit,
        openKeyboard: refocus,
        canPaste: function () { return !!(navigator.clipboard && navigator.clipboard.readText); },
        paste: function () {
          navigator.clipboard.readText().then(gameConsole.paste, function () { /* the player said no */ });
        },
      });
      touchKeys.typing(gameConsole.typingLine());
    }
    fit();
  }

  // The cell size of the widget as drawn now, in CSS pixels.
  function cell() {
    var drawn = cells.getBoundingClientRect();
    return { width: drawn.width / term.cols, height: drawn.height / term.rows };
  }

  // The largest font (in quarter pixels) at which all the game's columns
  // and rows fit the room left for the terminal; below the smallest
  // legible one, as many cells as fit.
  var fittedRoom = null;
  var probe = null;
  function fit() {
    var frame = term.element.parentElement;
    var width = area.clientWidth - (frame.offsetWidth - cells.offsetWidth);
    var height = area.clientHeight - (frame.offsetHeight - cells.offsetHeight);
    if (width <= 0 || height <= 0) return;
    var size = cell();
    var fitsNow = COLUMNS * size.width <= width && ROWS * size.height <= height;
    // Each new font size costs the widget a measuring and a repaint: the
    // same room keeps the font that fits it, and a new room gets the size
    // found on a cell of our own.
    if (fittedRoom !== width + 'x' + height || !fitsNow) {
      fittedRoom = width + 'x' + height;
      var font = largestFittingFont(width, height);
      for (var tries = 0; tries < 16; ++tries) {
        if (font !== term.options.fontSize) term.options.fontSize = font;
        size = cell();
        if (font <= SMALLEST_FONT || (COLUMNS * size.width <= width && ROWS * size.height <= height)) break;
        font -= 0.25;  // the widget rounds cells to whole device pixels
      }
    }
    var columns = Math.max(1, Math.min(COLUMNS, Math.floor(width / size.width)));
    var rows = Math.max(1, Math.min(ROWS, Math.floor(height / size.height)));
    if (!newSize && columns === term.cols && rows === term.rows) return;
    resizeWidget(columns, rows);
  }

  // Rows wider than a narrowed widget are wrapped anew by xterm.js, which
  // (with no scrollback) then draws the screen's rows rotated by one. The
  // game paints the whole screen after a new size anyway: a running game's
  // widget is emptied first, and resized once that is parsed.
  var newSize = null;
  function resizeWidget(columns, rows) {
    if (!running) {
      term.resize(columns, rows);
      gameConsole.resized();
      return;
    }
    var clearing = newSize !== null;
    newSize = { columns: columns, rows: rows };
    if (clearing) return;
    term.write('\x1b[H\x1b[2J', function () {
      term.resize(newSize.columns, newSize.rows);
      newSize = null;
      gameConsole.resized();
    });
  }

  // The cell of a font size as the widget measures it ('W' 32 times; rows
  // of whole device pixels), on an element of our own: trying sizes there
  // lays out nothing else.
  function cellAt(font) {
    if (!probe) {
      probe = document.createElement('span');
      probe.className = 'xterm-char-measure-element';
      probe.setAttribute('aria-hidden', 'true');
      probe.style.fontFamily = FONTS;
      probe.textContent = 'W'.repeat(32);
      term.element.appendChild(probe);
    }
    probe.style.fontSize = font + 'px';
    var ratio = window.devicePixelRatio || 1;
    return { width: probe.offsetWidth / 32, height: Math.ceil(probe.offsetHeight * ratio) / ratio };
  }

  // The largest font, in quarter pixels, whose cells fit the room.
  function largestFittingFont(width, height) {
    var fits = function (quarters) {
      var size = cellAt(quarters / 4);
      return COLUMNS * size.width <= width && ROWS * size.height <= height;
    };
    var low = SMALLEST_FONT * 4;
    var high = LARGEST_FONT * 4;
    while (low < high) {
      var middle = Math.ceil((low + high) / 2);
      if (fits(middle)) low = middle; else high = middle - 1;
    }
    return low / 4;
  }

  var hint = document.getElementById('hint');
  var hintText = hint.textContent;
  // Whatever changes the room left (a line appearing under the terminal,
  // the keys, the window), the font follows before the next paint.
  if (window.ResizeObserver) new ResizeObserver(function () { fit(); }).observe(area);
  window.addEventListener('resize', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  if (document.fonts) document.fonts.ready.then(fit);

  // A watched run has the viewer's buttons instead.
  if (!viewer.watching) offerTouchKeys();

  // Clicks anywhere on the page give the keys back to the game.
  document.addEventListener('mouseup', function () { if (!window.getSelection().toString()) term.focus(); });

  var fullScreen = document.getElementById('full-screen');
  var game = document.getElementById('game');
  if (!game.requestFullscreen) fullScreen.hidden = true;
  fullScreen.addEventListener('click', function () {
    game.requestFullscreen()
      .then(function () {
        // Without the lock the browser keeps Ctrl+W for itself.
        if (navigator.keyboard && navigator.keyboard.lock)
          return navigator.keyboard.lock().then(function () { keyboardLocked = true; });
      })
      .catch(function () { /* the browser said no: the page stays as it is */ })
      .finally(function () { term.focus(); });
  });
  document.addEventListener('fullscreenchange', function () {
    fit();
    if (document.fullscreenElement) return;
    keyboardLocked = false;
    if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
  });


  window.addEventListener('beforeunload', function (event) {
    if (!running || viewer.watching) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // The game's code, fetched here so that the loading line can say how far.
  function fetchWasm(url) {
    return fetch(url, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      var total = Number(response.headers.get('content-length')) || 0;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader();
      var parts = [];
      var got = 0;
      return (function next() {
        return reader.read().then(function (part) {
          if (part.done) return new Blob(parts).arrayBuffer();
          parts.push(part.value);
          got += part.value.length;
          // A compressed transfer counts fewer bytes than arrive.
          progress.textContent = '正在载入游戏……' +
            (total ? Math.min(99, Math.floor(got * 100 / total)) + '%' : Math.round(got / 1024) + ' KB');
          return next();
        });
      })();
    });
  }

  window.Module = {
    qbxConsole: gameConsole,
    qbxViewer: viewer,
    print: function (text) { window.console.log(text); },
    printErr: function (text) { window.console.warn(text); },
    instantiateWasm: function (imports, receive) {
      gameCode
        .then(function (module) {
          return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); },
                                                               function () { throw new Error('文件已损坏'); });
        })
        .catch(function (error) {
          notLoaded('qbx.wasm', /^HTTP|损坏/.test(error.message) ? error.message : '网络中断');
        });
      return {};
    },
    onRuntimeInitialized: function () {
      running = true;
      stopLoading();
      keepForOffline();
    },
    onAbort: function (what) { stopped('游戏出错停止了(' + what + '),刷新本页可以重新开始。'); },
  };
  var script = document.createElement('script');
  script.src = 'qbx.js';
  script.onerror = function () { notLoaded('qbx.js', ''); };
  document.body.appendChild(script);
  term.focus();

  // The save code as kept in the browser, or, where the browser keeps
  // nothing, the code itself for the player to write down: shown, ready to
  // select and copy, as long as the page is open. Another tab's save shows
  // as the code kept now.
  function savedCodeLine() {
    var line = document.getElementById('save');
    var label = document.getElementById('save-label');
    var code = document.getElementById('save-code');
    var copy = document.getElementById('save-copy');
    var notStoredYet = true;
    var shown = null;

    function show(text, stored) {
      shown = text;
      label.textContent = stored ? '存档码(./file/userdata.txt):' : '存档码(浏览器没能保存,请记下):';
      line.classList.toggle('unsaved', !stored);
      code.textContent = text;
      line.hidden = false;
    }

    copy.addEventListener('click', function () {
      var text = code.textContent;
      var copied = navigator.clipboard && navigator.clipboard.writeText ? navigator.clipboard.writeText(text)
                                                                         : Promise.reject(new Error());
      copied.catch(function () {
        // Without the clipboard: the code selected for the player's own Ctrl+C.
        window.getSelection().selectAllChildren(code);
      }).then(function () { copy.textContent = '已复制'; });
    });

    window.addEventListener('storage', function (event) {
      if (event.key !== QbxConsole.SAVE_KEY) return;
      var kept = null;
      try { kept = window.localStorage.getItem(QbxConsole.SAVE_KEY); } catch (e) { /* refused meanwhile */ }
      if (kept === null || kept === shown) return;
      show(kept, true);
      tell('另一个标签页存了档,存档码已换成 ' + kept + ';在本页存档会换回本页的进度。');
    });

    return {
      stored: function (text) { show(text, true); copy.textContent = '复制'; },
      notStored: function (text) {
        show(text, false);
        copy.textContent = '复制';
        if (!notStoredYet) return;
        notStoredYet = false;
        tell('浏览器不允许本页保存数据:存档只在本次游戏中有效,请记下下方的存档码。');
      },
    };
  }

  // For a screen reader: the page's own live region tells the game's
  // screens. The toggle is remembered; `?reader=1` in the address turns it
  // on for that visit (`?reader=0` off).
  function readerMode() {
    var KEY = 'qbx.reader';
    var toggle = document.getElementById('reader-toggle');
    var announcer = QbxAnnouncer.create(term, document.getElementById('reader-log'));
    var asked = new URLSearchParams(window.location.search).get('reader');
    var remembered = null;
    try { remembered = window.localStorage.getItem(KEY); } catch (e) { /* storage refused */ }
    function set(on, remember) {
      toggle.setAttribute('aria-pressed', String(on));
      announcer.enable(on);
      if (!remember) return;
      try { window.localStorage.setItem(KEY, on ? '1' : '0'); } catch (e) { /* kept for this visit only */ }
    }
    toggle.addEventListener('click', function () {
      set(toggle.getAttribute('aria-pressed') !== 'true', true);
      term.focus();
    });
    set((asked !== null ? asked : remembered) === '1', false);
    term.textarea.setAttribute('aria-label', '游戏的键盘输入');
    return announcer;
  }

  // Keys typed while the game loads wait for its first prompt: the loading
  // line shows them.
  function showTypedAhead(text) {
    var typed = document.getElementById('typed-ahead');
    var shown = text.replace(/\r/g, '⏎').replace(/\x7f/g, '⌫');
    typed.textContent = text ? '已记下你的输入,游戏载入后交给它:' + shown : '';
    typed.hidden = !text;
  }

  // Kept for starting again at once, offline too, once the game has
  // loaded (the worker keeps what the page fetched). A new version the
  // worker fetched takes over at the next start: the page says so, and
  // leaves the game running. A page served without a secure origin just
  // goes without.
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    var workers = navigator.serviceWorker;
    var keptBefore = !!workers.controller;
    workers.addEventListener('controllerchange', function () {
      if (keptBefore) tell('游戏有了新版本:刷新本页即可换用(这一局照常进行)。', 'news');
      keptBefore = true;
    });
    workers.register('service_worker.js', { updateViaCache: 'none' }).catch(function () {});
  }
})();
