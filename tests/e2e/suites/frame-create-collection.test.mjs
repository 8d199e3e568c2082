// The Create Collection dialog: its name rules, creating and opening the new collection, and the
// ways it closes.
import { test, after, before, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { Key } from 'webdriverio';
import {
  click,
  clickText,
  currentPath,
  data,
  eventually,
  exists,
  goTo,
  hasFocus,
  launch,
  settle,
  shutDown,
  storeValue,
  textOf,
  typeKeys,
} from './frame-support.mjs';

const DIALOG = '[role="dialog"][aria-label="Create Collection:"]';
const INPUT = `${DIALOG} input`;
const ERROR = `${DIALOG} .errorLine`;

let app;
before(async () => {
  app = await launch();
  await data(app, 'insertCollection', 'Work');
});
after(() => shutDown(app));

beforeEach(async () => {
  await goTo(app, '/');
});

async function openDialog() {
  await click(app, 'button.createCollection');
  await eventually(() => hasFocus(app, INPUT), Boolean, 'the name input did not take the focus');
}

/** Types `name` into the empty input key by key, as a user would. */
async function typeName(name) {
  await app.browser.execute((selector) => {
    const input = document.querySelector(selector);
    input.value = '';
    input.focus();
  }, INPUT);
  await typeKeys(app, name);
}

const collectionNames = () =>
  app.sql('SELECT name FROM collections ORDER BY id').map((r) => r.name);

test('the name rules show their texts after each key and the button hides nothing', async () => {
  await openDialog();
  assert.equal(await textOf(app, ERROR), '', 'the error line is not empty at first');
  for (const [name, error] of [
    ['Work', 'A collection with this name already exists.'],
    ['work', ''],
    ['a'.repeat(30), ''],
    ['a'.repeat(31), 'Collection name cannot exceed 30 characters.'],
    ['Vellix', 'A collection with this name already exists.'],
  ]) {
    await typeName(name);
    assert.equal(await textOf(app, ERROR), error, `for "${name}"`);
  }
  await typeKeys(app, Array(6).fill(Key.Backspace));
  assert.equal(await textOf(app, ERROR), 'Collection requires a name.');
  await app.browser.keys([Key.Escape]);
});

test('a refused name creates nothing, by Enter or by the button', async () => {
  const before = collectionNames();
  await openDialog();
  await typeName('Work');
  await app.browser.keys([Key.Enter]);
  await clickText(app, `${DIALOG} button`, 'Create');
  await typeName('b'.repeat(31));
  await app.browser.keys([Key.Enter]);
  await settle();
  assert.equal(await exists(app, DIALOG), true, 'the dialog closed');
  assert.equal(await textOf(app, ERROR), 'Collection name cannot exceed 30 characters.');
  assert.deepEqual(collectionNames(), before);
  await app.browser.keys([Key.Escape]);
});

test('Enter on an empty name is refused even before any key was released in the input', async () => {
  await openDialog();
  await app.browser.keys([Key.Enter]);
  assert.equal(await textOf(app, ERROR), 'Collection requires a name.');
  await app.browser.keys([Key.Escape]);
});

test('a name differing only in case is created and its collection page opens', async () => {
  await openDialog();
  await typeName('work');
  await app.browser.keys([Key.Enter]);
  await eventually(
    () => currentPath(app),
    (p) => p === '/collection',
    'the collection page did not open',
  );
  const [row] = app.sql("SELECT id, name FROM collections WHERE name = 'work'");
  assert.ok(row, 'the collection was not stored');
  assert.deepEqual(await storeValue(app, 'collectionToOpen'), { id: row.id, name: 'work' });
  assert.equal(await exists(app, DIALOG), false);
});

test('a 30-character name is created with the " Create" button', async () => {
  const name = 'N'.repeat(30);
  await openDialog();
  await typeName(name);
  await clickText(app, `${DIALOG} button`, 'Create');
  await eventually(
    () => currentPath(app),
    (p) => p === '/collection',
    'the collection page did not open',
  );
  assert.equal(app.sql(`SELECT COUNT(*) AS n FROM collections WHERE name = '${name}'`)[0].n, 1);
});

test('Escape, the close button and a click outside close it; it starts empty each time', async () => {
  await openDialog();
  await typeName('Draft');
  await app.browser.keys([Key.Escape]);
  await eventually(
    () => exists(app, DIALOG),
    (shown) => !shown,
    'Escape did not close it',
  );
  assert.equal(await storeValue(app, 'showCreateCollection'), false);

  await openDialog();
  assert.equal(await app.browser.execute((s) => document.querySelector(s).value, INPUT), '');
  await click(app, `${DIALOG} button[aria-label="Close"]`);
  await eventually(
    () => exists(app, DIALOG),
    (shown) => !shown,
    'the close button did not close it',
  );

  await openDialog();
  await click(app, 'button.quickNote');
  await eventually(
    () => exists(app, DIALOG),
    (shown) => !shown,
    'a click outside did not close it',
  );
  await settle();
  assert.equal(
    await currentPath(app),
    '/',
    'the click that closed the dialog also pressed a button',
  );
  assert.deepEqual(collectionNames().includes('Draft'), false);
});

test('the home button opens it by keyboard without calling the empty name an error', async () => {
  await app.browser.execute(() => document.querySelector('button.createCollection').focus());
  await app.browser.keys([Key.Enter]);
  await eventually(() => hasFocus(app, INPUT), Boolean, 'the name input did not take the focus');
  await settle();
  assert.equal(await textOf(app, ERROR), '');
  await app.browser.keys([Key.Escape]);
});
