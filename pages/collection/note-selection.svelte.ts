import type { NoteEntry } from '../shared/note/note-entry';
import { rangeSelection } from './range-select';

/**
 * The selected notes of the page, in the order they were selected. Exactly the entries in it
 * have `selected` set, which is how a member is told apart (a set of a hundred thousand entries
 * took most of a Ctrl+A); `entries` is a new list after every change, which is what drawn notes
 * follow to show their highlight. It follows its entries: a re-ordered list keeps the same notes
 * selected, and an entry that leaves the list leaves the selection.
 */
export class NoteSelection {
  // Raw: the entries are the page's own, kept as they are given, not wrapped again.
  #entries = $state.raw<NoteEntry[]>([]);

  get entries(): readonly NoteEntry[] {
    return this.#entries;
  }

  get size(): number {
    return this.#entries.length;
  }

  select(entry: NoteEntry): void {
    this.#add([entry]);
  }

  unselect(entry: NoteEntry): void {
    this.unselectEach([entry]);
  }

  toggle(entry: NoteEntry): void {
    if (entry.selected === true) this.unselect(entry);
    else this.select(entry);
  }

  /** Selects every entry of the list, in list order. */
  selectAll(list: readonly NoteEntry[]): void {
    this.#add(list);
  }

  /** Takes these entries out of the selection. */
  unselectEach(entries: readonly NoteEntry[]): void {
    for (const entry of entries) entry.selected = false;
    const kept = this.#entries.filter((entry) => entry.selected === true);
    if (kept.length !== this.#entries.length) this.#entries = kept;
  }

  /** Selects the range from the anchor (see `rangeSelection`) to `target`, within `list`. */
  rangeSelect(list: readonly NoteEntry[], target: NoteEntry): void {
    const at = list.indexOf(target);
    if (at < 0) return;
    const places = new Map(list.map((entry, index) => [entry, index]));
    const order = this.#entries
      .map((entry) => places.get(entry))
      .filter((index) => index !== undefined);
    const change = rangeSelection(order, at);
    this.unselectEach(change.unselect.map((index) => list[index] as NoteEntry));
    this.#add(change.select.map((index) => list[index] as NoteEntry));
  }

  deselectAll(): void {
    for (const entry of this.#entries) entry.selected = false;
    this.#entries = [];
  }

  /** Adds the entries not selected yet, in the order given, after the selected ones. */
  #add(entries: readonly NoteEntry[]): void {
    const added: NoteEntry[] = [];
    for (const entry of entries) {
      if (entry.selected === true) continue;
      entry.selected = true;
      added.push(entry);
    }
    if (added.length > 0) this.#entries = this.#entries.concat(added);
  }
}
