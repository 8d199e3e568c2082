import { open } from '../../shared/bridge/dialog';
import { readTextFile } from '../../shared/bridge/fs';
import {
  getAllCollections,
  importCollection,
  importOutline,
  type Collection,
} from '../../shared/data';
import { failureText } from '../../shared/failures/failure-text';
import { logFailure, logFailureAndUse } from '../../shared/failures/log-failure';
import {
  defaultCollectionView,
  getThemeList,
  openCollection,
  POSITIONAL_GROUP_ID,
  setCollectionView,
  setThemeList,
  type Theme,
} from '../../shared/state';
import {
  fileNameOf,
  readCollectionFile,
  UNREADABLE_FILE,
  type CollectionFile,
} from './collection-file';
import { importCollectionNameError, importThemeNameError } from './import-names';
import { themeFromFile, themeToAdd } from './imported-theme';
import { themeMatchingLists } from './list-kinds';
import {
  collectionNameFor,
  outlineFormatOf,
  positionalNameFor,
  readOutlineFile,
  type OutlineFormat,
} from './outline-file';
import type { ReadOutline } from './outline-items';

/** What the import dialog offers to choose: collection files, Markdown and OPML outlines. */
export const IMPORT_FILTERS = [
  { name: 'Vellix, Markdown or OPML', extensions: ['vellix', 'md', 'markdown', 'opml'] },
  { name: 'Vellix', extensions: ['vellix'] },
  { name: 'Markdown', extensions: ['md', 'markdown'] },
  { name: 'OPML', extensions: ['opml'] },
];

/**
 * The steps of the import dialog: choosing a file, naming the collection (and the theme the file
 * carries, when it is taken over), and the import itself, with the error text of each step.
 */
export class ImportFlow {
  #fileName = $state('');
  #fileError = $state('');
  #file = $state.raw<CollectionFile | null>(null);
  // A Markdown or OPML file, read as the outline it holds.
  #outline = $state.raw<ReadOutline | null>(null);
  #collections: Collection[] = [];
  #collectionName = $state('');
  #collectionError = $state('');
  // The theme the file carries, taken over only when the box is ticked.
  #carriedTheme = $state.raw<Theme | null>(null);
  #themes = $state.raw<Theme[] | null>(null);
  #importTheme = $state(false);
  #themeName = $state('');
  #themeError = $state('');
  #importError = $state('');
  #importing = $state(false);
  // Each choice of file counts; a reading that a later choice or a clear overtook is dropped.
  #reading = 0;
  readonly #onImported: () => void;

  /** `onImported` runs once the collection is stored, before its page is opened. */
  constructor(onImported: () => void) {
    this.#onImported = onImported;
  }

  /** The chosen file's name; empty while none is chosen. */
  get fileName(): string {
    return this.#fileName;
  }

  get fileError(): string {
    return this.#fileError;
  }

  /** The chosen file once it reads as a collection file. */
  get file(): CollectionFile | null {
    return this.#file;
  }

  /** The chosen file once it reads as a Markdown or OPML outline. */
  get outline(): ReadOutline | null {
    return this.#outline;
  }

  get collectionName(): string {
    return this.#collectionName;
  }

  /** Checked by `validateCollection`, not as it is set. */
  set collectionName(name: string) {
    this.#collectionName = name;
  }

  get collectionError(): string {
    return this.#collectionError;
  }

  get carriedTheme(): Theme | null {
    return this.#carriedTheme;
  }

  get importTheme(): boolean {
    return this.#importTheme;
  }

  /** Checked by `validateTheme`, not as it is set. */
  set importTheme(wanted: boolean) {
    this.#importTheme = wanted;
  }

  get themeName(): string {
    return this.#themeName;
  }

  /** Checked by `validateTheme`, not as it is set. */
  set themeName(name: string) {
    this.#themeName = name;
  }

  get themeError(): string {
    return this.#themeError;
  }

  get importError(): string {
    return this.#importError;
  }

  get canImport(): boolean {
    return (
      (this.#file !== null || this.#outline !== null) &&
      !this.#importing &&
      this.#collectionError === '' &&
      (!this.#importTheme || (this.#themes !== null && this.#themeError === ''))
    );
  }

  validateCollection(): void {
    this.#collectionError = importCollectionNameError(this.#collectionName, this.#collections);
  }

  validateTheme(): void {
    this.#themeError = importThemeNameError(this.#themeName, this.#themes ?? []);
  }

  /** Asks for a file and reads it; a cancelled dialog changes nothing. */
  async chooseFile(): Promise<void> {
    // A dialog that failed chose nothing; its error text is no path to read.
    const path = await open({
      title: 'Import',
      multiple: false,
      filters: IMPORT_FILTERS,
    }).catch(logFailureAndUse('showing the import dialog', null));
    if (typeof path !== 'string' || path === '') return;
    await this.readFile(path);
  }

  /** Takes `path` as the chosen file and reads it, as if the dialog had chosen it. */
  async readFile(path: string): Promise<void> {
    this.clearChoice();
    const ticket = this.#reading;
    this.#fileName = fileNameOf(path);
    try {
      const [rows, text] = await Promise.all([getAllCollections(), readTextFile(path)]);
      if (ticket !== this.#reading) return;
      this.#collections = rows;
      const format = outlineFormatOf(this.#fileName);
      if (format) await this.#takeOutline(format, text, ticket);
      else await this.#takeFile(text, ticket);
    } catch (failure) {
      logFailure('reading the import file')(failure);
      if (ticket === this.#reading) this.#fileError = UNREADABLE_FILE;
    }
  }

  async #takeFile(text: string, ticket: number): Promise<void> {
    const parsed = readCollectionFile(text);
    if ('error' in parsed) {
      this.#fileError = parsed.error;
      return;
    }
    const theme = themeFromFile(parsed.file.theme);
    if (theme) {
      const list = await getThemeList();
      if (ticket !== this.#reading) return;
      this.#themes = list;
      this.#themeName = theme.name;
      this.#carriedTheme = theme;
      this.validateTheme();
    }
    this.#collectionName = parsed.file.collection.name;
    this.#file = parsed.file;
    this.validateCollection();
  }

  async #takeOutline(format: OutlineFormat, text: string, ticket: number): Promise<void> {
    let outline: ReadOutline;
    try {
      outline = await readOutlineFile(format, text);
    } catch (failure) {
      if (ticket === this.#reading) this.#fileError = failureText(failure);
      return;
    }
    if (ticket !== this.#reading) return;
    this.#collectionName = collectionNameFor(this.#fileName);
    this.#outline = outline;
    this.validateCollection();
  }

  /** Forgets the chosen file and all that was read or typed for it. */
  clearChoice(): void {
    this.#reading++;
    this.#fileName = '';
    this.#fileError = '';
    this.#file = null;
    this.#outline = null;
    this.#collectionName = '';
    this.#collectionError = '';
    this.#carriedTheme = null;
    this.#themes = null;
    this.#importTheme = false;
    this.#themeName = '';
    this.#themeError = '';
    this.#importError = '';
  }

  /** Stores the collection under the chosen name, then opens it; a failure is shown. */
  async runImport(): Promise<void> {
    if (this.#outline) return this.#importOutline(this.#outline);
    const file = this.#file;
    if (!this.canImport || !file) return;
    this.#importing = true;
    this.#importError = '';
    const record = { ...file, collection: { ...file.collection, name: this.#collectionName } };
    try {
      const created = await importCollection(record);
      // The theme joins the list only with the collection it came with: a refused file adds
      // nothing at all.
      const themes = this.#themes;
      if (this.#importTheme && this.#carriedTheme && themes) {
        void setThemeList([...themes, themeToAdd(this.#carriedTheme, this.#themeName, themes)]);
      }
      this.#onImported();
      openCollection(created);
    } catch (failure) {
      logFailure('importing the collection')(failure);
      this.#importError = failureText(failure);
      this.#importing = false;
    }
  }

  /**
   * Stores the outline as a new collection with one positional, which the collection opens on,
   * drawn in the first theme that numbers the levels the file numbers.
   */
  async #importOutline(outline: ReadOutline): Promise<void> {
    if (!this.canImport) return;
    this.#importing = true;
    this.#importError = '';
    try {
      const created = await importOutline(
        this.#collectionName,
        positionalNameFor(outline, this.#fileName),
        outline.items,
      );
      // The outline is stored: the view only chooses how it is shown, so a failure is logged.
      try {
        const theme = themeMatchingLists(await getThemeList(), outline.orderedDepths);
        await setCollectionView({
          ...defaultCollectionView(created),
          viewCategoryId: POSITIONAL_GROUP_ID,
          viewModeId: created.positionalId,
          themeId: theme?.id ?? 1,
        });
      } catch (failure) {
        logFailure("storing the imported collection's view")(failure);
      }
      this.#onImported();
      openCollection({ id: created.id, name: created.name });
    } catch (failure) {
      logFailure('importing the outline')(failure);
      this.#importError = failureText(failure);
      this.#importing = false;
    }
  }
}
