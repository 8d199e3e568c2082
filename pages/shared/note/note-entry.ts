import type { DateViewNote, PositionedNoteRow } from '../data/rows';
import { ListEntry } from './list-entry.svelte';

/** The id every entry carries until its note has been stored. */
export const UNSAVED_ID = -1;

/**
 * A row of a page's note list: a note row as the data layer hands it over (with its placement in
 * a positional view) plus the page's own fields. An unsaved entry has id -1 and empty dates.
 */
export interface NoteEntry {
  id: number;
  /** The note's HTML markup. */
  content: string;
  /** Local-time text; "" while unsaved. */
  created_at: string;
  updated_at: string;
  collection_id?: number;
  /** Whether the entry is a note of the shown positional (its row's 0 or 1 made a boolean). */
  isPositioned: boolean;
  positional_id?: number;
  note_id?: number;
  /** Place in the shown positional. */
  position?: number;
  /** Indent depth in the shown positional, 0 at the top level. */
  indents?: number;
  /** True while the note is in the page's selection. */
  selected?: boolean;
  /** The list-label counter of a positioned entry. */
  label?: number;
  /** Tells unsaved entries apart while several of them carry id -1; the newest has the largest. */
  unsavedSerial?: number;
}

export function isPositionedEntry(entry: NoteEntry): boolean {
  return entry.isPositioned;
}

/** A row read from the database, as the page holds it. */
export function entryFromRow(row: DateViewNote | PositionedNoteRow): NoteEntry {
  return new ListEntry(row);
}

/** Whether the entry holds what the row says, so that it can stand for the row read again. */
export function showsRow(entry: NoteEntry, row: DateViewNote | PositionedNoteRow): boolean {
  const placed = row.isPositioned === 1;
  return (
    entry.id === row.id &&
    entry.isPositioned === placed &&
    entry.content === row.content &&
    entry.created_at === row.created_at &&
    entry.updated_at === row.updated_at &&
    entry.collection_id === row.collection_id &&
    entry.positional_id === (placed ? row.positional_id : undefined) &&
    entry.position === (placed ? row.position : undefined) &&
    entry.indents === (placed ? row.indents : undefined)
  );
}

let newestSerial = 0;

export interface UnsavedEntryPlace {
  isPositioned: boolean;
  position: number;
  indents: number;
  label?: number;
}

/** A new note that lives only in the list until it is left with text in it. */
export function makeUnsavedEntry(place: UnsavedEntryPlace): NoteEntry {
  return new ListEntry({
    id: UNSAVED_ID,
    content: '',
    created_at: '',
    updated_at: '',
    isPositioned: place.isPositioned,
    position: place.position,
    indents: place.indents,
    ...(place.label === undefined ? {} : { label: place.label }),
    selected: false,
    unsavedSerial: ++newestSerial,
  });
}

/**
 * Whether a request to focus the note `focusNoteId` is meant for this entry. While an older
 * unsaved entry waits for its insert it still carries id -1, so a request for -1 goes to the
 * newest unsaved entry only.
 */
export function takesFocusRequest(focusNoteId: number | null, entry: NoteEntry): boolean {
  if (focusNoteId === null || focusNoteId !== entry.id) return false;
  return entry.id !== UNSAVED_ID || entry.unsavedSerial === newestSerial;
}
