// On-screen keys for players without a keyboard: the digit row, a W/A/S/D
// pad beside Ctrl, Z and Enter, and every letter on a board one tap away.
// A key is held exactly as long as a finger is on it, so two fingers make
// a chord; a short tap on Ctrl alone latches it for the next key instead.
// A key held repeats as a keyboard's does.
'use strict';

var QbxTouchKeys = (function () {
  var CTRL = 0x11;
  var LETTER_ROWS = ['QWERTYUIOP', 'ASDFGHJKL', 'ZXCVBNM'];
  // Ctrl let go sooner than this after its touch, with no key between, latches.
  var LATCH_TAP_MS = 350;
  // A desktop's usual auto-repeat: the first repeat half a second after the
  // press, then 30 a second. Only the key touched last repeats, and Ctrl
  // never does (as on a keyboard).
  var REPEAT_DELAY_MS = 500;
  var REPEAT_INTERVAL_MS = 33;

  // A key's name, its virtual-key code (none for Enter: the game reads it
  // only as a press), and what it types at a line read.
  function keyOf(name) {
    if (name === 'Ctrl') return { name: name, vk: CTRL, text: '' };
    if (name === 'Enter') return { name: name, vk: null, text: '\r' };
    return { name: name, vk: name.charCodeAt(0), text: name.toLowerCase() };
  }

  // A touch whose default the page has not prevented may yet become a
  // scroll or a zoom, and until the browser knows (some 100 ms) it holds
  // the page's timers back: the widget draws what the game wrote, and the
  // game's frames end, on timers. A key's touch is the page's from its start.
  function claimTouches(button) {
    button.addEventListener('touchstart', function (event) { event.preventDefault(); }, { passive: false });
  }

  function create(panel, gameConsole, actions) {
    var touches = new Map();  // key name -> pointer ids on it
    var ctrl = { latched: false, since: 0, keyBetween: false, latchedAtTouch: false };
    var repeat = { name: null, timer: null };

    function element(tag, className, text) {
      var e = document.createElement(tag);
      if (className) e.className = className;
      if (text) e.textContent = text;
      return e;
    }

    function plainButton(className, text) {
      var button = element('button', className, text);
      button.type = 'button';
      button.tabIndex = -1;  // the focus stays with the game
      return button;
    }

    function keyButton(name, className) {
      var button = plainButton('key' + (className ? ' ' + className : ''), name);
      button.dataset.key = name;
      if (name === 'Ctrl') button.setAttribute('aria-pressed', 'false');
      var key = keyOf(name);
      button.addEventListener('pointerdown', function (event) {
        event.preventDefault();
        if (button.setPointerCapture) button.setPointerCapture(event.pointerId);
        touch(key, event.pointerId);
      });
      ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function (type) {
        button.addEventListener(type, function (event) { lift(key, event.pointerId); });
      });
      // Activated without a pointer (a screen reader): a short press.
      button.addEventListener('click', function (event) {
        if (event.detail !== 0) return;
        touch(key, 'click');
        setTimeout(function () { lift(key, 'click'); }, 100);
      });
      button.addEventListener('contextmenu', function (event) { event.preventDefault(); });
      claimTouches(button);
      return button;
    }

    function toolButton(text, onClick) {
      var button = plainButton('tool', text);
      button.addEventListener('pointerdown', function (event) { event.preventDefault(); });
      button.addEventListener('click', onClick);
      return button;
    }

    function row(className, names) {
      var div = element('div', 'row ' + className);
      names.forEach(function (name) { div.appendChild(keyButton(name)); });
      return div;
    }

    function touch(key, pointer) {
      var on = touches.get(key.name);
      if (on && on.has(pointer)) return;
      if (!on) touches.set(key.name, on = new Set());
      var first = on.size === 0;
      on.add(pointer);
      if (key.vk === CTRL) {
        if (!first) return;
        ctrl.latchedAtTouch = ctrl.latched;
        ctrl.since = Date.now();
        ctrl.keyBetween = false;
        if (ctrl.latched) return;  // held already
      } else {
        ctrl.keyBetween = true;
      }
      show(key.name, true);
      if (!first) return;
      gameConsole.pressKey(key.name, key.vk, key.text);
      if (key.vk !== CTRL) startRepeat(key);
    }

    function startRepeat(key) {
      stopRepeat();
      repeat.name = key.name;
      repeat.timer = setTimeout(function again() {
        gameConsole.pressKey(key.name, key.vk, key.text);
        repeat.timer = setTimeout(again, REPEAT_INTERVAL_MS);
      }, REPEAT_DELAY_MS);
    }

    function stopRepeat() {
      clearTimeout(repeat.timer);
      repeat.name = repeat.timer = null;
    }

    function lift(key, pointer) {
      var on = touches.get(key.name);
      if (!on || !on.delete(pointer) || on.size > 0) return;
      if (repeat.name === key.name) stopRepeat();
      if (key.vk === CTRL) {
        var tapped = !ctrl.keyBetween && Date.now() - ctrl.since < LATCH_TAP_MS;
        if (!ctrl.latchedAtTouch && tapped) return latch(true);
        latch(false);
      }
      release(key.name);
      // A latched Ctrl serves one key.
      if (key.vk !== CTRL && ctrl.latched && !isTouched('Ctrl')) {
        latch(false);
        release('Ctrl');
      }
    }

    function release(name) {
      gameConsole.releaseKey(name);
      show(name, false);
    }

    function isTouched(name) {
      var on = touches.get(name);
      return !!on && on.size > 0;
    }

    function latch(on) {
      ctrl.latched = on;
      panel.querySelectorAll('[data-key="Ctrl"]').forEach(function (b) { b.setAttribute('aria-pressed', String(on)); });
    }

    function show(name, down) {
      panel.querySelectorAll('[data-key="' + name + '"]').forEach(function (b) { b.classList.toggle('down', down); });
    }

    // The keyboard's keys were let go (the page lost the focus, a line was
    // read): a latched Ctrl no finger is on goes with them. Fingers keep
    // their keys until they lift.
    gameConsole.onRelease(function () {
      if (!ctrl.latched || isTouched('Ctrl')) return;
      latch(false);
      release('Ctrl');
    });

    panel.appendChild(row('digits', '1234567890'.split('')));

    var pad = element('div', 'pad');
    var arrows = element('div', 'arrows');
    // Named with their directions for a screen reader.
    var PAD = [['W', 'up', '上'], ['A', 'left', '左'], ['S', 'down-key', '下'], ['D', 'right', '右']];
    PAD.forEach(function (place) {
      var button = keyButton(place[0], place[1]);
      button.setAttribute('aria-label', place[0] + ' ' + place[2]);
      arrows.appendChild(button);
    });
    pad.appendChild(arrows);
    // Ctrl+Z leaves a level and skips a story: both beside the pad.
    var side = element('div', 'side');
    var chord = element('div', 'row');
    chord.appendChild(keyButton('Ctrl', 'wide'));
    chord.appendChild(keyButton('Z'));
    side.appendChild(chord);
    side.appendChild(keyButton('Enter', 'wide'));
    pad.appendChild(side);
    panel.appendChild(pad);

    var board = element('div', 'board');
    board.hidden = true;
    board.appendChild(row('letters', LETTER_ROWS[0].split('')));
    board.appendChild(row('letters', LETTER_ROWS[1].split('')));
    var last = row('letters', LETTER_ROWS[2].split(''));
    last.insertBefore(keyButton('Ctrl', 'wide'), last.firstChild);
    last.appendChild(keyButton('Enter', 'wide'));
    board.appendChild(last);
    panel.appendChild(board);

    var tools = element('div', 'row tools');
    var letters = toolButton('全部字母', function () {
      board.hidden = !board.hidden;
      pad.hidden = !board.hidden;
      letters.textContent = board.hidden ? '全部字母' : '方向键';
      letters.setAttribute('aria-expanded', String(!board.hidden));
      document.body.classList.toggle('letters', !board.hidden);
      actions.layoutChanged();
    });
    letters.setAttribute('aria-expanded', 'false');
    tools.appendChild(letters);
    var keyboard = toolButton('键盘', actions.openKeyboard);
    var paste = toolButton('粘贴', actions.paste);
    keyboard.hidden = paste.hidden = true;
    tools.appendChild(keyboard);
    tools.appendChild(paste);
    panel.appendChild(tools);

    return {
      // The soft keyboard and the paste serve line reads only.
      typing: function (on) {
        keyboard.hidden = !on;
        paste.hidden = !on || !actions.canPaste();
      },
    };
  }

  return { create: create, REPEAT_DELAY_MS: REPEAT_DELAY_MS, REPEAT_INTERVAL_MS: REPEAT_INTERVAL_MS };
})();
