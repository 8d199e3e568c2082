// In progress: not run yet (its name does not match the runner's *.test.mjs pattern) until the quick
// note page is finished.
// The quick-note page: the collection it preselects, creating notes with Enter or the button, its
// messages, and what it stores.
import { test, after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import { Key } from 'webdriverio';
import {
  click,
  clickText,
  data,
  eventually,
  exists,
  goTo,
  hasFocus,
  launch,
  settle,
  shutDown,
  textOf,
  typeKeys,
} from './frame-support.mjs';
import { holdWriteLock, refuseNotesStartingWith } from './collection-helpers.mjs';

const BOX = '[data-page="quicknote"] [contenteditable]';
const SELECTOR = '[data-page="quicknote"] .selector';

const shown = () =>
  app.browser.execute((box) => {
    const page = document.querySelector('[data-page="quicknote"]');
    const element = document.querySelector(box);
    return {
      chosen: page.querySelector('.selector')?.textContent.trim() ?? null,
      markup: element?.innerHTML ?? null,
      placeholder: element ? getComputedStyle(element, '::before').content : null,
      errorLine: page.querySelector('.errorLine')?.textContent ?? null,
      success: page.querySelector('.success')?.textContent ?? null,
    };
  }, BOX);

const notes = () => app.sql('SELECT content, collection_id FROM notes ORDER BY id');

async function openPage() {
  await goTo(app, '/quicknote');
  await eventually(() => hasFocus(app, BOX), Boolean, 'the note box did not take the focus');
}

let app;

describe('on a fresh database', () => {
  before(async () => {
    app = await launch();
    await data(app, 'insertCollection', 'Work');
    await openPage();
  });
  after(() => shutDown(app));

  test('preselects collection 1, focuses the empty box and shows the placeholder', async () => {
    assert.deepEqual(await shown(), {
      chosen: 'Vellix',
      markup: '',
      placeholder: '"Create new note"',
      errorLine: null,
      success: null,
    });
    assert.equal(await textOf(app, 'header .title'), 'Quick Note');
  });

  test('Enter in the empty box stores nothing and says so; any key then clears the message', async () => {
    await app.browser.keys([Key.Enter]);
    await eventually(
      shown,
      (s) => s.errorLine === 'Empty notes cannot be saved.',
      'no error was shown',
    );
    assert.deepEqual(notes(), []);
    await typeKeys(app, 'M');
    await eventually(shown, (s) => s.errorLine === null, 'typing did not clear the error');
    await typeKeys(app, [Key.Backspace]);
  });

  test('a note is stored on Enter, the box empties and the success line names the collection', async () => {
    await typeKeys(app, 'Milk');
    await app.browser.keys([Key.Enter]);
    await eventually(shown, (s) => s.success !== null, 'no success was shown');
    const after = await shown();
    assert.deepEqual(after, {
      chosen: 'Vellix',
      markup: '',
      placeholder: '"Create new note"',
      errorLine: null,
      success: 'Note created in Vellix',
    });
    assert.deepEqual(notes(), [{ content: 'Milk', collection_id: 1 }]);
    assert.equal(await hasFocus(app, BOX), true, 'the focus left the box');
    await typeKeys(app, 'x');
    await eventually(shown, (s) => s.success === null, 'typing did not clear the success line');
    await typeKeys(app, [Key.Backspace]);
  });

  test('Shift+Enter and Ctrl+Enter create as well and never break the line', async () => {
    await click(app, SELECTOR);
    await clickText(app, '[data-page="quicknote"] .selectorOption', 'Work');
    assert.equal((await shown()).chosen, 'Work');
    await click(app, BOX);
    await typeKeys(app, 'Eggs');
    await app.browser.keys([Key.Shift, Key.Enter]);
    await eventually(
      shown,
      (s) => s.success === 'Note created in Work',
      'Shift+Enter did not create',
    );
    await typeKeys(app, 'Bread');
    await app.browser.keys([Key.Ctrl, Key.Enter]);
    await eventually(() => notes().length === 3, Boolean, 'Ctrl+Enter did not create');
    assert.deepEqual(notes().slice(1), [
      { content: 'Eggs', collection_id: 2 },
      { content: 'Bread', collection_id: 2 },
    ]);
  });

  test('bold text from Ctrl+B is stored with its markup', async () => {
    await typeKeys(app, 'plain ');
    await app.browser.keys([Key.Ctrl, 'b']);
    await typeKeys(app, 'bold');
    await app.browser.keys([Key.Enter]);
    await eventually(() => notes().length === 4, Boolean, 'the note was not stored');
    assert.match(notes()[3].content, /^plain(&nbsp;| )<b>bold<\/b>$/);
  });

  test('the " Create" button creates the note', async () => {
    await typeKeys(app, 'By button');
    await clickText(app, '[data-page="quicknote"] button', 'Create');
    await eventually(() => notes().length === 5, Boolean, 'the button did not create');
    assert.deepEqual(notes()[4], { content: 'By button', collection_id: 2 });
    assert.equal((await shown()).markup, '');
  });

  test('a box emptied again counts as empty', async () => {
    await typeKeys(app, 'abc');
    await typeKeys(app, [Key.Backspace, Key.Backspace, Key.Backspace]);
    await app.browser.keys([Key.Enter]);
    await eventually(
      shown,
      (s) => s.errorLine === 'Empty notes cannot be saved.',
      'no error was shown',
    );
    assert.equal(notes().length, 5);
    assert.equal((await shown()).placeholder, '"Create new note"');
  });

  test('a click outside the open collection menu closes it and presses nothing', async () => {
    // Any key clears the message the earlier test left, so a new one can only come from the click.
    await typeKeys(app, 'a');
    await typeKeys(app, [Key.Backspace]);
    await eventually(shown, (s) => s.errorLine === null, 'typing did not clear the error');
    await click(app, SELECTOR);
    assert.equal(await exists(app, '[data-page="quicknote"] .selectorMenu'), true);
    await clickText(app, '[data-page="quicknote"] button', 'Create');
    await eventually(
      () => exists(app, '[data-page="quicknote"] .selectorMenu'),
      (open) => !open,
      'the menu stayed open',
    );
    await settle();
    assert.equal((await shown()).errorLine, null, 'the click also pressed Create');
  });

  test('each visit starts at the default collection and writes no setting', async () => {
    await goTo(app, '/');
    await openPage();
    assert.equal((await shown()).chosen, 'Vellix');
    assert.equal(app.settings(), null);
  });
});

describe('the preselected collection', () => {
  const apps = [];
  after(async () => {
    for (const one of apps) await shutDown(one);
  });

  async function start(settings) {
    app = await launch({ settings });
    apps.push(app);
    for (const name of ['Work', 'Ideas']) await data(app, 'insertCollection', name);
  }

  test('is the stored "default-collection"', async () => {
    await start({ 'default-collection': 3 });
    await openPage();
    assert.equal((await shown()).chosen, 'Ideas');
  });

  test('is the first collection when collection 1 is gone', async () => {
    await start();
    await data(app, 'deleteCollection', 1);
    await openPage();
    assert.equal((await shown()).chosen, 'Work');
  });

  test('is missing without collections: the page offers to create one', async () => {
    await start();
    for (const id of [1, 2, 3]) await data(app, 'deleteCollection', id);
    await goTo(app, '/quicknote');
    await eventually(
      () => textOf(app, '[data-page="quicknote"] .empty p'),
      (t) => t === 'There is no collection to put a note in yet.',
      'the page did not say so',
    );
    assert.equal(await exists(app, BOX), false);
    await clickText(app, '[data-page="quicknote"] button', 'Create Collection');
    await eventually(() => exists(app, '[role="dialog"]'), Boolean, 'the dialog was not shown');
  });
});

describe('a note being stored', () => {
  before(async () => {
    app = await launch();
    await openPage();
  });
  after(() => shutDown(app));

  test('leaves the box at once: what is typed while it is stored stays', async () => {
    // The database is busy: the note waits to be stored while the next one is typed.
    const lock = await holdWriteLock(app);
    await typeKeys(app, 'First');
    await app.browser.keys([Key.Enter]);
    await typeKeys(app, 'Second');
    assert.equal((await shown()).markup, 'Second');
    await lock.release();
    await eventually(shown, (s) => s.success === 'Note created in Vellix', 'no success was shown');
    assert.equal((await shown()).markup, 'Second');
    assert.deepEqual(notes(), [{ content: 'First', collection_id: 1 }]);
    assert.equal(await hasFocus(app, BOX), true, 'the focus left the box');
  });

  test('a note the database refuses comes back, before what was typed since', async () => {
    refuseNotesStartingWith(app, 'Refused');
    await app.browser.keys([Key.Ctrl, 'a']);
    await typeKeys(app, [Key.Backspace]);
    const lock = await holdWriteLock(app);
    await typeKeys(app, 'Refused');
    await app.browser.keys([Key.Enter]);
    await typeKeys(app, 'Typed on');
    await lock.release();
    await eventually(shown, (s) => s.errorLine === 'Note failed to save.', 'no error was shown');
    assert.deepEqual(await shown(), {
      chosen: 'Vellix',
      markup: 'Refused<br>Typed on',
      placeholder: 'none',
      errorLine: 'Note failed to save.',
      success: null,
    });
    assert.equal(notes().length, 1);
  });
});
