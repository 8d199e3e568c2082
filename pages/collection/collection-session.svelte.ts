import { tick } from 'svelte';
import {
  appendDuplicatesToPositional,
  COLLECTION_GONE,
  deleteNote,
  deleteNotes,
  getCollection,
  getCollectionPositionals,
  getOtherPositionalNames,
  insertNote,
  insertNoteAtEndOfPositional,
  insertNotesIntoPositional,
  removeNoteFromPositional,
  removeNotesFromPositional,
  touchCollection,
} from '../shared/data';
import { failureText } from '../shared/failures/failure-text';
import { logFailure, logFailureAndUse } from '../shared/failures/log-failure';
import { isBlankMarkup } from '../shared/note/blank-markup';
import { makeUnsavedEntry, UNSAVED_ID, type NoteEntry } from '../shared/note/note-entry';
import type { PastedLine } from '../shared/note/outline-paste';
import { escapeMarkupText } from '../shared/note/markup-text';
import {
  defaultCollectionView,
  shownPositionalId,
  type CollectionView,
} from '../shared/state/collection-view';
import type { FocusMove } from '../shared/state/enums';
import {
  setSortMenuPositionals,
  sortMenu,
  type EditMode,
  type PositionalOption,
  type SortGroup,
} from '../shared/state/menus';
import {
  getCollectionView,
  getPageWidth,
  getThemeList,
  setCollectionView,
} from '../shared/state/settings';
import { pageTitle, type CollectionTarget } from '../shared/state/stores';
import type { Theme } from '../shared/state/themes';
import { branchEnd, branchStep, shiftedDepths, type BlockMove } from './branch-moves';
import { foldedAncestors, foldList, shownDrop, shownStep, type FoldedList } from './fold-view';
import { OutlineFolds } from './outline-folds.svelte';
import { CollectionNotes } from './collection-notes.svelte';
import { relativeDepths, shownDepth, storedInListOrder } from './duplicate-order';
import { focusStep } from './focus-moves';
import {
  deletedNotesText,
  deletedNoteText,
  duplicatedText,
  removedFromPositionalText,
} from './note-notices';
import { NoteSelection } from './note-selection.svelte';
import {
  APPEND_MODE_ID,
  FREE_EDIT_MODE_ID,
  isDateView,
  READ_ONLY_MODE_ID,
  resolveEditMode,
  resolveTheme,
  resolveViewMode,
  storedDateView,
  type ViewOption,
} from './view-resolution';
import { ViewLoader, type LoadShowing } from './view-loader.svelte';
import { recordMakingStep } from '../shared/undo/entry-steps';
import { announce } from '../shared/undo/undo-notice';
import { newStep, StepLabel, type StepLabelText, type UndoStep } from '../shared/undo/undo-step';

/** What the page's operations need from the page's elements. */
export interface PageSurface {
  focusAppendInput(): void;
  scrollListToEnd(): void;
}

const DEFAULT_PAGE_WIDTH = 800;
const READING_NOTES = 'reading the notes';

/** A fresh copy of the shared view menu, so the page sees each refill of its third group. */
function copyOfSortMenu(): SortGroup[] {
  return sortMenu.map((group) => ({ ...group, options: [...group.options] }));
}

/**
 * One collection shown on the collection page: its stored view record, its notes in display
 * order, the chosen mode, view and theme, and the operations of the page. Built anew for every
 * collection opened.
 */
export class CollectionSession {
  #collection = $state<CollectionTarget>({ id: 0, name: '' });
  #gone = $state(false);
  #collectionView = $state<CollectionView | null>(null);
  #editMode = $state.raw<EditMode>(resolveEditMode(APPEND_MODE_ID));
  #viewMode = $state.raw<ViewOption | null>(null);
  #viewModes = $state.raw<SortGroup[]>(copyOfSortMenu());
  #themes = $state.raw<Theme[]>([]);
  #theme = $state.raw<Theme | null>(null);
  #focusNoteId = $state<number | null>(null);
  #focusHolder = false;
  #foundNoteId = $state<number | null>(null);
  #readFailure = $state<string | null>(null);
  readonly #noteToShow: number | null;
  #pageWidth = $state(DEFAULT_PAGE_WIDTH);
  readonly selection = new NoteSelection();
  readonly notes = new CollectionNotes(this.selection);
  readonly folds = new OutlineFolds();
  // What the list draws: the notes outside folded branches (a date view folds nothing).
  readonly #folding = $derived(
    foldList(this.notes.entries, this.positionalView ? this.folds.folded : new Set<number>()),
  );

  readonly #surface: PageSurface;
  readonly #loader: ViewLoader;
  // Appends run one after another, each placed after the notes the one before it added.
  #appends: Promise<void> = Promise.resolve();
  // The step of the change of order under way: the renumbering it causes is part of it.
  #orderStep: UndoStep | null = null;

  constructor(collection: CollectionTarget, surface: PageSurface) {
    this.#collection = { id: collection.id, name: collection.name };
    this.#noteToShow = collection.noteId ?? null;
    this.#surface = surface;
    this.#loader = new ViewLoader(collection.id, this.notes);
  }

  /** The collection shown, under its stored name once read. */
  get collection(): CollectionTarget {
    return this.#collection;
  }

  /**
   * True once the collection was found missing from the database: the page was reached through
   * the history after the collection was deleted. Nothing is read or stored for it then.
   */
  get gone(): boolean {
    return this.#gone;
  }

  /** Null until read or made; then stored on every change. */
  get collectionView(): CollectionView | null {
    return this.#collectionView;
  }

  get editMode(): EditMode {
    return this.#editMode;
  }

  /** Null until the positionals are listed and the stored view is resolved. */
  get viewMode(): ViewOption | null {
    return this.#viewMode;
  }

  get viewModes(): SortGroup[] {
    return this.#viewModes;
  }

  get themes(): Theme[] {
    return this.#themes;
  }

  get theme(): Theme | null {
    return this.#theme;
  }

  /** The note the page was opened to show, ringed until the user moves on to another. */
  get foundNoteId(): number | null {
    return this.#foundNoteId;
  }

  /** The user moved on from the note the page was opened to show. */
  leaveFoundNote(): void {
    this.#foundNoteId = null;
  }

  /**
   * The note asked to take the focus; the list carries the request out, then calls `focusTaken`.
   */
  get focusNoteId(): number | null {
    return this.#focusNoteId;
  }

  get pageWidth(): number {
    return this.#pageWidth;
  }

  /** Why the notes of the view could not be read, while they could not; null once they were. */
  get readFailure(): string | null {
    return this.#readFailure;
  }

  /** Whether the notes of the view are still being read (a long list arrives a page at a time). */
  get loading(): boolean {
    return this.#loader.loading;
  }

  /** The notes drawn, and where each is in the whole list. */
  get shown(): FoldedList<NoteEntry> {
    return this.#folding;
  }

  get positionalView(): boolean {
    return this.#viewMode !== null && !isDateView(this.#viewMode);
  }

  /** The options of the view menu's "Positional:" group. */
  get positionals(): PositionalOption[] {
    return (this.#viewModes[2]?.options ?? []).filter(
      (option): option is PositionalOption => !option.isSortable,
    );
  }

  /**
   * Builds the page: the stored collection, the stored view, then positionals and notes beside the
   * theme list. The name shown is the stored one: the target may carry a name from before a
   * rename, or name a collection deleted since. `opened`: the user opened the collection (its
   * open time is stored), as opposed to the page being built again after an undo or redo, which
   * must leave the rows the undo restored as they are.
   */
  async start({ opened = true }: { opened?: boolean } = {}): Promise<void> {
    pageTitle.set('');
    void getPageWidth().then((width) => {
      if (width) this.#pageWidth = width;
    }, logFailure('reading the page width'));

    // A failed read leaves the target's name; only an answer without the row means it is gone.
    const stored = await getCollection(this.#collection.id).catch(
      logFailure('reading the collection'),
    );
    if (stored === null) {
      this.#gone = true;
      pageTitle.set(COLLECTION_GONE);
      return;
    }
    if (stored) this.#collection.name = stored.name;
    pageTitle.set(this.#collection.name);

    const view = await this.#readView();
    if (opened) {
      void touchCollection(this.#collection.id).catch(logFailure('marking the collection opened'));
    }
    this.#collectionView = view;
    void setCollectionView($state.snapshot(view));

    await Promise.all([this.#showStoredView(view), this.#loadThemes(view.themeId)]);
    // Built again after an undo, the page stays where the reader was instead.
    if (opened && this.#noteToShow !== null) await this.#showNote(this.#noteToShow);
  }

  /**
   * Shows note `noteId`: in the stored view when it holds the note, else in the first date order
   * (a positional holds only some of the collection's notes). The list scrolls it into view and
   * focuses it (only scrolls to it in Read-Only); it is ringed either way.
   */
  async #showNote(noteId: number): Promise<void> {
    const find = async () => {
      await new Promise<void>((resolve) => this.#whenAllShown(resolve));
      return this.notes.entries.find((entry) => entry.id === noteId);
    };
    let entry = await find();
    const dates = this.#viewModes[0];
    const firstDateOrder = dates?.options[0];
    if (!entry && this.positionalView && dates && firstDateOrder) {
      await this.changeViewMode(dates.id, firstDateOrder.id);
      entry = await find();
    }
    if (!entry) return;
    this.#foundNoteId = noteId;
    this.requestFocus(entry);
  }

  async #readView(): Promise<CollectionView> {
    const stored = await getCollectionView(this.#collection.id).catch(
      logFailureAndUse('reading the collection view', null),
    );
    return stored ?? defaultCollectionView(this.#collection);
  }

  async #showStoredView(view: CollectionView): Promise<void> {
    // A date order does not wait for the positionals: its notes are asked for at once.
    const dateView = storedDateView(this.#viewModes, view.viewCategoryId, view.viewModeId);
    const dateNotes = dateView ? this.#loadNotes(dateView).catch(logFailure(READING_NOTES)) : null;
    await this.loadPositionals();
    this.#editMode = resolveEditMode(view.editModeId);
    this.#viewMode = resolveViewMode(this.#viewModes, view.viewCategoryId, view.viewModeId);
    await (dateNotes ?? this.#loadNotes(this.#viewMode).catch(logFailure(READING_NOTES)));
  }

  async #loadThemes(themeId: number): Promise<void> {
    this.#themes = await getThemeList().catch(logFailureAndUse('reading the themes', []));
    this.#theme = resolveTheme(this.#themes, themeId);
  }

  /** Lists the collection's positionals as the options of the view menu's third group. */
  async loadPositionals(): Promise<void> {
    const rows = await getCollectionPositionals(this.#collection.id).catch(
      logFailureAndUse('reading the positionals', []),
    );
    setSortMenuPositionals(rows);
    this.#viewModes = copyOfSortMenu();
  }

  async #loadNotes(view: ViewOption, showing?: LoadShowing): Promise<void> {
    void this.folds.show(isDateView(view) ? null : view.id);
    let loaded: boolean;
    try {
      loaded = await this.#loader.load(view, showing);
    } catch (failure) {
      this.#readFailure = failureText(failure);
      throw failure;
    }
    this.#readFailure = null;
    if (!loaded) return;
    // A list read anew renumbers for no action of the user's.
    this.#orderStep = null;
    // Renumbering waited for the whole outline: its notes not yet read hold the later positions.
    if (this.positionalView) this.followPositions();
    this.#offerFirstNote();
  }

  /**
   * Runs `change` once the list holds every note of its view: a change of the order, or of what
   * "every note" or "the last note" is, waits for the rest of a long list (read in a moment).
   */
  #whenAllShown(change: () => void): void {
    if (!this.#loader.loading) change();
    else void this.#loader.whenLoaded().then(change);
  }

  /**
   * An empty outline in Free-Edit offers one unsaved note to type into, labelled as the first
   * item of the top level, and puts the caret in it.
   */
  #offerFirstNote(): void {
    if (this.#editMode.id !== FREE_EDIT_MODE_ID || !this.positionalView) return;
    if (this.#loader.loading || this.notes.entries.length > 0) return;
    const entry = makeUnsavedEntry({ isPositioned: true, position: 0, indents: 0, label: 1 });
    this.notes.showOnly(entry);
    this.requestFocus(entry);
  }

  /** Changes fields of the view record and stores it when one of them changed. */
  #updateView(change: Partial<CollectionView>): void {
    const view = this.#collectionView;
    if (!view) return;
    const changed = Object.entries(change).some(
      ([field, value]) => view[field as keyof CollectionView] !== value,
    );
    if (!changed) return;
    Object.assign(view, change);
    void setCollectionView($state.snapshot(view));
  }

  // --- Toolbar ----------------------------------------------------------------------------------

  changeEditMode = async (modeId: number): Promise<void> => {
    this.#editMode = resolveEditMode(modeId);
    this.#updateView({ editModeId: this.#editMode.id });
    if (this.#editMode.id === APPEND_MODE_ID) {
      this.notes.dropOfferedEntry();
      await tick();
      this.#surface.focusAppendInput();
    } else if (this.#editMode.id === READ_ONLY_MODE_ID) {
      this.selection.deselectAll();
    } else {
      this.#offerFirstNote();
    }
  };

  /**
   * Shows the option `optionId` of group `groupId`; both ids are stored as given. Between two
   * date orders the held entries are re-ordered without reading the database.
   */
  changeViewMode = async (groupId: number, optionId: number): Promise<void> => {
    const previous = this.#viewMode;
    const next = resolveViewMode(this.#viewModes, groupId, optionId);
    this.#viewMode = next;
    this.#updateView({ viewCategoryId: groupId, viewModeId: optionId });
    if (isDateView(next) && previous && isDateView(previous) && !this.#loader.loading) {
      this.notes.sort(next.sort);
      return;
    }
    await this.#loadNotes(next).catch(logFailure(READING_NOTES));
  };

  chooseTheme = (theme: Theme): void => {
    this.#theme = theme;
    this.#updateView({ themeId: theme.id });
  };

  renamed = (name: string): void => {
    this.#collection.name = name;
    pageTitle.set(name);
  };

  // --- Append -----------------------------------------------------------------------------------

  /**
   * Adds a note with this markup at the end of the list; markup that shows nothing adds nothing.
   * Fails only when the note could not be stored, so that the input can give the text back.
   */
  appendNote = (content: string): Promise<void> => {
    if (isBlankMarkup(content)) return Promise.resolve();
    const appended = this.#appends.then(() => this.#append(content));
    // The chain only keeps appends in order; the caller gets this one's failure from `appended`.
    this.#appends = appended.catch(() => undefined);
    return appended;
  };

  async #append(content: string): Promise<void> {
    const view = this.#viewMode;
    if (!view) throw new Error('The collection is not shown yet.');
    // In an outline the note and its placement are stored together or not at all.
    const step = newStep(StepLabel.newNote);
    if (isDateView(view)) await insertNote(content, this.#collection.id, step);
    else await insertNoteAtEndOfPositional(content, this.#collection.id, view.id, step);
    // The note is stored now: what follows only shows it, so a failure there is only logged.
    await this.#showAppended(view).catch(logFailure(READING_NOTES));
  }

  async #showAppended(view: ViewOption): Promise<void> {
    // The list is read again whole and shown at once: shown a page at a time, it would shrink to
    // its first page and grow back while the user watches its end.
    await this.#loadNotes(view, 'at once');
    await tick();
    this.#surface.scrollListToEnd();
  }

  // --- Selection --------------------------------------------------------------------------------

  /** Ctrl+A: every note, in list order; nothing in Read-Only, where notes are only read. */
  selectAll = (): void => {
    this.#whenAllShown(() => {
      if (this.#editMode.id === READ_ONLY_MODE_ID) return;
      this.selection.selectAll(this.notes.entries);
    });
  };

  /**
   * Ctrl+click or Ctrl+Enter on the note at `index`: it joins the selection or leaves it, with the
   * notes it hides when it is folded.
   */
  toggleSelected = (index: number): void => {
    const block = this.#withHidden(index);
    if (block[0]?.selected === true) this.selection.unselectEach(block);
    else this.selection.selectAll(block);
  };

  /** Shift+click or Shift+Enter: the range up to the note at `index`, and what it hides. */
  selectRange = (index: number): void => {
    const [entry, ...hidden] = this.#withHidden(index);
    if (!entry) return;
    this.selection.rangeSelect(this.notes.entries, entry);
    this.selection.selectAll(hidden);
  };

  /** How many selected notes are hidden in folded branches (one pass, only while some are). */
  get hiddenSelected(): number {
    if (!this.#folding.hides || this.selection.size === 0) return 0;
    let hidden = 0;
    this.notes.entries.forEach((entry, index) => {
      if (entry.selected === true && this.#folding.shownIndex(index) < 0) hidden++;
    });
    return hidden;
  }

  /** The entry at `index` and the entries its fold hides. */
  #withHidden(index: number): NoteEntry[] {
    return this.notes.entries.slice(index, index + 1 + this.#folding.hiddenBelow(index));
  }

  /** Takes cut notes out of the list (and the selection) at once; `step` is the cut's. */
  removeEntries = (entries: readonly NoteEntry[], step: UndoStep): void => {
    this.#orderStep = step;
    this.notes.remove(entries);
    this.#offerFirstNote();
  };

  /**
   * Takes the stored notes among `entries` out of the positional shown, and only out of it: they
   * stay in the collection and in other positionals. Their entries leave the list at once, and the
   * removal with the renumbering after it is one step, which the notice offers to undo. Nothing
   * happens in a date view.
   */
  removeFromPositional = async (entries: readonly NoteEntry[]): Promise<void> => {
    const view = this.#viewMode;
    if (!view || isDateView(view)) return;
    const removed = storedInListOrder(entries, this.notes.entries);
    if (removed.length === 0) return;
    const step = newStep(StepLabel.removeFromPositional);
    const stored = removeNotesFromPositional(
      view.id,
      removed.map((entry) => entry.id),
      step,
    );
    this.removeEntries(removed, step);
    await this.#afterRemoval(stored, view, removedFromPositionalText(removed.length, view.name));
  };

  /**
   * Deletes the stored notes among `entries` from the collection and every positional, as one
   * step; their entries leave the list at once.
   */
  deleteNotes = async (entries: readonly NoteEntry[]): Promise<void> => {
    const view = this.#viewMode;
    if (!view) return;
    const deleted = storedInListOrder(entries, this.notes.entries);
    if (deleted.length === 0) return;
    const step = newStep(StepLabel.deleteSelected);
    const stored = deleteNotes(
      deleted.map((entry) => entry.id),
      step,
    );
    this.removeEntries(deleted, step);
    await this.#afterRemoval(stored, view, deletedNotesText(deleted.length));
  };

  /**
   * Says what was removed, offering to undo it; when the database refused, says why and shows the
   * stored notes again, as the list no longer tells the truth.
   */
  async #afterRemoval(stored: Promise<unknown>, view: ViewOption, text: string): Promise<void> {
    try {
      await stored;
    } catch (failure) {
      announce(failureText(failure));
      await this.#loadNotes(view, 'at once').catch(logFailure(READING_NOTES));
      return;
    }
    announce(text, true);
  }

  /**
   * New notes with the contents of the stored notes among `entries`, at the end of positional
   * `target`, in the order the list shows them and at their depths relative to the first of them
   * (all at the top level from a date view). One step. A list that holds the new notes (a date
   * view, or the target itself) is read again.
   */
  duplicateToPositional = async (
    entries: readonly NoteEntry[],
    target: { id: number; name: string },
  ): Promise<void> => {
    const view = this.#viewMode;
    if (!view) return;
    const originals = storedInListOrder(entries, this.notes.entries);
    if (originals.length === 0) return;
    const depths = relativeDepths(originals.map(shownDepth));
    const notes = originals.map((entry, index) => ({
      content: entry.content,
      indents: depths[index] ?? 0,
    }));
    const step = newStep(StepLabel.duplicateToPositional);
    try {
      await appendDuplicatesToPositional(notes, this.#collection.id, target.id, step);
    } catch (failure) {
      announce(failureText(failure));
      return;
    }
    announce(duplicatedText(notes.length, target.name));
    if (isDateView(view) || view.id === target.id) {
      await this.#loadNotes(view, 'at once').catch(logFailure(READING_NOTES));
    }
  };

  /**
   * Plain text pasted into the note at `index` as an outline: a new note per line, placed below
   * the note (after its folded branch, where Enter would start a note) at the note's depth plus
   * the line's. One step, with the renumbering after it; the last new note takes the focus.
   */
  pasteOutline = (index: number, lines: readonly PastedLine[]): void => {
    const view = this.#viewMode;
    if (!view || isDateView(view) || lines.length === 0) return;
    this.#whenAllShown(() => void this.#pasteOutline(view, index, lines));
  };

  async #pasteOutline(
    view: ViewOption,
    index: number,
    lines: readonly PastedLine[],
  ): Promise<void> {
    const entry = this.notes.entries[index];
    if (!entry) return;
    const depth = entry.indents ?? 0;
    // Stored positions follow the list, so the list index is the position the first line takes.
    const at = index + 1 + this.#folding.hiddenBelow(index);
    const notes = lines.map((line) => ({
      content: escapeMarkupText(line.text),
      indents: depth + line.depth,
    }));
    const step = newStep(StepLabel.pasteOutline);
    try {
      await insertNotesIntoPositional(notes, this.#collection.id, view.id, at, step);
    } catch (failure) {
      announce(failureText(failure));
      return;
    }
    // An empty note pasted into is not stored, so the renumbering of the list read again joins
    // the paste's step.
    this.#orderStep = step;
    await this.#loadNotes(view, 'at once').catch(logFailure(READING_NOTES));
    const shift = entry.id === UNSAVED_ID ? 1 : 0;
    this.requestFocus(this.notes.entries[at + notes.length - 1 - shift]);
  }

  // --- Callbacks of the notes -------------------------------------------------------------------

  requestFocus(entry: NoteEntry | undefined, { holder = false }: { holder?: boolean } = {}): void {
    if (!entry) return;
    this.#revealEntry(entry);
    this.#focusHolder = holder;
    // Cleared first, so asking again for the same note is a change the note sees.
    this.#focusNoteId = null;
    this.#focusNoteId = entry.id;
  }

  /** Whether the focus request is for the note's holder rather than its text. */
  get focusHolder(): boolean {
    return this.#focusHolder;
  }

  /** Unfolds the branches that hide `entry`, so that it can be shown. */
  #revealEntry(entry: NoteEntry): void {
    if (!this.#folding.hides) return;
    const index = this.notes.entries.indexOf(entry);
    if (index < 0 || this.#folding.shownIndex(index) >= 0) return;
    this.folds.unfold(foldedAncestors(this.notes.entries, index, this.folds.folded));
  }

  /** Ctrl+. or the fold control: hides or shows the branch below the note at `index`. */
  toggleFold = (index: number): void => {
    const entries = this.notes.entries;
    const entry = entries[index];
    if (!this.positionalView || !entry || entry.id === UNSAVED_ID) return;
    if (!this.folds.folded.has(entry.id) && branchEnd(entries, index) === index + 1) return;
    const present = new Set(entries.map((candidate) => candidate.id));
    this.folds.toggle(entry.id, (id) => present.has(id));
  };

  /** The focus request was carried out (or could not be): nothing is asked any more. */
  focusTaken(): void {
    this.#focusNoteId = null;
  }

  forceFocusChange = (
    index: number,
    reason: FocusMove,
    noteIsEmpty: boolean,
    holder = false,
  ): void => {
    this.#whenAllShown(() => this.#changeFocus(index, reason, noteIsEmpty, holder));
  };

  #changeFocus(index: number, reason: FocusMove, noteIsEmpty: boolean, holder: boolean): void {
    // Steps are taken among the drawn notes: a folded branch is passed over whole.
    const notes = this.notes.entries;
    const view = this.#folding;
    const at = view.shownIndex(index);
    if (at < 0 && index < notes.length) return;
    const shownAt = at < 0 ? view.shown.length : at;
    const step = focusStep(view.shown.length, shownAt, reason, noteIsEmpty, this.positionalView);
    switch (step.kind) {
      case 'focus':
        this.requestFocus(notes[view.fullIndex(step.index)], { holder });
        break;
      case 'appendMode':
        void this.changeEditMode(APPEND_MODE_ID);
        break;
      case 'newNoteAt': {
        const before = view.shown[step.index - 1];
        const place = step.index < view.shown.length ? view.fullIndex(step.index) : notes.length;
        const entry = makeUnsavedEntry({
          isPositioned: true,
          position: place,
          indents: before?.indents ?? 0,
        });
        // The notes after it move down at once; the note itself is stored once typed into.
        const making = newStep(StepLabel.newNote);
        recordMakingStep(entry, making);
        this.#orderStep = making;
        this.notes.insert(place, entry);
        this.requestFocus(entry);
        break;
      }
      case 'stay':
        break;
    }
  }

  /**
   * Ctrl+Up/Down: the note past the drawn note above or below it. A folded note takes the notes it
   * hides along, and a folded neighbour is passed with its hidden notes.
   */
  moveNote = (index: number, direction: 'up' | 'down', holder = false): void => {
    this.#moveBlock(index, holder, StepLabel.moveNote, () =>
      shownStep(this.#folding, index, direction),
    );
  };

  /** A drag dropped on the note at `target`: with Alt held the dragged note's branch goes along. */
  dropNote = (from: number, target: number, withBranch: boolean): void => {
    this.#moveBlock(
      from,
      false,
      withBranch ? StepLabel.moveBranch : StepLabel.moveNote,
      (entries) => shownDrop(entries, this.#folding, from, target, withBranch),
    );
  };

  /** Alt+Shift+Up/Down: the note and its branch past the previous or next branch of its depth. */
  moveBranch = (index: number, direction: 'up' | 'down', holder = false): void => {
    if (!this.positionalView) return;
    this.#moveBlock(index, holder, StepLabel.moveBranch, (entries) =>
      branchStep(entries, index, direction),
    );
  };

  #moveBlock(
    index: number,
    holder: boolean,
    label: StepLabelText,
    plan: (entries: readonly NoteEntry[]) => BlockMove | null,
  ): void {
    this.#whenAllShown(() => {
      const entry = this.notes.entries[index];
      const move = plan(this.notes.entries);
      if (!entry || !move) return;
      this.#orderStep = newStep(label);
      this.notes.moveBlock(move);
      this.requestFocus(entry, { holder });
    });
  }

  /**
   * Alt+Shift+Right/Left: the note and its branch one level deeper or shallower, or not at all
   * when a note of it would pass the theme's limit or the top level.
   */
  shiftBranch = (index: number, by: 1 | -1): void => {
    const theme = this.#theme;
    const positionalId = shownPositionalId(this.#collectionView);
    if (!theme || positionalId === null || !this.positionalView) return;
    this.#whenAllShown(() => {
      const depths = shiftedDepths(this.notes.entries, index, by, theme.maxIndents);
      if (!depths) return;
      const step = newStep(by === 1 ? StepLabel.indentBranch : StepLabel.outdentBranch);
      this.notes.setDepths(index, depths, positionalId, step);
    });
  };

  /**
   * The outline's stored positions follow the order of its entries, once the whole outline is
   * read: renumbering a part would give its notes positions that the notes after it still hold.
   */
  followPositions(): void {
    if (this.#loader.loading) return;
    const step = this.#orderStep ?? undefined;
    this.#orderStep = null;
    const positionalId = shownPositionalId(this.#collectionView);
    if (positionalId !== null) this.notes.followPositions(positionalId, step);
  }

  /**
   * Deletes a stored note (in a positional view its placement first), then drops its entry; the
   * deletion and the renumbering after it are one step, which the notice offers to undo.
   */
  deleteSavedNote = async (noteId: number, index: number, step: UndoStep): Promise<void> => {
    const view = this.#viewMode;
    const shownPositional = view && !isDateView(view) ? view.id : null;
    // Asked before the deletion takes the placements with it; without the names the note is
    // deleted all the same.
    const others = await getOtherPositionalNames(noteId, shownPositional).catch(
      logFailureAndUse("reading the note's positionals", [] as string[]),
    );
    if (shownPositional !== null) await removeNoteFromPositional(shownPositional, noteId, step);
    await deleteNote(noteId, step);
    announce(deletedNoteText(others), true);
    const at = this.notes.indexOf(noteId, index);
    if (at >= 0) this.#dropEntry(at, step);
  };

  deleteUnsavedNote = async (index: number, step: UndoStep): Promise<void> => {
    if (this.notes.entries[index]?.id === UNSAVED_ID) this.#dropEntry(index, step);
  };

  /** In Free-Edit the list keeps its last entry for typing. */
  #dropEntry(index: number, step: UndoStep): void {
    this.#orderStep = step;
    this.notes.drop(index, this.#editMode.id === FREE_EDIT_MODE_ID, this.positionalView);
  }
}
