// Answers the real GTK file dialogs the program shows, with xdotool: one call per action, since a
// "key" chained after "type" in one call can race the dialog's own handling of the typed text.
import { setTimeout as sleep } from "node:timers/promises";
import { xdotool } from "./xdotool.mjs";

/** Escapes a title for xdotool's regular-expression window search. */
const exactTitle = (title) => `^${title.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}$`;

async function focusDialog(title) {
  await xdotool("search", "--sync", "--name", exactTitle(title), "windowfocus", "--sync");
  // The dialog takes keys only once its location field is ready.
  await sleep(300);
}

/** Types `path` into the dialog titled `title` and confirms it. */
export async function answerFileDialog(title, path) {
  await focusDialog(title);
  // In an open dialog the location field appears on the first typed character: "/" opens it.
  await xdotool("type", "--delay", "20", path);
  await sleep(250);
  await xdotool("key", "Return");
}

/** Closes the dialog titled `title` without choosing anything. */
export async function cancelFileDialog(title) {
  await focusDialog(title);
  await xdotool("key", "Escape");
}
