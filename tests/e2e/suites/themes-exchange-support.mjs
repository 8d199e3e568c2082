// What the theme editor and exchange tests share: reaching the editor, using its choice menus and
// reading the stored theme list.
import { click, clickText, eventually, waitForPage } from './frame-support.mjs';

/** Opens the theme editor (on the theme with `themeId`, when given) as the program does. */
export async function openEditor(app, themeId = null) {
  await app.browser.execute((id) => {
    const { state } = window.__vellixTestHooks;
    if (id === null) state.navigate('/themeeditor');
    else state.openThemeEditor(id);
  }, themeId);
  await waitForPage(app, 'themeeditor');
  await eventually(
    () => app.browser.execute(() => !!document.querySelector('[data-choice="Theme"]')),
    Boolean,
    'the editor did not load its themes',
  );
}

/** Opens the choice menu `name` and picks the option whose own text is `option`. */
export async function choose(app, name, option) {
  await click(app, `button[data-choice="${name}"]`);
  await clickText(app, `[role="listbox"][aria-label="${name}"] .optionText`, option);
}

/** The text a choice selector shows now. */
export function chosen(app, name) {
  return app.browser.execute(
    (name) =>
      document.querySelector(`button[data-choice="${name}"] .selectorText`)?.textContent.trim() ??
      null,
    name,
  );
}

/** The stored theme list, or undefined when none is stored. */
export const storedThemes = (app) => app.settings()?.['theme-list'];

/** Waits until the stored theme list passes `check`, and gives it. */
export function storedThemesWhen(app, check, what) {
  return eventually(
    () => storedThemes(app),
    (list) => list !== undefined && check(list),
    what,
  );
}

/** The stored theme named `name`. */
export const storedTheme = (app, name) => storedThemes(app)?.find((theme) => theme.name === name);
