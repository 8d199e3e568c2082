// Rows as the SQL service hands them over: keyed by column name, dates as local-time text
// (YYYY-MM-DD HH:MM:SS), flags and counts as integers. The program always stores a name and a
// content, though the schema would allow NULL there.

import type { Theme } from '../state/themes';

export interface Collection {
  id: number;
  name: string;
  created_at: string;
  /** Null until the collection is first opened. */
  last_open: string | null;
  /** 1 for a favourite, else 0. */
  favorite: number;
}

export interface CollectionWithCount {
  id: number;
  name: string;
  note_count: number;
  last_open: string | null;
  favorite: number;
}

export type LastOpenedCollection = Pick<Collection, 'id' | 'name'> & { last_open: string };

export interface Note {
  id: number;
  /** The note's HTML markup. */
  content: string;
  created_at: string;
  updated_at: string;
  collection_id: number;
}

/** A stored note's id and the times the database gave it. */
export type NoteStamp = Pick<Note, 'id' | 'created_at' | 'updated_at'>;

/** A note of a date view. */
export interface DateViewNote extends Note {
  isPositioned: 0;
}

/** One placement of a note in a positional. */
export interface PositionedNote {
  positional_id: number;
  note_id: number;
  /** Order within the positional: unique in it, and renumbered 0, 1, 2, … by the pages. */
  position: number;
  /** Indent depth, 0 at the top level. */
  indents: number;
}

/** Where a note of a positional is to be stored: its place and depth. */
export interface StoredPosition {
  noteId: number;
  position: number;
  indents: number;
}

/** A note joined with its placement; `id` is the note's id. */
export interface PositionedNoteRow extends Note, PositionedNote {
  isPositioned: 1;
}

export interface Positional {
  id: number;
  name: string;
  created_at: string;
  last_open: string | null;
  collection_id: number;
  is_subset: number;
}

/** A positional as the collection page lists it. */
export type PositionalListing = Pick<Positional, 'id' | 'name' | 'created_at' | 'last_open'>;

/** A positional as an export record carries it. */
export type ExportedPositional = Pick<Positional, 'id' | 'name' | 'created_at'>;

/**
 * The exchange format of a collection, written as JSON to a ".vellix" file. Ids are those of the
 * exporting database; they only connect placements to notes and positionals in the record.
 */
export interface ExportRecord {
  version: string;
  /** The collection row handed to the export, unchanged. */
  collection: Collection | CollectionWithCount;
  notes: Note[];
  positionals: ExportedPositional[];
  /** The placements of each positional, in the order of `positionals`. */
  positionedNotes: PositionedNote[];
  /** Added by the export dialog when the user chose a theme. */
  theme?: Theme;
}

/** The new collection an import made. */
export interface ImportedCollection {
  id: number;
  name: string;
}
