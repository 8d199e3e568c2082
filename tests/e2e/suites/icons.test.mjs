// Every icon a page shows is drawn with its glyph: the build keeps only the rules of the icons the
// pages name, so an icon it missed would show as an empty square or nothing at all.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { hook, launch, openCollection, seedOutline, view } from './collection-helpers.mjs';
import { goTo, waitForPage } from './frame-support.mjs';

const apps = [];
after(async () => {
  for (const app of apps) await app.close({ remove: true });
});

/** The icons in the page now whose glyph is missing: their class names. */
const iconsWithoutGlyph = (app) =>
  app.browser.execute(() =>
    [...document.querySelectorAll('.bi')]
      .filter((icon) => {
        const glyph = getComputedStyle(icon, '::before').content;
        return !/^"[^"]+"$/.test(glyph);
      })
      .map((icon) => icon.className),
  );

/** Checks the icons shown now; `where` names the state in a failure. Gives how many there are. */
async function assertIconsDrawn(app, where) {
  assert.deepEqual(await iconsWithoutGlyph(app), [], `icons without a glyph in ${where}`);
  return app.browser.execute(() => document.querySelectorAll('.bi').length);
}

/** Opens the menu of the toolbar button named `name`, checks its icons and closes it. */
async function checkMenu(app, name) {
  await app.browser.$(`button[aria-label="${name}"]`).click();
  await app.browser.$(`[aria-label="${name}"][role]`).waitForExist({ timeout: 5000 });
  await assertIconsDrawn(app, `the ${name} menu`);
  await app.browser.keys(['Escape']);
}

test('the icons of every page, menu and outline control have their glyphs', async () => {
  const app = await launch(apps, { 'color-mode': true });
  assert.ok((await assertIconsDrawn(app, 'the home page')) > 0, 'the home page shows no icons');

  await app.browser.$('.fileButton').click();
  await assertIconsDrawn(app, 'the File menu');
  await app.browser.keys(['Escape']);

  seedOutline(app, [
    ['Trip', 0],
    ['Tickets', 1],
    ['Bags', 0],
  ]);
  await hook(
    app,
    'settings',
    'setCollectionView',
    view({ editModeId: 2, viewCategoryId: 3, viewModeId: 5 }),
  );
  await openCollection(app, undefined, 3);
  assert.ok((await assertIconsDrawn(app, 'the outline')) > 0, 'the outline shows no icons');
  for (const name of ['Edit mode', 'View', 'Theme', 'Options']) await checkMenu(app, name);

  await goTo(app, '/settings');
  await assertIconsDrawn(app, 'the settings page');
  await app.browser.execute(() => window.__vellixTestHooks.state.navigate('/themeeditor'));
  await waitForPage(app, 'themeeditor');
  assert.ok(
    (await assertIconsDrawn(app, 'the theme editor')) > 0,
    'the theme editor shows no icons',
  );
});
