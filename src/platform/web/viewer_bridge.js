// The page side of viewer_bridge.h: each call goes to the viewer object the
// page hands over as Module.qbxViewer (web/viewer.js).
mergeInto(LibraryManager.library, {
  qbx_viewer_recording_length: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.qbxViewer.recording().then(function (bytes) {
        Module.qbxViewer.watched = bytes || null;
        wakeUp(bytes === null ? -1 : bytes === false ? -2 : bytes.length);
      });
    });
  },
  qbx_viewer_take_recording: function (buffer, length) {
    HEAPU8.set(Module.qbxViewer.watched.subarray(0, length), buffer);
    Module.qbxViewer.watched = null;
  },
  qbx_viewer_keys: function (waitMs, buffer, capacity) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.qbxViewer.keys(waitMs, capacity).then(function (typed) {
        for (var i = 0; i < typed.length; ++i) HEAPU8[buffer + i] = typed.charCodeAt(i);
        wakeUp(typed.length);
      });
    });
  },
  qbx_viewer_refused: function (status, why) { Module.qbxViewer.refused(status, UTF8ToString(why)); },
  qbx_viewer_ended: function (summary) { Module.qbxViewer.ended(UTF8ToString(summary)); },

  qbx_page_record: function (bytes, length) {
    Module.qbxViewer.record(HEAPU8.slice(bytes, bytes + length));
  },
});
