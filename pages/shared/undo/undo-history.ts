// The host keeps the undo history of the note database: every step the pages wrote, with what it
// changed, for as long as the program runs. These calls walk it.
import { writable } from 'svelte/store';
import { invoke } from '../bridge/host-bridge';
import { NOTES_DB, notesDb } from '../data/notes-db';
import type { UndoDirection } from './undo-keys';

/** The names of the steps Undo and Redo would take; null where there is none. */
export interface HistoryLabels {
  undo: string | null;
  redo: string | null;
}

/** A row brought back under another name, because its own was taken meanwhile. */
export interface RestoredRow {
  table: string;
  id: number;
  name: string;
  was: string;
}

/** A step taken back or done again. */
export interface AppliedStep {
  label: string;
  restored: RestoredRow[];
}

export async function historyLabels(): Promise<HistoryLabels> {
  await notesDb.whenLoaded();
  return invoke<HistoryLabels>('plugin:sql|history', { db: NOTES_DB });
}

/**
 * Takes the newest step back (or does the newest undone one again), all of it or nothing. Null
 * when there is no such step; a step whose rows were changed since is refused (rejected with the
 * host's text) and dropped from the history.
 */
export async function applyHistory(direction: UndoDirection): Promise<AppliedStep | null> {
  await notesDb.whenLoaded();
  return invoke<AppliedStep | null>(`plugin:sql|${direction}`, { db: NOTES_DB });
}

/**
 * Counts the steps taken back or done again: a page showing stored rows reads them again when it
 * changes.
 */
export const historyApplied = writable(0);
