// The game's console in the page: a terminal widget that shows what the
// game writes, the keys held right now (from the keyboard and from the
// on-screen keys), key presses that end the game's waits, and typed lines
// edited here as a cooked terminal edits them (echo, Backspace, Ctrl+U,
// Enter, text from an input method or a soft keyboard, a paste), typed
// ahead while the game still loads included.
//
// The page takes every key and every text event of the widget's input
// itself; the widget only draws (and shows an input method's composition).
'use strict';

var QbxConsole = (function () {
  var CTRL = 0x11;
  // The chords the game reads; kept from the browser while the terminal has focus.
  var GAME_CHORDS = ['KeyZ', 'KeyE', 'KeyS', 'KeyD', 'KeyA', 'KeyW'];
  var MODIFIERS = ['Control', 'Shift', 'Alt', 'AltGraph', 'Meta', 'OS', 'Super', 'Hyper', 'Fn',
                   'CapsLock', 'NumLock', 'ScrollLock'];
  var BOX_KEYS = ['Enter', 'NumpadEnter', 'Space', 'Escape'];
  var SAVE_KEY = 'qbx.userdata.txt';
  // The places of on-screen keys start with this.
  var ON_SCREEN = 'touch:';
  // A soft keyboard tells only the character, not how long its key was
  // down: the key counts as held this long, two frames of the pipe run.
  var TEXT_TAP_MS = 100;

  // The virtual-key code of a key event: digits of the main row and letters
  // whatever Shift or Caps Lock say, either Ctrl; null for anything else.
  // The layout's letter wins where it has one; otherwise (an input method,
  // a non-Latin layout) the key's place.
  function virtualKey(event) {
    if (event.key === 'Control') return CTRL;
    if (event.location === 3) return null;  // the numeric keypad
    if (event.key && event.key.length === 1) {
      var vk = characterKey(event.key);
      if (vk !== null) return vk;
    }
    var place = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(event.code || '');
    return place ? (place[1] || place[2]).charCodeAt(0) : null;
  }

  // The key that types a character: a letter's or a digit's, else null.
  function characterKey(ch) {
    var c = ch.toUpperCase();
    return /^[A-Z0-9]$/.test(c) ? c.charCodeAt(0) : null;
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

  // A soft keyboard or an input method is typing: the character comes
  // with the text events that follow, not with the key event.
  function typingByText(event) {
    return event.isComposing || event.keyCode === 229 || event.key === 'Unidentified' || event.key === 'Process';
  }

  function create(term, hooks) {
    var held = new Map();     // key place (event.code, or an on-screen key's) -> virtual-key code
    var releaseListeners = [];
    var pressWaiters = [];    // {boxKeys, resolve}
    // The line being typed: its characters, the columns they take, the
    // column it starts in (known once the widget has drawn the prompt;
    // typing meanwhile waits in `queued`), and whom to give it to.
    var line = null;
    // The last key event said which key it was: the text it types is no
    // second press.
    var keyGaveKey = false;
    var textarea = term.textarea;
    // Typed before the game's first prompt (while it loads): kept and given
    // to the prompts that come, line by line.
    var typedAhead = '';
    var gameAsked = false;

    // The keyboard's keys may have been let go unseen (the focus went
    // elsewhere, a line was typed). A finger on an on-screen key is seen
    // lifting wherever the focus is: it keeps its key.
    function releaseKeys() {
      held.forEach(function (vk, place) { if (!isOnScreen(place)) held.delete(place); });
      releaseListeners.forEach(function (listener) { listener(); });
    }

    function isOnScreen(place) { return place.indexOf(ON_SCREEN) === 0; }

    // A press ends the waits it counts for; a new size ends every wait, so
    // that the game paints its screen again for it.
    function wake(box, resized) {
      var waiting = pressWaiters;
      pressWaiters = [];
      waiting.forEach(function (w) {
        if (resized || !w.boxKeys || box) w.resolve(resized); else pressWaiters.push(w);
      });
    }

    function press(place, vk, box) {
      if (vk !== null) held.set(place, vk);
      // What the game writes now answers the player: the widget parses it
      // at once, as it does after keys typed into it, not on a timer.
      term.input('', true);
      wake(box, false);
    }

    // Text typed where no key said what it was (a soft keyboard in a menu):
    // each letter or digit is a short press of its key.
    function tapCharacters(text) {
      Array.from(text).forEach(function (ch) {
        var vk = characterKey(ch);
        if (vk === null) return;
        var place = 'text:' + ch.toUpperCase();
        press(place, vk, false);
        setTimeout(function () { if (held.get(place) === vk) held.delete(place); }, TEXT_TAP_MS);
      });
    }

    // Typing at a line read: Enter ends the line, Backspace and Ctrl+U
    // erase, other control characters are no text.
    function typeText(text) {
      if (line && line.startColumn === null) {
        line.queued += text;
        return;
      }
      var chars = Array.from(text);
      chars.forEach(function (ch, at) {
        if (!line) return;
        if (ch === '\r' || ch === '\n') {
          if (line.ahead) typedAhead = chars.slice(at + 1).join('') + typedAhead;
          var done = line;
          line = null;
          term.write('\r\n');
          textarea.inputMode = 'none';
          hooks.lineEnded();
          done.resolve(done.chars.join(''));
        } else if (ch === '\x7f' || ch === '\b') {
          erase(1);
        } else if (ch === '\x15') {
          erase(line.chars.length);
        } else if (ch >= ' ' && !(ch >= '\x7f' && ch <= '\x9f')) {
          append(ch);
        }
      });
    }

    function append(ch) {
      var width = columnsOf(ch);
      // The line stays on its row: a cooked terminal's Backspace cannot climb back.
      if (line.startColumn + line.columns + width >= term.cols) return;
      line.chars.push(ch);
      line.columns += width;
      term.write(ch);
    }

    function erase(count) {
      var out = '';
      for (var i = 0; i < count && line.chars.length; ++i) {
        var width = columnsOf(line.chars.pop());
        line.columns -= width;
        out += '\b'.repeat(width) + ' '.repeat(width) + '\b'.repeat(width);
      }
      term.write(out);
    }

    // Echo starts where the widget's cursor is once it has drawn what
    // the game wrote before.
    function startEcho(typing) {
      term.write('', function () {
        if (line !== typing) return;
        typing.startColumn = term.buffer.active.cursorX;
        var queued = typing.queued;
        typing.queued = '';
        typeText(queued);
      });
    }

    // A paste is text of one line: up to its first line end, no control
    // characters, as much as the row holds. It does not end the line.
    function paste(text) {
      if (!line) return;
      typeText(text.split(/[\r\n]/)[0].replace(/[\x00-\x1f\x7f-\x9f]/g, ''));
    }

    function onKeyDown(event) {
      event.stopPropagation();  // the widget does nothing with keys
      var vk = virtualKey(event);
      var byText = typingByText(event);
      keyGaveKey = vk !== null;
      var plain = !event.ctrlKey && !event.altKey && !event.metaKey;
      // Tab would take the focus (and the next key) from the game; Shift+Tab still leaves.
      if (event.key === 'Tab' && !event.shiftKey) event.preventDefault();
      if (line || !gameAsked) {
        lineKey(event, plain, byText);
      } else if (plain && (vk !== null || BOX_KEYS.indexOf(event.code) >= 0 || (event.key || '').length === 1)) {
        event.preventDefault();
      }
      if (event.ctrlKey && !event.altKey && !event.metaKey && GAME_CHORDS.indexOf(event.code) >= 0)
        event.preventDefault();
      if (byText && vk === null) return;  // the text that follows is the press
      if (MODIFIERS.indexOf(event.key) >= 0) {
        if (vk !== null) held.set(event.code || event.key, vk);
        return;
      }
      press(event.code || event.key, vk,
            BOX_KEYS.indexOf(event.code) >= 0 || event.key === 'Enter' || event.key === 'Escape');
    }

    function lineKey(event, plain, byText) {
      if (byText) return;  // its text follows
      var text = null;
      if (event.key === 'Enter') text = '\r';
      else if (event.key === 'Backspace') text = '\x7f';
      else if (event.ctrlKey && !event.altKey && !event.metaKey && event.code === 'KeyU') text = '\x15';
      else if (plain && event.key && event.key.length === 1) text = event.key;
      if (text === null) return;  // a paste (Ctrl+V, Shift+Insert) comes as its own event
      event.preventDefault();
      typeOrKeep(text);
    }

    // At a line read the text is typed there; before the game's first
    // prompt it is kept for it.
    function typeOrKeep(text) {
      if (line) return typeText(text);
      if (gameAsked) return;
      typedAhead += text;
      hooks.typedAhead(typedAhead);
    }

    function onKeyUp(event) {
      held.delete(event.code || event.key);
      // A key released while another place of it is down (both Ctrl keys) stays held.
    }

    // Text a soft keyboard or an input method committed.
    function takeText(text) {
      if (line || !gameAsked) typeOrKeep(text);
      else if (!keyGaveKey) tapCharacters(text);
      keyGaveKey = false;
    }

    function onInput(event) {
      event.stopPropagation();
      var type = event.inputType || '';
      if (event.isComposing || type === 'insertCompositionText') return;  // committed at compositionend
      textarea.value = '';
      if (type === 'deleteContentBackward') takeText('\x7f');
      else if (type === 'insertLineBreak' || type === 'insertParagraph') takeText('\r');
      else if (event.data) takeText(event.data);
    }

    function onCompositionEnd(event) {
      // The widget sees it too, to close the composition it shows.
      textarea.value = '';
      if (event.data) takeText(event.data);
    }

    function onPaste(event) {
      event.stopPropagation();
      event.preventDefault();
      paste(event.clipboardData ? event.clipboardData.getData('text/plain') : '');
    }

    var element = term.element;
    element.addEventListener('keydown', onKeyDown, true);
    element.addEventListener('keypress', function (event) { event.stopPropagation(); }, true);
    element.addEventListener('input', onInput, true);
    element.addEventListener('compositionend', onCompositionEnd, true);
    element.addEventListener('paste', onPaste, true);
    window.addEventListener('keyup', onKeyUp, true);
    window.addEventListener('blur', releaseKeys);
    textarea.addEventListener('blur', releaseKeys);
    // No soft keyboard but at a line read.
    textarea.inputMode = 'none';
    textarea.setAttribute('autocapitalize', 'off');
    textarea.setAttribute('autocomplete', 'off');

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
      onRelease: function (listener) { releaseListeners.push(listener); },
      // An on-screen key (its name), held from press to release; at a line
      // read it types `text` as the keyboard's key would. Pressed again
      // while held, it repeats.
      pressKey: function (name, vk, text) {
        if (text) typeOrKeep(text);
        press(ON_SCREEN + name, vk, text === '\r');
      },
      releaseKey: function (name) { held.delete(ON_SCREEN + name); },
      typingLine: function () { return line !== null; },
      paste: paste,
      // Resolves with whether the wait ended for a new size instead.
      nextPress: function (boxKeys) {
        hooks.waiting();
        return new Promise(function (resolve) { pressWaiters.push({ boxKeys: boxKeys, resolve: resolve }); });
      },
      // Resolves with the line, or with null when the widget changed size
      // first; the next call goes on with the same line, echoed anew.
      readLine: function () {
        hooks.waiting();
        return new Promise(function (resolve) {
          if (line) {
            line.queued = line.chars.join('') + line.queued;
            line.chars = [];
            line.columns = 0;
            line.startColumn = null;
            line.resolve = resolve;
          } else {
            // The prompt gets what was typed before it, up to its line end.
            line = {
              chars: [], columns: 0, startColumn: null, queued: typedAhead, resolve: resolve, ahead: typedAhead !== '',
            };
            typedAhead = '';
            if (!gameAsked) hooks.typedAhead('');
            gameAsked = true;
            textarea.value = '';
            textarea.inputMode = 'text';
            hooks.lineStarted();
          }
          startEcho(line);
        });
      },
      // The widget has a new size: the game learns it at once.
      resized: function () {
        wake(false, true);
        if (line) line.resolve(null);
      },
      openUrl: function (url) { window.open(url, '_blank', 'noopener'); },
      // What the server sent, whatever its status (an error page too), as
      // a downloader writes it; a failed fetch is no answer at all.
      fetchBeside: function (name) {
        var controller = new AbortController();
        var timer = setTimeout(function () { controller.abort(); }, 5000);
        return fetch(new URL(name, document.baseURI), { cache: 'no-store', signal: controller.signal })
          .then(function (response) { return response.arrayBuffer(); })
          .then(function (body) { return new Uint8Array(body); })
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
      // The page shows the code kept, or this one where the browser
      // refused to keep it.
      storeSave: function (bytes) {
        var code = String.fromCharCode.apply(null, bytes);
        try {
          window.localStorage.setItem(SAVE_KEY, code);
        } catch (e) {
          return hooks.notSaved(code);
        }
        hooks.saved(code);
      },
      gameOver: function (status, message) { hooks.gameOver(status, message); },
      keyboardLocked: function () { return hooks.keyboardLocked(); },
    };
  }

  return { create: create, virtualKey: virtualKey, typingByText: typingByText, SAVE_KEY: SAVE_KEY };
})();
