import { storePositions } from '../shared/data';
import { logFailure } from '../shared/failures/log-failure';
import type { DateViewNote, PositionedNoteRow, StoredPosition } from '../shared/data/rows';
import { isBlankMarkup } from '../shared/note/blank-markup';
import {
  entryFromRow,
  isPositionedEntry,
  makeUnsavedEntry,
  showsRow,
  UNSAVED_ID,
  type NoteEntry,
} from '../shared/note/note-entry';
import type { SortOrder } from '../shared/state/enums';
import { sortByDate } from './date-order';
import { applyBlockMove, type BlockMove } from './branch-moves';
import { entryIndex } from './list-edits';
import type { NoteSelection } from './note-selection.svelte';
import type { UndoStep } from '../shared/undo/undo-step';

/**
 * The notes of the collection page in display order, and the edits of the list. The list is
 * replaced on every change, never changed in place; see `NoteEntry` for what is reactive. The
 * selection follows it: an entry that leaves the list leaves the selection.
 */
export class CollectionNotes {
  #entries = $state.raw<NoteEntry[]>([]);
  #outline = $state(false);
  #reads = 0;
  readonly #selection: NoteSelection;

  constructor(selection: NoteSelection) {
    this.#selection = selection;
  }

  get entries(): readonly NoteEntry[] {
    return this.#entries;
  }

  /** Whether the entries are a positional's, drawn as an outline. */
  get isOutline(): boolean {
    return this.#outline;
  }

  /** How often the list was read from the database; it is drawn anew then, not animated. */
  get reads(): number {
    return this.#reads;
  }

  /**
   * Shows rows read anew, with nothing selected. An entry whose row is unchanged is kept, so its
   * note is not drawn again: after an append, only the new note is.
   */
  showRows(rows: readonly (DateViewNote | PositionedNoteRow)[], outline: boolean): void {
    this.#selection.deselectAll();
    const held = new Map(this.#entries.map((entry) => [entry.id, entry]));
    this.#outline = outline;
    this.#entries = rows.map((row) => {
      const entry = held.get(row.id);
      return entry && showsRow(entry, row) ? entry : entryFromRow(row);
    });
    this.#reads++;
  }

  /** Adds rows read after the ones shown (the next page of the same view) at the end. */
  appendRows(rows: readonly (DateViewNote | PositionedNoteRow)[]): void {
    if (rows.length > 0) this.#entries = this.#entries.concat(rows.map(entryFromRow));
  }

  /** Puts the held entries in a date order without reading them again. */
  sort(order: SortOrder): void {
    const sorted = [...this.#entries];
    sortByDate(sorted, order);
    this.#entries = sorted;
  }

  insert(index: number, entry: NoteEntry): void {
    this.#entries = [...this.#entries.slice(0, index), entry, ...this.#entries.slice(index)];
  }

  /** Shows this entry alone. */
  showOnly(entry: NoteEntry): void {
    this.#entries = [entry];
  }

  /**
   * Takes out a lone unsaved entry only offered for typing; one typed into stays, and is stored
   * as the focus leaves it.
   */
  dropOfferedEntry(): void {
    const [only] = this.#entries;
    if (this.#entries.length === 1 && only?.id === UNSAVED_ID && isBlankMarkup(only.content)) {
      this.#entries = [];
    }
  }

  /** Moves a run of entries (a branch) as one; see `BlockMove`. */
  moveBlock(move: BlockMove): void {
    this.#entries = applyBlockMove(this.#entries, move);
  }

  /**
   * Gives the entries from `start` on these depths, stored for the saved ones in positional
   * `positionalId` in one command.
   */
  setDepths(start: number, depths: readonly number[], positionalId: number, step: UndoStep): void {
    const stored: StoredPosition[] = [];
    depths.forEach((indents, offset) => {
      const entry = this.#entries[start + offset];
      if (!entry) return;
      entry.indents = indents;
      if (entry.id !== UNSAVED_ID) {
        stored.push({ noteId: entry.id, position: entry.position ?? start + offset, indents });
      }
    });
    if (stored.length > 0)
      void storePositions(positionalId, stored, step).catch(logFailure('storing the depths'));
  }

  /** Takes these entries (cut notes) out of the list and the selection at once. */
  remove(entries: readonly NoteEntry[]): void {
    this.#selection.unselectEach(entries);
    const removed = new Set(entries);
    this.#entries = this.#entries.filter((entry) => !removed.has(entry));
  }

  /**
   * The index of the entry of note `noteId` expected at `index` (the list may have changed while
   * its deletion was under way); -1 when it is gone.
   */
  indexOf(noteId: number, index: number): number {
    return entryIndex(this.#entries, noteId, index);
  }

  /**
   * Takes the entry at `index` out of the list. With `keepLast` the list keeps its last entry for
   * typing: it becomes a new, empty entry, so that no later edit goes to a note that no longer
   * exists; `positioned` says whether that entry is placed in an outline.
   */
  drop(index: number, keepLast: boolean, positioned: boolean): void {
    const entry = this.#entries[index];
    if (!entry) return;
    this.#selection.unselect(entry);
    if (this.#entries.length === 1 && keepLast) {
      this.#entries = [
        makeUnsavedEntry({
          isPositioned: positioned || isPositionedEntry(entry),
          position: 0,
          indents: 0,
        }),
      ];
      return;
    }
    this.#entries = this.#entries.filter((_, at) => at !== index);
  }

  /**
   * Stored positions follow the list, so they run 0, 1, 2, … in display order: every positioned
   * entry whose place changed takes its index, and the stored ones among them write theirs to
   * their placements in positional `positionalId`, all in one command.
   */
  followPositions(positionalId: number, step?: UndoStep): void {
    const moved: StoredPosition[] = [];
    this.#entries.forEach((entry, index) => {
      if (!isPositionedEntry(entry) || entry.position === index) return;
      if (entry.id !== UNSAVED_ID) {
        moved.push({ noteId: entry.id, position: index, indents: entry.indents ?? 0 });
      }
      entry.position = index;
    });
    if (moved.length > 0)
      void storePositions(positionalId, moved, step).catch(logFailure('storing the order'));
  }
}
