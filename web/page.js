// The page around the game: the terminal widget sized for the game's
// biggest screens, the game loaded beside it, full screen with the keyboard
// taken (so that Ctrl+W reaches the game too), and a question before the
// page is left while a game runs.
'use strict';

(function () {
  // Level 7's maze under its header is the tallest screen, the narration of
  // the longest stories the widest.
  var COLUMNS = 80;
  var ROWS = 32;
  // The colours of the Windows console the game was made for, in ANSI order.
  var THEME = {
    foreground: '#c0c0c0', background: '#000000', cursor: '#c0c0c0',
    black: '#000000', red: '#800000', green: '#008000', yellow: '#808000',
    blue: '#000080', magenta: '#800080', cyan: '#008080', white: '#c0c0c0',
    brightBlack: '#808080', brightRed: '#ff0000', brightGreen: '#00ff00', brightYellow: '#ffff00',
    brightBlue: '#0000ff', brightMagenta: '#ff00ff', brightCyan: '#00ffff', brightWhite: '#ffffff',
  };
  var FONTS = '"Noto Sans Mono CJK SC", "Sarasa Mono SC", "WenQuanYi Zen Hei Mono", "Source Han Mono SC", ' +
              '"NSimSun", "SimSun", "MS Gothic", "Menlo", "Consolas", "DejaVu Sans Mono", monospace';

  var notice = document.getElementById('notice');
  var running = false;

  function tell(text) {
    notice.textContent = text;
    notice.hidden = false;
  }

  function unavailable(why) {
    running = false;
    tell('游戏无法在这个浏览器里运行:' + why + '请换用新版的 Chrome、Edge、Firefox 或 Safari。');
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    unavailable('它不支持 WebAssembly(或已被关闭)。');
    return;
  }

  var term = new Terminal({
    cols: COLUMNS, rows: ROWS, scrollback: 0,
    fontFamily: FONTS, fontSize: 16, theme: THEME,
    cursorBlink: false, allowProposedApi: false,
  });
  term.open(document.getElementById('terminal'));

  // The player cannot open the save file in a browser: the page shows it.
  var save = document.getElementById('save');
  var keyboardLocked = false;
  var gameConsole = QbxConsole.create(term, {
    trouble: tell,
    saved: function (code) {
      save.textContent = '存档码(./file/userdata.txt):' + code;
      save.hidden = false;
    },
    keyboardLocked: function () { return keyboardLocked; },
    gameOver: function (status, message) {
      running = false;
      tell((message ? message + ' ' : '') + '游戏已结束,刷新本页可以重新开始。');
    },
  });
  window.qbxPage = { term: term, console: gameConsole };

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
    if (document.fullscreenElement) return;
    keyboardLocked = false;
    if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
  });

  window.addEventListener('beforeunload', function (event) {
    if (!running) return;
    event.preventDefault();
    event.returnValue = '';
  });

  window.Module = {
    qbxConsole: gameConsole,
    print: function (text) { window.console.log(text); },
    printErr: function (text) { window.console.warn(text); },
    onRuntimeInitialized: function () { running = true; },
    onAbort: function (what) { unavailable('它没能启动游戏(' + what + ')。'); },
  };
  var script = document.createElement('script');
  script.src = 'qbx.js';
  script.onerror = function () { unavailable('游戏文件 qbx.js 没有载入。'); };
  document.body.appendChild(script);
  term.focus();
})();
