// The game read out to a screen reader: a live region of the page's own
// that tells each new screen's text once, and then what changes on it,
// row by row. A row is told once the game has moved on from it (a story
// told one glyph at a time is heard line by line), the row under the
// cursor (a prompt) once the game waits for the player or the screen has
// been still a while.
'use strict';

var QbxAnnouncer = (function () {
  // Rows waiting to be told go out together after this long.
  var BATCH_MS = 120;
  // The screen counts as still after this long without a write (a menu
  // polls the keys: it never says that it waits).
  var STILL_MS = 1000;
  // A screen replaced more than twice within this long is moving (the pipe
  // run): it is told at most this often.
  var ANIMATION_MS = 3000;
  // The region keeps the last few things told (a screen reader reads what
  // is added; the rest is for reading back).
  var KEPT = 12;

  // What is new in `after` against what was told (`before`): a row that
  // only grew, by what it gained; a row replaced, whole.
  function news(before, after, upTo) {
    var told = [];
    for (var y = 0; y < upTo; ++y) {
      var was = before[y] || '';
      var now = after[y];
      if (now === was || !now.trim()) continue;
      told.push(was && now.startsWith(was) ? now.slice(was.length).trim() : now.trim());
    }
    return told.filter(Boolean).join('\n');
  }

  // Whether `after` is another screen: most rows told before are gone.
  function replaced(before, after) {
    var shown = 0;
    var kept = 0;
    before.forEach(function (row, y) {
      if (!row.trim()) return;
      ++shown;
      if (after[y] !== undefined && after[y].startsWith(row)) ++kept;
    });
    return shown > 0 && kept * 2 < shown;
  }

  function create(term, region) {
    var told = [];  // the rows as told
    var on = false;
    var batch = null;
    var still = null;
    var screensAt = [];  // when the last new screens were told

    function rows() {
      var buffer = term.buffer.active;
      var out = [];
      for (var y = 0; y < term.rows; ++y) out.push(buffer.getLine(buffer.viewportY + y).translateToString(true));
      return out;
    }

    function say(text) {
      var entry = document.createElement('p');
      entry.textContent = text;
      region.appendChild(entry);
      while (region.childNodes.length > KEPT) region.removeChild(region.firstChild);
    }

    // Tells what is new above the cursor, or on the whole screen once it is still.
    function tell(whole) {
      clearTimeout(batch);
      batch = null;
      var now = rows();
      var before = told;
      if (replaced(told, now)) {
        var at = Date.now();
        screensAt = screensAt.filter(function (time) { return time > at - ANIMATION_MS; });
        if (screensAt.length >= 2) {
          batch = setTimeout(function () { tell(whole); }, screensAt[0] + ANIMATION_MS - at);
          return;
        }
        screensAt.push(at);
        before = [];
      }
      var upTo = whole ? now.length : term.buffer.active.cursorY;
      var text = news(before, now, upTo);
      told = now.slice(0, upTo).concat(before.slice(upTo, now.length));
      if (text) say(text);
    }

    term.onWriteParsed(function () {
      if (!on) return;
      if (!batch) batch = setTimeout(function () { tell(false); }, BATCH_MS);
      clearTimeout(still);
      still = setTimeout(function () { tell(true); }, STILL_MS);
    });

    return {
      // The game waits for a key or a line: what it has written is all there is.
      waiting: function () {
        if (!on) return;
        term.write('', function () {
          clearTimeout(still);
          tell(true);
        });
      },
      // On: the screen as it is now is told first.
      enable: function (enabled) {
        on = enabled;
        clearTimeout(batch);
        clearTimeout(still);
        batch = null;
        told = [];
        region.textContent = '';
        if (on) tell(true);
      },
    };
  }

  return { create: create, news: news, replaced: replaced };
})();
