// What the page around the game offers it (page_bridge.js). The calls
// marked as waiting suspend the game (Asyncify) while the page runs on.
#pragma once

extern "C" {

// UTF-8 terminal bytes for the terminal widget.
void qbx_page_write(const char* bytes, int length);
// The widget's size in cells.
int qbx_page_rows();
int qbx_page_columns();

// Held right now, by virtual-key code ('0'..'9', 'A'..'Z', 0x11 Ctrl).
int qbx_page_key_held(int virtual_key);
void qbx_page_release_keys();
// Whether the page holds the whole keyboard (Keyboard Lock in full screen),
// so that chords the browser keeps for itself reach the game.
int qbx_page_keyboard_locked();
// Waiting: until a key is pressed (or auto-repeats) after the call; with
// box_keys, only Enter, Space or Escape count. Returns 1 when the wait
// ended early because the widget changed size, 0 for a press.
int qbx_page_wait_press(int box_keys);
// Waiting: one line typed and edited in the widget, UTF-8 without its line
// end, written into buffer (NUL-terminated). Returns its length in bytes,
// or -1 when the widget changed size first: the line is not done yet, and
// the next call goes on with what was typed so far.
int qbx_page_read_line(char* buffer, int capacity);

void qbx_page_open_url(const char* url);
// Waiting: fetches the file `name` from the page's own folder into buffer;
// the length, or -1 when the fetch failed.
int qbx_page_fetch(const char* name, char* buffer, int capacity);

// The save file in the browser's storage: length read (-1 when none is kept).
int qbx_page_load_save(char* buffer, int capacity);
void qbx_page_store_save(const char* bytes, int length);

// The game has ended; `message` (UTF-8, may be empty) says why.
void qbx_page_game_over(int status, const char* message);
}
