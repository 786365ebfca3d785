// The page side of page_bridge.h: each call goes to the console object the
// page hands over as Module.qbxConsole (web/console.js).
mergeInto(LibraryManager.library, {
  qbx_page_write: function (bytes, length) {
    // The widget parses later: it gets a copy, not a view of the heap.
    Module.qbxConsole.write(HEAPU8.slice(bytes, bytes + length));
  },
  qbx_page_rows: function () { return Module.qbxConsole.rows(); },
  qbx_page_columns: function () { return Module.qbxConsole.columns(); },

  qbx_page_key_held: function (virtualKey) { return Module.qbxConsole.keyHeld(virtualKey) ? 1 : 0; },
  qbx_page_release_keys: function () { Module.qbxConsole.releaseKeys(); },
  qbx_page_keyboard_locked: function () { return Module.qbxConsole.keyboardLocked() ? 1 : 0; },
  qbx_page_wait_press: function (boxKeys) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.qbxConsole.nextPress(!!boxKeys).then(function (resized) { wakeUp(resized ? 1 : 0); });
    });
  },
  qbx_page_read_line: function (buffer, capacity) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.qbxConsole.readLine().then(function (line) {
        wakeUp(line === null ? -1 : stringToUTF8(line, buffer, capacity));
      });
    });
  },

  qbx_page_open_url: function (url) { Module.qbxConsole.openUrl(UTF8ToString(url)); },
  qbx_page_fetch: function (name, buffer, capacity) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.qbxConsole.fetchBeside(UTF8ToString(name)).then(function (bytes) {
        if (bytes === null) return wakeUp(-1);
        var length = Math.min(bytes.length, capacity);
        HEAPU8.set(bytes.subarray(0, length), buffer);
        wakeUp(length);
      });
    });
  },

  qbx_page_load_save: function (buffer, capacity) {
    var bytes = Module.qbxConsole.loadSave();
    if (bytes === null) return -1;
    var length = Math.min(bytes.length, capacity);
    HEAPU8.set(bytes.subarray(0, length), buffer);
    return length;
  },
  qbx_page_store_save: function (bytes, length) {
    Module.qbxConsole.storeSave(HEAPU8.slice(bytes, bytes + length));
  },

  qbx_page_game_over: function (status, message) {
    Module.qbxConsole.gameOver(status, UTF8ToString(message));
  },
});
