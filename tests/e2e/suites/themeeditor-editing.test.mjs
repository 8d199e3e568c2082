// The theme editor in the real window: opening on a fresh settings file, creating and copying
// themes, the name rules, level records, the number fields, the indent limit, resetting a system
// theme, the colour picker and the preview.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { Key } from 'webdriverio';
import {
  click,
  clickText,
  eventually,
  exists,
  goTo,
  launch,
  shutDown,
  storeValue,
  settle,
  textOf,
  typeKeys,
  waitForText,
} from './frame-support.mjs';
import {
  choose,
  chosen,
  openEditor,
  storedTheme,
  storedThemes,
  storedThemesWhen,
} from './themes-exchange-support.mjs';

let app;
let builtIns;
before(async () => {
  app = await launch();
});
after(() => shutDown(app));

const CREATE_AREA = '[data-create-area]';
const CREATE_FIELD = 'input[aria-label="New theme name"]';
const CREATE_ERROR = `${CREATE_AREA} .errorLine`;
const RENAME_FIELD = '#themeName';
const RENAME_ERROR = '[data-error="rename"]';
const SAMPLES = '.preview .noteHolder';

/** Opens the plain create area and creates a theme named `name` with Enter. */
async function createTheme(name) {
  if (!(await exists(app, '[data-create-area="plain"]')))
    await clickText(app, 'button', 'Create Theme');
  await fillField(CREATE_FIELD, name);
  await app.browser.keys([Key.Enter]);
}

/** Empties the field and types `text` into it key by key. */
async function fillField(selector, text) {
  await app.browser.execute((selector) => {
    const field = document.querySelector(selector);
    field.value = '';
    field.dispatchEvent(new Event('input', { bubbles: true }));
    field.focus();
  }, selector);
  if (text) await typeKeys(app, text);
}

/** The preview's samples as the user sees them: text, left margin and label. */
function previewSamples() {
  return app.browser.execute(
    (selector) =>
      [...document.querySelectorAll(selector)].map((holder) => ({
        text: holder.querySelector('.noteContent').textContent,
        margin: getComputedStyle(holder).marginLeft,
        label: holder.querySelector('.label')?.textContent.trim() ?? null,
      })),
    SAMPLES,
  );
}

test("a fresh settings file opens on Bulleted's theme-wide level and stores the built-in themes", async () => {
  assert.equal(storedThemes(app), undefined, 'the settings file starts without a theme list');
  await openEditor(app);
  assert.equal(await storeValue(app, 'pageTitle'), 'Theme Editor');
  assert.equal(await chosen(app, 'Theme'), 'Bulleted');
  assert.equal(await chosen(app, 'Indent Level'), '*');
  assert.equal(await textOf(app, '.levelEditor h3'), 'Theme-Wide:');
  assert.match(
    await app.browser.execute(() => document.querySelector('i.info')?.getAttribute('title') ?? ''),
    /at all indent levels, unless specifically overridden by a setting at the indent level\.$/,
  );
  assert.ok(
    await exists(app, 'button[title="Restore Theme Defaults"]'),
    'a system theme offers the reset',
  );
  builtIns = await storedThemesWhen(
    app,
    (list) => list.length === 3,
    'the built-in themes were not stored',
  );
  assert.deepEqual(
    builtIns.map((t) => [t.id, t.name, t.system]),
    [
      [1, 'Bulleted', true],
      [2, 'Ordered List', true],
      [3, 'Bubbly', true],
    ],
  );
  // The preview draws the six Bulleted levels with their glyphs, each level further in.
  const samples = await previewSamples();
  assert.deepEqual(
    samples.map((s) => s.text),
    Array(6).fill('Test'),
  );
  assert.deepEqual(
    samples.map((s) => s.margin),
    ['0px', '32px', '64px', '96px', '128px', '160px'],
  );
  assert.equal(samples[0].label, '●');
});

test('themes made in the editor get ids from 21 up; a copy keeps the levels of its original', async () => {
  await createTheme('First');
  await createTheme('Second');
  await choose(app, 'Theme', 'Ordered List');
  await clickText(app, 'button', 'Copy "Ordered List"');
  assert.equal(await textOf(app, `${CREATE_AREA} h3`), 'Create copy of "Ordered List"...');
  await fillField(CREATE_FIELD, 'Outline');
  await click(app, 'button[aria-label="Create Theme Copy"]');

  const list = await storedThemesWhen(app, (l) => l.length === 6, 'three themes were not added');
  assert.deepEqual(
    list.slice(3).map((t) => [t.id, t.name, t.system]),
    [
      [21, 'First', false],
      [22, 'Second', false],
      [23, 'Outline', false],
    ],
  );
  const { id, name, system, ...outlineLevels } = list[5];
  const { id: _i, name: _n, system: _s, ...orderedLevels } = builtIns[1];
  assert.deepEqual(outlineLevels, orderedLevels);
  assert.equal(await chosen(app, 'Theme'), 'Outline', 'the new theme is the edited one');
  assert.equal(await exists(app, CREATE_AREA), false, 'creating closes the create area');
  assert.equal(
    await exists(app, 'button[title="Restore Theme Defaults"]'),
    false,
    'a user theme has no reset',
  );
});

test('a new empty theme previews seven unlabelled samples at margin 0', async () => {
  await choose(app, 'Theme', 'First');
  const first = storedTheme(app, 'First');
  assert.equal(first.maxIndents, 6);
  assert.equal(first.noteThemes, undefined);
  const samples = await previewSamples();
  assert.deepEqual(samples, Array(7).fill({ text: 'Test', margin: '0px', label: null }));
});

test('the name rules refuse empty and 31-character names when creating and renaming', async () => {
  const count = storedThemes(app).length;
  await createTheme('');
  await waitForText(app, CREATE_ERROR, 'Name cannot be empty.');
  await createTheme('x'.repeat(31));
  await waitForText(app, CREATE_ERROR, 'Name cannot exceed 30 characters.');
  await app.browser.keys([Key.Escape]);
  assert.equal(await exists(app, CREATE_AREA), false, 'Escape closes the create area');

  await fillField(RENAME_FIELD, 'y'.repeat(31));
  await app.browser.keys([Key.Enter]);
  await waitForText(app, RENAME_ERROR, 'Name cannot exceed 30 characters.');
  await fillField(RENAME_FIELD, '');
  await app.browser.keys([Key.Enter]);
  await waitForText(app, RENAME_ERROR, 'Name cannot be empty.');
  assert.equal(storedThemes(app).length, count, 'a refused name creates nothing');
  assert.ok(storedTheme(app, 'First'), 'a refused rename keeps the name');

  // Leaving the field renames too; names may repeat.
  await fillField(RENAME_FIELD, 'Bulleted');
  await app.browser.keys([Key.Tab]);
  await storedThemesWhen(
    app,
    (l) => l.filter((t) => t.name === 'Bulleted').length === 2,
    'the rename was not stored',
  );
  assert.equal(await chosen(app, 'Theme'), 'Bulleted');
});

test('plus and minus stop at 72 and at unset', async () => {
  await choose(app, 'Theme', 'Bubbly');
  await choose(app, 'Indent Level', '0');
  const labelFontSize = () => storedTheme(app, 'Bubbly').noteThemes[0].labelTheme?.fontSize;
  await choose(app, 'Label', 'Bullets');
  await storedThemesWhen(
    app,
    () => storedTheme(app, 'Bubbly').noteThemes[0].label?.name === 'Bullets',
    'no label',
  );
  assert.deepEqual(
    storedTheme(app, 'Bubbly').noteThemes[0].labelTheme,
    {},
    'a label comes with empty label settings',
  );

  const steps = [
    ['Decrease', undefined, '-'],
    ['Increase', 1, '1'],
    ['Decrease', undefined, '-'],
    ['Increase', 1, '1'],
    ['Increase', 2, '2'],
  ];
  for (const [button, stored, shown] of steps) {
    await click(app, `button[aria-label="${button} Label Font Size"]`);
    await eventually(labelFontSize, (v) => v === stored, `${button} did not store ${stored}`);
    assert.equal(await chosen(app, 'Label Font Size'), shown);
  }
  await choose(app, 'Label Font Size', '72');
  await eventually(labelFontSize, (v) => v === 72, 'the menu did not store 72');
  await click(app, 'button[aria-label="Increase Label Font Size"]');
  await settle();
  assert.equal(labelFontSize(), 72);
  assert.equal(await chosen(app, 'Label Font Size'), '72');

  // "-" removes the label together with its settings.
  await choose(app, 'Label', '-');
  await eventually(
    () => storedTheme(app, 'Bubbly').noteThemes[0],
    (r) => !('label' in r) && !('labelTheme' in r),
    'the label stayed',
  );
  assert.equal(await exists(app, 'button[data-choice="Label Font Size"]'), false);
});

test('lowering the indent limit keeps the deeper levels; a deeper level stores nulls before it', async () => {
  await choose(app, 'Theme', 'Ordered List');
  await choose(app, 'Max Indents', '2');
  await storedThemesWhen(
    app,
    () => storedTheme(app, 'Ordered List').maxIndents === 2,
    'the limit was not stored',
  );
  assert.equal(storedTheme(app, 'Ordered List').noteThemes.length, 5, 'levels 3 and 4 stay');
  assert.equal((await previewSamples()).length, 3);

  await choose(app, 'Max Indents', '10');
  await choose(app, 'Indent Level', '9');
  const levels = await eventually(
    () => storedTheme(app, 'Ordered List').noteThemes,
    (l) => l.length === 10,
    'level 9 was not made to exist',
  );
  assert.deepEqual(levels.slice(0, 5), builtIns[1].noteThemes);
  assert.deepEqual(levels.slice(5), [null, null, null, null, {}]);
  assert.equal(await textOf(app, '.levelEditor h3'), '9-Indents:');
  assert.equal((await previewSamples()).length, 11);
});

test('Restore Theme Defaults gives back the built-in theme exactly', async () => {
  await choose(app, 'Theme', 'Ordered List');
  assert.notDeepEqual(storedTheme(app, 'Ordered List'), builtIns[1], 'the theme was edited before');
  await choose(app, 'Theme', 'Bubbly');
  await click(app, 'button[title="Restore Theme Defaults"]');
  await choose(app, 'Theme', 'Ordered List');
  await click(app, 'button[title="Restore Theme Defaults"]');
  const list = await storedThemesWhen(
    app,
    (l) =>
      JSON.stringify(l[1]) === JSON.stringify(builtIns[1]) &&
      JSON.stringify(l[2]) === JSON.stringify(builtIns[2]),
    'the built-in forms did not come back',
  );
  assert.deepEqual(list[1], builtIns[1]);
  assert.deepEqual(list[2], builtIns[2]);
  assert.equal(list.length, 6, 'a reset replaces the theme in its place');
  assert.equal(await chosen(app, 'Max Indents'), '4');
  // Level 9 is not part of the built-in form; the editor goes back to the theme-wide level.
  assert.equal(await chosen(app, 'Indent Level'), '*');
});

test('a picked half-transparent red is stored as #ff00007f', async () => {
  await choose(app, 'Theme', 'Second');
  await click(app, 'input[aria-label="Font Color"]');
  await eventually(
    () => exists(app, '#clr-picker.clr-open'),
    Boolean,
    'the colour picker did not open',
  );
  await app.browser.execute(() => document.getElementById('clr-color-value').select());
  await typeKeys(app, '#ff0000');
  await app.browser.keys([Key.Tab]);
  await eventually(
    () => storedTheme(app, 'Second').default?.fontColor,
    (c) => c === '#ff0000',
    'red was not picked',
  );
  await app.browser.execute(() => document.getElementById('clr-alpha-slider').focus());
  await typeKeys(app, Array(50).fill(Key.ArrowLeft));
  await eventually(
    () => storedTheme(app, 'Second').default?.fontColor,
    (c) => c === '#ff00007f',
    'the opacity was not applied',
  );
  await click(app, 'h1.pageHeading');
  await eventually(
    () => exists(app, '#clr-picker.clr-open'),
    (open) => !open,
    'the picker did not close',
  );
  assert.equal(
    await app.browser.execute(() => document.querySelector('input[aria-label="Font Color"]').value),
    '#ff00007f',
  );
  assert.equal(storedTheme(app, 'Second').default.fontColor, '#ff00007f');
  const color = await app.browser.execute(
    () => getComputedStyle(document.querySelector('.preview .noteContent')).color,
  );
  assert.match(color, /^rgba\(255, 0, 0, 0\.(498|5)\d*\)$/);

  // The reset control unsets the colour.
  await click(app, 'button[aria-label="Reset Default: Font Color"]');
  await eventually(
    () => storedTheme(app, 'Second').default,
    (d) => !('fontColor' in d),
    'the colour was not unset',
  );
});

test('the editor opens on the theme it is asked for', async () => {
  await goTo(app, '/');
  await openEditor(app, 23);
  assert.equal(await chosen(app, 'Theme'), 'Outline');
  assert.equal(await textOf(app, '.levelEditor h3'), 'Theme-Wide:');
});
