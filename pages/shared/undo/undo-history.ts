// The host keeps the undo history of the note database: every step the pages wrote, with what it
// changed, for as long as the program runs. These calls walk it.
import { writable } from 'svelte/store';
import { notesDb } from '../data/notes-db';
import type { AppliedStep, HistoryLabels } from '../storage/sql-database';
import type { UndoDirection } from './undo-keys';

export type { AppliedStep, HistoryLabels, RestoredRow } from '../storage/sql-database';

export function historyLabels(): Promise<HistoryLabels> {
  return notesDb.historyLabels();
}

/** See `SqlDatabase.walkHistory`. */
export function applyHistory(direction: UndoDirection): Promise<AppliedStep | null> {
  return notesDb.walkHistory(direction);
}

/**
 * Counts the steps taken back or done again: a page showing stored rows reads them again when it
 * changes.
 */
export const historyApplied = writable(0);
