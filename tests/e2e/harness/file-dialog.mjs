// Answers the real GTK file dialogs the program shows, with xdotool: one call per action, since a
// "key" chained after "type" in one call can race the dialog's own handling of the typed text.
import { setTimeout as sleep } from 'node:timers/promises';
import { xdotool } from './xdotool.mjs';

/** Escapes a title for xdotool's regular-expression window search. */
const exactTitle = (title) => `^${title.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`;

async function focusDialog(title) {
  await xdotool('search', '--sync', '--name', exactTitle(title), 'windowfocus', '--sync');
  // The dialog takes keys only once its location field is ready.
  await sleep(300);
}

/** Types `path` into the dialog titled `title` and confirms it. */
export async function answerFileDialog(title, path) {
  await focusDialog(title);
  // Ctrl+L shows the location field of an open dialog (a typed "/" would too, but the key after
  // it can be lost while the field appears); in a save dialog the name field has the focus.
  // Ctrl+A then replaces whatever the field still holds.
  await xdotool('key', 'ctrl+l');
  await sleep(300);
  await xdotool('key', 'ctrl+a');
  await sleep(100);
  await xdotool('type', '--delay', '20', path);
  await sleep(250);
  await xdotool('key', 'Return');
}

/** Closes the dialog titled `title` without choosing anything. */
export async function cancelFileDialog(title) {
  await focusDialog(title);
  await xdotool('key', 'Escape');
}
