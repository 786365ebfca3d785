// Watching and sharing runs in the page. While the game is played, its
// recording (the same text as `qbx --record FILE` writes) grows here, and
// "分享" turns the run so far into a link: the page's address with
// #watch= and the recording deflated (raw deflate, CompressionStream's
// 'deflate-raw') in base64url. The fragment never leaves the browser.
// A page opened at such a link, or given a recording file (the file picker
// or a file dropped on it), plays the run with the same viewer as
// `qbx --watch` (compiled into the game): its keys typed here or on its
// buttons, its screens in the same terminal widget.
'use strict';

var QbxViewer = (function () {
  var LINK_PREFIX = '#watch=';
  // No recording of a whole game comes near this; a link that unpacks to
  // more is not one.
  var LARGEST_RECORDING = 16 * 1024 * 1024;
  // Keys as a terminal sends them to the viewer.
  var KEY_BYTES = {
    ' ': ' ', '+': '+', '=': '+', '-': '-', '_': '-', '.': '.', ',': ',', 'n': 'n', 'N': 'n', 'p': 'p', 'P': 'p',
    'q': 'q', 'Q': 'q', '?': '?', 'Home': '\x1b[H', 'ArrowRight': '\x1b[C', 'ArrowLeft': '\x1b[D',
  };
  for (var digit = 0; digit <= 9; ++digit) KEY_BYTES[String(digit)] = String(digit);
  // The on-screen buttons: the bytes each sends, its name and the key it stands for.
  var BUTTONS = [
    [' ', '暂停/继续', 'Space'], ['-', '减速', '-'], ['+', '加速', '+'], [',', '上一帧', ','], ['.', '下一帧', '.'],
    ['p', '上一关', 'P'], ['n', '下一关', 'N'], ['\x1b[H', '从头', 'Home'], ['q', '退出', 'Q'],
  ];
  var HINT = '空格 暂停/继续 · +/- 速度 · ./, 逐帧(暂停时)· n/p 下一关/上一关 · 1-9 第几关 · 0/Home 从头 · q 退出';

  var watching = window.location.hash.indexOf(LINK_PREFIX) === 0;

  function base64url(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // The bytes of a base64url text, or null when it is none.
  function fromBase64url(code) {
    if (!/^[A-Za-z0-9_-]*$/.test(code) || code.length % 4 === 1) return null;
    var text = atob(code.replace(/-/g, '+').replace(/_/g, '/'));
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  function pack(bytes) {
    var packed = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Response(packed).arrayBuffer().then(function (buffer) { return base64url(new Uint8Array(buffer)); });
  }

  // A link's recording, read no further than the largest one can be.
  function unpack(code) {
    var bytes = fromBase64url(code);
    if (bytes === null || bytes.length === 0) return Promise.reject(new Error('链接里没有录像'));
    var reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    var parts = [];
    var length = 0;
    return (function next() {
      return reader.read().then(function (part) {
        if (part.done) return joined(parts, length);
        length += part.value.length;
        if (length > LARGEST_RECORDING) {
          reader.cancel();
          throw new Error('录像大得不像是一局游戏');
        }
        parts.push(part.value);
        return next();
      }, function () { throw new Error('链接不完整或已损坏'); });
    })();
  }

  function joined(parts, length) {
    var bytes = new Uint8Array(length);
    var at = 0;
    parts.forEach(function (part) { bytes.set(part, at); at += part.length; });
    return bytes;
  }

  function pageAddress() { return window.location.href.split('#')[0]; }

  function element(tag, properties) {
    var made = document.createElement(tag);
    Object.keys(properties || {}).forEach(function (key) { made[key] = properties[key]; });
    return made;
  }

  // `page.tell(text, kind)` shows a line under the game (kind 'news': no
  // trouble); `page.bar` is where the viewer's lines go, `page.controls`
  // the line of the page's buttons, `page.hint` the line of the keys,
  // `page.screen` the terminal's room.
  function create(term, page) {
    var recorded = [];   // the game's recording, in the parts it came in
    var recordedLength = 0;
    var typed = '';      // keys for the viewer not taken yet
    var keyWaiter = null;

    // One small button in the screen's corner opens the controls, which
    // float over the screen: a phone has no row to spare.
    var toggle = element('button', { type: 'button', textContent: '录像', id: 'watch-toggle' });
    toggle.title = '分享这一局,或者观看一个录像';
    toggle.setAttribute('aria-expanded', 'false');
    var panel = element('div', { id: 'watch-panel', hidden: true });
    panel.setAttribute('role', 'group');
    panel.setAttribute('aria-label', '录像');
    var share = element('button', { type: 'button', textContent: '分享' });
    share.title = '把这一局(到现在为止)做成一个链接,别人打开就能观看';
    var open = element('button', { type: 'button', textContent: '打开录像' });
    open.title = '观看一个录像文件(也可以把文件拖到本页上)';
    var picker = element('input', { type: 'file', hidden: true });
    var link = element('input', { type: 'text', readOnly: true, hidden: true });
    link.setAttribute('aria-label', '分享链接');
    panel.append(share, open, picker, link);
    page.screen.append(toggle, panel);
    toggle.addEventListener('click', function () {
      panel.hidden = !panel.hidden;
      toggle.setAttribute('aria-expanded', String(!panel.hidden));
    });

    share.addEventListener('click', function () {
      var made = watching ? Promise.resolve(window.location.href)
        : pack(joined(recorded, recordedLength)).then(function (code) { return pageAddress() + LINK_PREFIX + code; });
      made.then(function (address) {
        link.value = address;
        link.hidden = false;
        link.select();
        var copied = navigator.clipboard && navigator.clipboard.writeText
          ? navigator.clipboard.writeText(address).then(function () { return true; }, function () { return false; })
          : Promise.resolve(false);
        return copied.then(function (yes) {
          page.tell((yes ? '链接已复制' : '链接在上面的框里') + '(' + address.length + ' 个字符):打开它就能观看' +
                    (watching ? '这段录像。' : '这一局到现在为止的过程。') + '录像就在链接里,不经过任何服务器。', 'news');
        });
      }, function () { page.tell('这个浏览器不能压缩录像,做不成链接。'); });
    });

    open.addEventListener('click', function () { picker.click(); });
    picker.addEventListener('change', function () { if (picker.files.length) watchFile(picker.files[0]); });
    document.addEventListener('dragover', function (event) {
      if (event.dataTransfer && Array.prototype.indexOf.call(event.dataTransfer.types, 'Files') >= 0)
        event.preventDefault();
    });
    document.addEventListener('drop', function (event) {
      if (!event.dataTransfer || !event.dataTransfer.files.length) return;
      event.preventDefault();
      watchFile(event.dataTransfer.files[0]);
    });

    // A file is watched as its link is: the page opens at it.
    function watchFile(file) {
      if (file.size > LARGEST_RECORDING) return page.tell('文件 ' + file.name + ' 太大,不是一局游戏的录像。');
      file.arrayBuffer().then(pack).then(function (code) { window.location.hash = LINK_PREFIX.slice(1) + code; },
        function () { page.tell('没能读出文件 ' + file.name + '。'); });
    }

    // A link typed or pasted into the address bar of this page opens it anew.
    window.addEventListener('hashchange', function (event) {
      if (watching || event.newURL.indexOf(LINK_PREFIX) >= 0) window.location.reload();
    });

    function give(bytes) {
      typed += bytes;
      wakeKeys();
    }

    function wakeKeys() {
      if (!keyWaiter) return;
      var waiter = keyWaiter;
      keyWaiter = null;
      clearTimeout(waiter.timer);
      var taken = typed.slice(0, waiter.capacity);
      typed = typed.slice(taken.length);
      waiter.resolve(taken);
    }

    if (watching) {
      page.hint.textContent = HINT;
      var buttons = element('div', { id: 'viewer-keys' });
      buttons.setAttribute('role', 'group');
      buttons.setAttribute('aria-label', '录像播放按键');
      BUTTONS.forEach(function (button) {
        var made = element('button', { type: 'button', textContent: button[1] });
        made.title = button[2];
        made.addEventListener('click', function () { give(button[0]); term.focus(); });
        buttons.appendChild(made);
      });
      page.bar.insertBefore(buttons, page.bar.firstChild);
      // The viewer's keys are its own: the game's console sees none of them.
      window.addEventListener('keydown', function (event) {
        if (event.target === link || event.ctrlKey || event.altKey || event.metaKey) return;
        var bytes = KEY_BYTES[event.key];
        if (bytes === undefined) return;
        event.preventDefault();
        event.stopPropagation();
        give(bytes);
      }, true);
      // A new size of the widget: the viewer paints the screen anew.
      term.onResize(wakeKeys);
    }

    return {
      watching: watching,
      watched: null,  // the recording on its way into the game
      record: function (bytes) {
        recorded.push(bytes);
        recordedLength += bytes.length;
      },
      // The recording to watch; null when the page plays the game, false
      // when the link cannot be read (it says why, and nothing plays).
      recording: function () {
        if (!watching) return Promise.resolve(null);
        return unpack(window.location.hash.slice(LINK_PREFIX.length)).catch(function (error) {
          page.tell('这个录像链接打不开:' + error.message + '。');
          return false;
        });
      },
      keys: function (waitMs, capacity) {
        return new Promise(function (resolve) {
          keyWaiter = { resolve: resolve, capacity: capacity, timer: null };
          if (typed) return wakeKeys();
          if (waitMs >= 0) keyWaiter.timer = setTimeout(wakeKeys, waitMs);
        });
      },
      // Status 3: the recording does not read or play as this game's.
      refused: function (status, why) {
        page.tell('这段录像不能播放:' + (status === 3 ? '它不是这个版本的游戏录下的,或者被改动过' : '游戏出错了') +
                  '(' + why + ')。');
      },
      ended: function (summary) {
        var play = element('a', { href: pageAddress(), textContent: '开始游戏' });
        page.tell('录像看完了。各关用时:' + summary.trim().split('\n').join(';') + '。', 'news');
        page.controls.appendChild(play);
      },
    };
  }

  return { create: create, watching: watching, LINK_PREFIX: LINK_PREFIX };
})();
