import {
  insertNoteStamped,
  insertPlacedNoteStamped,
  updateNoteContentStamped,
  updatePositionedNote,
} from '../data';
import type { UndoStep } from '../undo/undo-step';
import { isPositionedEntry, UNSAVED_ID, type NoteEntry } from './note-entry';

/** Where an unsaved entry goes when it is stored. */
export interface SaveTarget {
  /** The collection the note is inserted into. */
  collectionId: number;
  /** The positional a positioned entry is placed in. */
  positionalId: number;
}

/**
 * Stores one entry's content. Stores run one after another: an unsaved entry is inserted once,
 * gets its id when the insert answers, and a store asked for meanwhile then writes the newer
 * content to the note it made instead of inserting a second one. Content the note already holds
 * is not written again, so its modification time only moves when its text changed. The entry
 * takes the times the database gave it, so a re-sort of the list by date puts it where a reload
 * would.
 */
export class NoteSaver {
  // What the database holds for the stored note, as far as this saver knows.
  #stored: string;
  #queue: Promise<void> = Promise.resolve();

  /** `storedContent`: what the database holds for the note (anything for an unsaved entry). */
  constructor(storedContent: string) {
    this.#stored = storedContent;
  }

  /** Settles once every store asked for so far has answered or failed; an unsaved entry then
   * carries its id (still -1 if its insert failed). */
  async settled(): Promise<void> {
    await this.#queue;
  }

  /** `step`: the step of the undo history the store belongs to. */
  store(entry: NoteEntry, target: SaveTarget, step?: UndoStep): Promise<void> {
    const run = this.#queue.then(() => this.#storeNow(entry, target, step));
    // The queue only keeps the saves in order; the caller gets this one's failure from `run`.
    this.#queue = run.catch(() => undefined);
    return run;
  }

  async #storeNow(entry: NoteEntry, target: SaveTarget, step?: UndoStep): Promise<void> {
    const content = entry.content;
    if (entry.id === UNSAVED_ID) {
      await this.#insert(entry, content, target, step);
      return;
    }
    if (content === this.#stored) return;
    const stamp = await updateNoteContentStamped(entry.id, content, step);
    // A note deleted meanwhile has nothing to take the text; it is not tried again.
    this.#stored = content;
    if (stamp) entry.updated_at = stamp.updated_at;
  }

  async #insert(
    entry: NoteEntry,
    content: string,
    target: SaveTarget,
    step: UndoStep | undefined,
  ): Promise<void> {
    // A positioned note and its placement are stored together: a note alone would be missing from
    // the outline it was typed into.
    const placement = isPositionedEntry(entry)
      ? {
          positionalId: target.positionalId,
          position: entry.position ?? 0,
          indents: entry.indents ?? 0,
        }
      : null;
    const stamp = placement
      ? await insertPlacedNoteStamped(content, target.collectionId, placement, step)
      : await insertNoteStamped(content, target.collectionId, step);
    this.#stored = content;
    entry.id = stamp.id;
    entry.collection_id = target.collectionId;
    entry.created_at = stamp.created_at;
    entry.updated_at = stamp.updated_at;
    if (!placement) return;
    entry.positional_id = target.positionalId;
    entry.note_id = stamp.id;
    // The entry may have moved or been indented while the insert was under way, when the list
    // could not yet store its place.
    const position = entry.position ?? 0;
    const indents = entry.indents ?? 0;
    if (position !== placement.position || indents !== placement.indents) {
      await updatePositionedNote(target.positionalId, stamp.id, position, indents, step);
    }
  }
}
