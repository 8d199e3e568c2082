import { get } from 'svelte/store';
import { logFailureAndUse } from '../shared/failures/log-failure';
import { copyTheme, getThemeList, setThemeList, themeToEdit, type Theme } from '../shared/state';
import { levelRecord, THEME_WIDE } from './level-record';
import { newTheme } from './theme-creation';
import { themeNameError } from './theme-name';
import { resetToBuiltIn } from './theme-reset';

/**
 * The theme editor's state: the theme list being edited, the chosen theme and indent level, the
 * name field, the creator's state and the preview. Every change of a theme stores the whole list.
 */
export class ThemeEditor {
  // Deep: the level editor changes the records of the edited theme in place.
  #themes = $state<Theme[]>([]);
  #themeIndex = $state(0);
  #level = $state(THEME_WIDE);
  #editedName = $state('');
  #nameError = $state('');
  #creating = $state(false);
  #copying = $state(false);
  // What the preview draws: a copy of the theme as last stored.
  #previewTheme = $state<Theme | null>(null);
  #loaded = $state(false);

  get themes(): readonly Theme[] {
    return this.#themes;
  }

  /** The edited theme; undefined only while the list is empty. */
  get theme(): Theme | undefined {
    return this.#themes[this.#themeIndex];
  }

  /** `THEME_WIDE` for the theme-wide settings, else the indent level being edited. */
  get level(): number {
    return this.#level;
  }

  /** The name field's text; checked by `checkName` and taken by `rename`. */
  get editedName(): string {
    return this.#editedName;
  }

  set editedName(name: string) {
    this.#editedName = name;
  }

  get nameError(): string {
    return this.#nameError;
  }

  get creating(): boolean {
    return this.#creating;
  }

  /** Whether the creator makes a copy of the edited theme. */
  get copying(): boolean {
    return this.#copying;
  }

  get previewTheme(): Theme | null {
    return this.#previewTheme;
  }

  /** False until the theme list is read. */
  get loaded(): boolean {
    return this.#loaded;
  }

  /** Reads the theme list and edits the theme the editor was opened for (else the first). */
  async load(): Promise<void> {
    const list = await getThemeList().catch(logFailureAndUse('reading the themes', null));
    if (!list) return;
    this.#themes = list;
    const wanted = this.#themes.findIndex((entry) => entry.id === get(themeToEdit));
    this.editTheme(Math.max(0, wanted));
    this.#loaded = true;
  }

  /** Stores the whole list (not waited for) and redraws the preview. */
  save(): void {
    void setThemeList($state.snapshot(this.#themes) as Theme[]);
    const theme = this.theme;
    this.#previewTheme = theme ? copyTheme(theme) : null;
  }

  /** Makes the chosen level's record exist in the edited theme, then stores. */
  #editLevel(): void {
    const theme = this.theme;
    if (theme) levelRecord(theme, this.#level);
    this.save();
  }

  editTheme(index: number): void {
    this.#themeIndex = index;
    this.#editedName = this.theme?.name ?? '';
    this.#nameError = '';
    this.#editLevel();
  }

  /** Choice 0 is the theme-wide level, choice n is indent level n - 1. */
  chooseLevel(index: number): void {
    this.#level = index === 0 ? THEME_WIDE : index - 1;
    this.#editLevel();
  }

  chooseMaxIndents(limit: number): void {
    const theme = this.theme;
    if (!theme) return;
    theme.maxIndents = limit;
    this.save();
  }

  /** Puts a built-in theme back into its built-in form. */
  reset(): void {
    const theme = this.theme;
    if (!theme) return;
    const fresh = resetToBuiltIn(this.#themes, theme);
    if (!fresh) return;
    this.#editedName = fresh.name;
    this.#nameError = '';
    // The built-in form is stored as it is: a level it has no record for falls back to the
    // theme-wide settings rather than adding one.
    const levels = fresh.noteThemes ?? [];
    if (this.#level !== THEME_WIDE && !levels[this.#level]) this.#level = THEME_WIDE;
    this.save();
  }

  /** Adds a theme of this name (a copy of the edited one while copying) and edits it. */
  create(name: string): void {
    const made = newTheme(this.#themes, name, this.#copying ? this.theme : undefined);
    this.#themes.push(made);
    this.closeCreator();
    this.editTheme(this.#themes.length - 1);
  }

  toggleCreate(): void {
    if (this.#copying) this.#copying = false;
    else this.#creating = !this.#creating;
  }

  toggleCopy(): void {
    if (this.#creating && this.#copying) this.closeCreator();
    else {
      this.#creating = true;
      this.#copying = true;
    }
  }

  closeCreator(): void {
    this.#creating = false;
    this.#copying = false;
  }

  /** Shows the rule the name field breaks, if any. */
  checkName(): void {
    this.#nameError = themeNameError(this.#editedName);
  }

  /** Gives the edited theme the name field's text, unless it breaks a rule. */
  rename(): void {
    this.checkName();
    const theme = this.theme;
    if (this.#nameError || !theme) return;
    theme.name = this.#editedName;
    this.save();
  }
}
