import { tick } from 'svelte';
import {
  COLLECTION_GONE,
  deleteNote,
  getCollection,
  getCollectionNotes,
  getCollectionPositionals,
  getPositionedNotes,
  insertNote,
  insertNoteAtEndOfPositional,
  removeNoteFromPositional,
  storePositions,
  touchCollection,
} from '../shared/data';
import { logFailure, logFailureAndUse } from '../shared/failures/log-failure';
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
import { sortByDate } from './date-order';
import { focusStep } from './focus-moves';
import { entryIndex, moveEntry } from './list-edits';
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
  collection = $state<CollectionTarget>({ id: 0, name: '' });
  /**
   * True once the collection was found missing from the database: the page was reached through
   * the history after the collection was deleted. Nothing is read or stored for it then.
   */
  gone = $state(false);
  /** Null until read or made; then stored on every change. */
  collectionView = $state<CollectionView | null>(null);
  /** Replaced on every change, never changed in place; see `ListEntry` for what is reactive. */
  notes = $state.raw<NoteEntry[]>([]);
  /** Whether `notes` holds a positional's entries, drawn as an outline. */
  notesAreOutline = $state(false);
  /** How often `notes` was read from the database; the list is drawn anew then, not animated. */
  notesLoads = 0;
  editMode = $state.raw<EditMode>(resolveEditMode(APPEND_MODE_ID));
  /** Null until the positionals are listed and the stored view is resolved. */
  viewMode = $state.raw<ViewOption | null>(null);
  viewModes = $state.raw<SortGroup[]>(copyOfSortMenu());
  themes = $state.raw<Theme[]>([]);
  theme = $state.raw<Theme | null>(null);
  focusNoteId = $state<number | null>(null);
  pageWidth = $state(DEFAULT_PAGE_WIDTH);
  readonly selection = new NoteSelection();

  readonly #surface: PageSurface;
  // Loads may answer in any order; only the latest one asked for fills the list.
  #loadTicket = 0;
  #loading = false;
  // Appends run one after another, each placed after the notes the one before it added.
  #appends: Promise<void> = Promise.resolve();

  constructor(collection: CollectionTarget, surface: PageSurface) {
    this.collection = { id: collection.id, name: collection.name };
    this.#surface = surface;
  }

  get positionalView(): boolean {
    return this.viewMode !== null && !isDateView(this.viewMode);
  }

  /** The options of the view menu's "Positional:" group. */
  get positionals(): PositionalOption[] {
    return (this.viewModes[2]?.options ?? []).filter(
      (option): option is PositionalOption => !option.isSortable,
    );
  }

  /**
   * Builds the page: the stored collection, the stored view, then positionals and notes beside the
   * theme list. The name shown is the stored one: the target may carry a name from before a
   * rename, or name a collection deleted since.
   */
  async start(): Promise<void> {
    pageTitle.set('');
    void getPageWidth().then((width) => {
      if (width) this.pageWidth = width;
    }, logFailure('reading the page width'));

    // A failed read leaves the target's name; only an answer without the row means it is gone.
    const stored = await getCollection(this.collection.id).catch(
      logFailure('reading the collection'),
    );
    if (stored === null) {
      this.gone = true;
      pageTitle.set(COLLECTION_GONE);
      return;
    }
    if (stored) this.collection.name = stored.name;
    pageTitle.set(this.collection.name);

    const view = await this.#readView();
    void touchCollection(this.collection.id).catch(logFailure('marking the collection opened'));
    this.collectionView = view;
    void setCollectionView($state.snapshot(view));

    await Promise.all([this.#showStoredView(view), this.#loadThemes(view.themeId)]);
  }

  async #readView(): Promise<CollectionView> {
    const stored = await getCollectionView(this.collection.id).catch(
      logFailureAndUse('reading the collection view', null),
    );
    return stored ?? defaultCollectionView(this.collection);
  }

  async #showStoredView(view: CollectionView): Promise<void> {
    // A date order does not wait for the positionals: its notes are asked for at once.
    const dateView = storedDateView(this.viewModes, view.viewCategoryId, view.viewModeId);
    const dateNotes = dateView ? this.#loadNotes(dateView).catch(logFailure(READING_NOTES)) : null;
    await this.loadPositionals();
    this.editMode = resolveEditMode(view.editModeId);
    this.viewMode = resolveViewMode(this.viewModes, view.viewCategoryId, view.viewModeId);
    await (dateNotes ?? this.#loadNotes(this.viewMode).catch(logFailure(READING_NOTES)));
  }

  async #loadThemes(themeId: number): Promise<void> {
    this.themes = await getThemeList().catch(logFailureAndUse('reading the themes', []));
    this.theme = resolveTheme(this.themes, themeId);
  }

  /** Lists the collection's positionals as the options of the view menu's third group. */
  async loadPositionals(): Promise<void> {
    const rows = await getCollectionPositionals(this.collection.id).catch(
      logFailureAndUse('reading the positionals', []),
    );
    setSortMenuPositionals(rows);
    this.viewModes = copyOfSortMenu();
  }

  async #loadNotes(view: ViewOption): Promise<void> {
    const ticket = ++this.#loadTicket;
    this.#loading = true;
    try {
      const rows = isDateView(view)
        ? await getCollectionNotes(this.collection.id, view.sort)
        : await getPositionedNotes(view.id);
      if (ticket !== this.#loadTicket) return;
      this.selection.deselectAll();
      this.notesAreOutline = !isDateView(view);
      this.notes = this.#entriesFor(rows);
      this.notesLoads++;
    } finally {
      if (ticket === this.#loadTicket) this.#loading = false;
    }
    if (ticket === this.#loadTicket) this.#offerFirstNote();
  }

  /**
   * Entries for rows read again. An entry whose row is unchanged is kept, so its note is not drawn
   * again: after an append, only the new note is.
   */
  #entriesFor(rows: readonly (DateViewNote | PositionedNoteRow)[]): NoteEntry[] {
    const held = new Map(this.notes.map((entry) => [entry.id, entry]));
    return rows.map((row) => {
      const entry = held.get(row.id);
      return entry && showsRow(entry, row) ? entry : entryFromRow(row);
    });
  }

  /**
   * An empty outline in Free-Edit offers one unsaved note to type into, labelled as the first
   * item of the top level, and puts the caret in it.
   */
  #offerFirstNote(): void {
    if (this.editMode.id !== FREE_EDIT_MODE_ID || !this.positionalView) return;
    if (this.#loading || this.notes.length > 0) return;
    const entry = makeUnsavedEntry({ isPositioned: true, position: 0, indents: 0, label: 1 });
    this.notes = [entry];
    this.requestFocus(entry);
  }

  /** Changes fields of the view record and stores it when one of them changed. */
  #updateView(change: Partial<CollectionView>): void {
    const view = this.collectionView;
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
    this.editMode = resolveEditMode(modeId);
    this.#updateView({ editModeId: this.editMode.id });
    if (this.editMode.id === APPEND_MODE_ID) {
      // An unsaved entry only offered for typing goes; one typed into stays, and is stored as the
      // focus leaves it.
      const [only] = this.notes;
      if (this.notes.length === 1 && only?.id === UNSAVED_ID && isBlankMarkup(only.content)) {
        this.notes = [];
      }
      await tick();
      this.#surface.focusAppendInput();
    } else if (this.editMode.id === READ_ONLY_MODE_ID) {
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
    const previous = this.viewMode;
    const next = resolveViewMode(this.viewModes, groupId, optionId);
    this.viewMode = next;
    this.#updateView({ viewCategoryId: groupId, viewModeId: optionId });
    if (isDateView(next) && previous && isDateView(previous) && !this.#loading) {
      const sorted = [...this.notes];
      sortByDate(sorted, next.sort);
      this.notes = sorted;
      return;
    }
    await this.#loadNotes(next).catch(logFailure(READING_NOTES));
  };

  chooseTheme = (theme: Theme): void => {
    this.theme = theme;
    this.#updateView({ themeId: theme.id });
  };

  renamed = (name: string): void => {
    this.collection.name = name;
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
    const view = this.viewMode;
    if (!view) throw new Error('The collection is not shown yet.');
    // In an outline the note and its placement are stored together or not at all.
    if (isDateView(view)) await insertNote(content, this.collection.id);
    else await insertNoteAtEndOfPositional(content, this.collection.id, view.id);
    // The note is stored now: what follows only shows it, so a failure there is only logged.
    await this.#showAppended(view).catch(logFailure(READING_NOTES));
  }

  async #showAppended(view: ViewOption): Promise<void> {
    await this.#loadNotes(view);
    await tick();
    this.#surface.scrollListToEnd();
  }

  // --- Selection --------------------------------------------------------------------------------

  /** Ctrl+A: every note, in list order; nothing in Read-Only, where notes are only read. */
  selectAll = (): void => {
    if (this.editMode.id === READ_ONLY_MODE_ID) return;
    this.selection.selectAll(this.notes);
  };

  deselectAll = (): void => {
    this.selection.deselectAll();
  };

  rangeSelectTo = (entry: NoteEntry): void => {
    this.selection.rangeSelect(this.notes, entry);
  };

  /** Takes cut notes out of the list (and the selection) at once. */
  removeEntries = (entries: readonly NoteEntry[]): void => {
    this.selection.unselectEach(entries);
    const removed = new Set(entries);
    this.notes = this.notes.filter((entry) => !removed.has(entry));
    this.#offerFirstNote();
  };

  // --- Callbacks of the notes -------------------------------------------------------------------

  requestFocus(entry: NoteEntry | undefined): void {
    if (!entry) return;
    // Cleared first, so asking again for the same note is a change the note sees.
    this.focusNoteId = null;
    this.focusNoteId = entry.id;
  }

  forceFocusChange = (index: number, reason: FocusMove, noteIsEmpty: boolean): void => {
    const step = focusStep(this.notes.length, index, reason, noteIsEmpty, this.positionalView);
    switch (step.kind) {
      case 'focus':
        this.requestFocus(this.notes[step.index]);
        break;
      case 'appendMode':
        void this.changeEditMode(APPEND_MODE_ID);
        break;
      case 'newNoteAt': {
        const entry = makeUnsavedEntry({
          isPositioned: true,
          position: step.index,
          indents: this.notes[step.index - 1]?.indents ?? 0,
        });
        this.notes = [...this.notes.slice(0, step.index), entry, ...this.notes.slice(step.index)];
        this.requestFocus(entry);
        break;
      }
      case 'stay':
        break;
    }
  };

  moveNote = (from: number, to: number): void => {
    const moved = [...this.notes];
    if (!moveEntry(moved, from, to)) return;
    this.notes = moved;
    this.requestFocus(moved[to]);
  };

  /**
   * Stored positions follow the list, so they run 0, 1, 2, … in display order: every positioned
   * entry whose place changed takes its index, and the stored ones among them write theirs to
   * their placements, all in one command.
   */
  followPositions(): void {
    const positionalId = shownPositionalId(this.collectionView);
    if (positionalId === null) return;
    const moved: StoredPosition[] = [];
    this.notes.forEach((entry, index) => {
      if (!isPositionedEntry(entry) || entry.position === index) return;
      if (entry.id !== UNSAVED_ID) {
        moved.push({ noteId: entry.id, position: index, indents: entry.indents ?? 0 });
      }
      entry.position = index;
    });
    if (moved.length > 0)
      void storePositions(positionalId, moved).catch(logFailure('storing the order'));
  }

  /** Deletes a stored note (in a positional view its placement first), then drops its entry. */
  deleteSavedNote = async (noteId: number, index: number): Promise<void> => {
    const view = this.viewMode;
    if (view && !isDateView(view)) await removeNoteFromPositional(view.id, noteId);
    await deleteNote(noteId);
    const at = entryIndex(this.notes, noteId, index);
    if (at >= 0) this.#dropEntry(at);
  };

  deleteUnsavedNote = async (index: number): Promise<void> => {
    if (this.notes[index]?.id === UNSAVED_ID) this.#dropEntry(index);
  };

  /**
   * Takes an entry out of the list. In Free-Edit the list keeps its last entry for typing: it
   * becomes a new, empty entry, so that no later edit goes to a note that no longer exists.
   */
  #dropEntry(index: number): void {
    const entry = this.notes[index];
    if (!entry) return;
    this.selection.unselect(entry);
    if (this.notes.length === 1 && this.editMode.id === FREE_EDIT_MODE_ID) {
      const empty = makeUnsavedEntry({
        isPositioned: this.positionalView || isPositionedEntry(entry),
        position: 0,
        indents: 0,
      });
      this.notes = [empty];
      return;
    }
    this.notes = this.notes.filter((_, at) => at !== index);
  }
}
