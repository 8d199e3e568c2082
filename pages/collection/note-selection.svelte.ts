import type { NoteEntry } from '../shared/note/note-entry';
import { rangeSelection } from './range-select';

/**
 * The selected notes of the page, in the order they were selected. Exactly the entries in it
 * have `selected` set, which draws their highlight. It follows its entries: a re-ordered list
 * keeps the same notes selected, and an entry that leaves the list leaves the selection.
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
    if (this.#entries.includes(entry)) return;
    entry.selected = true;
    this.#entries = [...this.#entries, entry];
  }

  unselect(entry: NoteEntry): void {
    entry.selected = false;
    this.#entries = this.#entries.filter((selected) => selected !== entry);
  }

  toggle(entry: NoteEntry): void {
    if (this.#entries.includes(entry)) this.unselect(entry);
    else this.select(entry);
  }

  /** Selects every entry of the list, in list order. */
  selectAll(list: readonly NoteEntry[]): void {
    for (const entry of list) this.select(entry);
  }

  /** Selects the range from the anchor (see `rangeSelection`) to `target`, within `list`. */
  rangeSelect(list: readonly NoteEntry[], target: NoteEntry): void {
    const at = list.indexOf(target);
    if (at < 0) return;
    const order = this.#entries.map((entry) => list.indexOf(entry)).filter((index) => index >= 0);
    const change = rangeSelection(order, at);
    for (const index of change.unselect) this.unselect(list[index] as NoteEntry);
    for (const index of change.select) this.select(list[index] as NoteEntry);
  }

  deselectAll(): void {
    for (const entry of this.#entries) entry.selected = false;
    this.#entries = [];
  }

  /** A list that replaces the page's list starts with nothing selected. */
  forgetAll(): void {
    this.#entries = [];
  }
}
