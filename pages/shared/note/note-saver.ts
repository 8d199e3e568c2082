import { insertNote, insertPositionedNote, updateNoteContent } from '../data';
import { isPositionedEntry, UNSAVED_ID, type NoteEntry } from './note-entry';

/** Where an unsaved entry goes when it is stored. */
export interface SaveTarget {
  /** The collection the note is inserted into. */
  collectionId: number;
  /** The positional a positioned entry is placed in. */
  positionalId: number;
}

/**
 * Stores one entry's content. An unsaved entry is inserted once: it only gets its id when the
 * insert answers, and a store asked for before that waits for the insert and then writes the
 * newer content to the note it made, instead of inserting a second note.
 */
export class NoteSaver {
  #inserting: Promise<void> | null = null;

  /** Settles once no insert is under way; the entry then carries its id (still -1 if it failed). */
  async settled(): Promise<void> {
    await this.#inserting?.catch(() => undefined);
  }

  async store(entry: NoteEntry, target: SaveTarget): Promise<void> {
    // No await unless an insert is under way: two stores asked for at once must not both start one.
    while (this.#inserting) await this.settled();
    if (entry.id !== UNSAVED_ID) {
      await updateNoteContent(entry.id, entry.content);
      return;
    }
    const inserting = this.#insert(entry, target);
    this.#inserting = inserting;
    try {
      await inserting;
    } finally {
      if (this.#inserting === inserting) this.#inserting = null;
    }
  }

  async #insert(entry: NoteEntry, target: SaveTarget): Promise<void> {
    const { lastInsertId } = await insertNote(entry.content, target.collectionId);
    entry.id = lastInsertId;
    if (isPositionedEntry(entry)) {
      // Read now: the entry may have moved or been indented while the insert was under way.
      await insertPositionedNote(
        target.positionalId,
        lastInsertId,
        entry.position ?? 0,
        entry.indents ?? 0,
      );
    }
  }
}
