// What the page offers the viewer of recorded runs and the recorder of the
// game being played (viewer_bridge.js). The calls marked as waiting
// suspend the program (Asyncify) while the page runs on.
#pragma once

extern "C" {

// Waiting: until the page knows whether it was opened to watch a run (a
// link's or a file's, read and unpacked). The recording's length in bytes,
// -1 when the page plays the game instead, -2 when the page could not read
// the link (it said why).
int qbx_viewer_recording_length();
// The recording, `length` bytes as the call above said.
void qbx_viewer_take_recording(char* buffer, int length);
// Waiting: the keys typed for the viewer (bytes as a terminal sends them,
// the on-screen buttons' too), up to `capacity`; after up to `wait_ms` (-1:
// until a key) or a new size of the widget, none.
int qbx_viewer_keys(int wait_ms, char* buffer, int capacity);
// The run will not be watched: `why` (UTF-8) says why; `status` as qbx
// --watch exits (3: the recording does not read or play as this game's).
void qbx_viewer_refused(int status, const char* why);
// The viewer was quit; `summary` (UTF-8) holds each level's time.
void qbx_viewer_ended(const char* summary);

// The game being played: its recording goes on with these bytes.
void qbx_page_record(const char* bytes, int length);
}
