// The game's console in the page: a terminal widget that shows what the
// game writes, the keys held right now from keydown/keyup, key presses that
// end the game's waits, and typed lines edited in the widget as a cooked
// terminal edits them (echo, Backspace, Ctrl+U, Enter, text from an input
// method).
'use strict';

var QbxConsole = (function () {
  var CTRL = 0x11;
  // The chords the game reads; kept from the browser while the terminal has focus.
  var GAME_CHORDS = ['KeyZ', 'KeyE', 'KeyS', 'KeyD', 'KeyA', 'KeyW'];
  var MODIFIERS = ['Control', 'Shift', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper', 'Fn',
                   'CapsLock', 'NumLock', 'ScrollLock'];
  var BOX_KEYS = ['Enter', 'NumpadEnter', 'Space', 'Escape'];
  var SAVE_KEY = 'qbx.userdata.txt';

  // The virtual-key code of a key event: digits of the main row and letters
  // whatever Shift or Caps Lock say, either Ctrl; null for anything else.
  // The layout's letter wins where it has one; otherwise (an input method,
  // a non-Latin layout) the key's place.
  function virtualKey(event) {
    if (event.key === 'Control') return CTRL;
    if (event.location === 3) return null;  // the numeric keypad
    if (event.key && event.key.length === 1) {
      var c = event.key.toUpperCase();
      if (/^[A-Z0-9]$/.test(c)) return c.charCodeAt(0);
    }
    var place = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(event.code || '');
    return place ? (place[1] || place[2]).charCodeAt(0) : null;
  }

  // Columns of one character in the widget: East Asian wide ones take two.
  function columnsOf(ch) {
    var c = ch.codePointAt(0);
    var wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
               (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
               (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
               (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
               (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
               (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
  }

  function create(term, hooks) {
    var held = new Map();     // key place (event.code) -> virtual-key code
    var pressWaiters = [];    // {boxKeys, resolve}
    var line = null;          // the line being typed: {chars, resolve}
    // Keys pressed before a line read began (the key that opened a prompt)
    // are not part of the line.
    var beforeLine = new WeakSet();

    function releaseKeys() { held.clear(); }

    function onKeyDown(event) {
      var chord = event.ctrlKey && !event.altKey && !event.metaKey && GAME_CHORDS.indexOf(event.code) >= 0;
      var vk = virtualKey(event);
      if (!line) beforeLine.add(event);
      var plain = !event.ctrlKey && !event.altKey && !event.metaKey;
      if (chord || (!line && plain && (vk !== null || BOX_KEYS.indexOf(event.code) >= 0)))
        event.preventDefault();
      if (vk !== null) held.set(event.code || event.key, vk);
      if (MODIFIERS.indexOf(event.key) >= 0) return;
      var box = BOX_KEYS.indexOf(event.code) >= 0 || event.key === 'Enter' || event.key === 'Escape';
      var waiting = pressWaiters;
      pressWaiters = [];
      waiting.forEach(function (w) {
        if (!w.boxKeys || box) w.resolve(); else pressWaiters.push(w);
      });
    }

    function onKeyUp(event) {
      held.delete(event.code || event.key);
      // A key released while another place of it is down (both Ctrl keys) stays held.
    }

    function feed(data) {
      if (!line) return;
      if (data.charAt(0) === '\x1b') return;  // arrows and other keys with no place in a line
      Array.from(data).forEach(function (ch) {
        if (!line) return;
        if (ch === '\r' || ch === '\n') {
          var done = line;
          line = null;
          term.write('\r\n');
          done.resolve(done.chars.join(''));
        } else if (ch === '\x7f' || ch === '\b') {
          erase(1);
        } else if (ch === '\x15') {
          erase(line.chars.length);
        } else if (ch >= ' ') {
          var width = columnsOf(ch);
          // The line stays on its row: a cooked terminal's Backspace cannot climb back.
          if (term.buffer.active.cursorX + width >= term.cols) return;
          line.chars.push(ch);
          term.write(ch);
        }
      });
    }

    function erase(count) {
      var out = '';
      for (var i = 0; i < count && line.chars.length; ++i) {
        var width = columnsOf(line.chars.pop());
        out += '\b'.repeat(width) + ' '.repeat(width) + '\b'.repeat(width);
      }
      term.write(out);
    }

    term.onData(feed);
    // Outside a typed line the widget itself does nothing with keys.
    term.attachCustomKeyEventHandler(function (event) { return line !== null && !beforeLine.has(event); });
    var element = term.element;
    element.addEventListener('keydown', onKeyDown, true);
    window.addEventListener('keyup', onKeyUp, true);
    window.addEventListener('blur', releaseKeys);
    term.textarea.addEventListener('blur', releaseKeys);

    return {
      write: function (bytes) { term.write(bytes); },
      rows: function () { return term.rows; },
      columns: function () { return term.cols; },
      keyHeld: function (vk) {
        var found = false;
        held.forEach(function (v) { if (v === vk) found = true; });
        return found;
      },
      releaseKeys: releaseKeys,
      nextPress: function (boxKeys) {
        return new Promise(function (resolve) { pressWaiters.push({ boxKeys: boxKeys, resolve: resolve }); });
      },
      readLine: function () {
        return new Promise(function (resolve) { line = { chars: [], resolve: resolve }; });
      },
      openUrl: function (url) { window.open(url, '_blank', 'noopener'); },
      // A failed fetch is no answer at all.
      fetchBeside: function (name) {
        var controller = new AbortController();
        var timer = setTimeout(function () { controller.abort(); }, 5000);
        return fetch(new URL(name, document.baseURI), { cache: 'no-store', signal: controller.signal })
          .then(function (response) { return response.ok ? response.arrayBuffer() : null; })
          .then(function (body) { return body === null ? null : new Uint8Array(body); })
          .catch(function () { return null; })
          .finally(function () { clearTimeout(timer); });
      },
      loadSave: function () {
        var kept = null;
        try { kept = window.localStorage.getItem(SAVE_KEY); } catch (e) { /* storage refused */ }
        if (kept === null) return null;
        hooks.saved(kept);
        return Uint8Array.from(kept, function (ch) { return ch.charCodeAt(0) & 0xFF; });
      },
      storeSave: function (bytes) {
        try {
          var kept = String.fromCharCode.apply(null, bytes);
          window.localStorage.setItem(SAVE_KEY, kept);
          hooks.saved(kept);
        } catch (e) {
          hooks.trouble('浏览器不允许本页保存数据:存档只在本次游戏中有效,请记下你的存档码。');
        }
      },
      gameOver: function (status, message) { hooks.gameOver(status, message); },
      keyboardLocked: function () { return hooks.keyboardLocked(); },
    };
  }

  return { create: create, virtualKey: virtualKey };
})();
