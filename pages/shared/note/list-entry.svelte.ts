import type { NoteEntry } from './note-entry';

/**
 * Counts the changes of depth of any entry: a drawn note's depth, and what follows every depth of
 * a list (its labels), read this one signal instead of one per entry, which at a hundred thousand
 * entries cost more than the pass itself (and a signal's memory for every entry of a long list).
 */
export const depthChanges = new (class {
  count = $state(0);
})();

/**
 * Counts the passes that changed labels: a drawn label reads this one signal, and a pass that
 * renumbers ten thousand entries (a note dragged to the end of an outline) tells the drawn ones
 * once instead of setting ten thousand signals, which took 7-33 ms of the drag.
 */
export const labelChanges = new (class {
  count = $state(0);
})();

/** What an entry is made from: an entry, or a row as read, whose `isPositioned` is 0 or 1. */
type EntryFields = Omit<NoteEntry, 'isPositioned'> & { isPositioned: boolean | 0 | 1 };

/**
 * An entry as a page's note list holds it. The list is replaced rather than changed in place,
 * and only the fields a note's look follows are reactive, each through one signal for all
 * entries: its depth (`depthChanges`) and its label (`labelChanges`). Whether it is selected is a
 * plain field that the page's selection keeps (a drawn note follows the selection as a whole), so
 * selecting a hundred thousand notes changes no signal per note. The rest changes only from
 * inside the note (its text, id and position) or not at all, and a deeply reactive copy of every
 * row would cost more than the rest of showing a long list.
 */
export class ListEntry implements NoteEntry {
  id: number;
  content: string;
  created_at: string;
  updated_at: string;
  collection_id?: number;
  isPositioned: boolean;
  positional_id?: number;
  note_id?: number;
  position?: number;
  unsavedSerial?: number;
  selected: boolean;
  #indents: number | undefined;
  #label: number | undefined;

  constructor(fields: EntryFields) {
    this.id = fields.id;
    this.content = fields.content;
    this.created_at = fields.created_at;
    this.updated_at = fields.updated_at;
    this.collection_id = fields.collection_id;
    this.isPositioned = fields.isPositioned === true || fields.isPositioned === 1;
    this.positional_id = fields.positional_id;
    this.note_id = fields.note_id;
    this.position = fields.position;
    this.unsavedSerial = fields.unsavedSerial;
    // Made with their first values rather than set afterwards: every set is a change the page's
    // update has to record, ten thousand of them for a long outline.
    this.selected = fields.selected ?? false;
    this.#indents = fields.indents;
    this.#label = fields.label;
  }

  get label(): number | undefined {
    void labelChanges.count;
    return this.#label;
  }

  /** Set by the labels' pass, which then tells the drawn labels once (`labelChanges`). */
  set label(counter: number | undefined) {
    this.#label = counter;
  }

  get indents(): number | undefined {
    void depthChanges.count;
    return this.#indents;
  }

  set indents(depth: number | undefined) {
    if (depth === this.#indents) return;
    this.#indents = depth;
    depthChanges.count++;
  }
}
