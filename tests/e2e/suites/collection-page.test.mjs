// The collection page in the real window: what a collection shows when it is first opened, the
// append entry, the date views, the edit modes, the collection's rename and delete dialogs, and
// what the page stores in .settings.dat and notes.db.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { VellixApp } from '../harness/vellix-app.mjs';
import {
  chooseFromMenu,
  composingKeydown,
  ctrlClick,
  focused,
  holdWriteLock,
  hook,
  launch,
  note,
  noteTexts,
  openCollection,
  refuseNotesStartingWith,
  runSql,
  screenshot,
  seedNotes,
  selectedTexts,
  selectorTexts,
  typeText,
  view,
  waitFor,
  waitForRows,
  waitForSettings,
} from './collection-helpers.mjs';

// Each test closes what it started: one program window at a time on the display.
const apps = [];
afterEach(async () => {
  for (const app of apps.splice(0)) await app.close({ remove: true });
});

const pageTitle = (app) =>
  app.browser.execute(() => {
    let title;
    window.__vellixTestHooks.state.pageTitle.subscribe((value) => (title = value))();
    return title;
  });

test('first open: Append, Old to New, Bulleted; the default record and the open time are stored', async () => {
  const app = await launch(apps);
  assert.deepEqual(app.sql('SELECT last_open FROM collections WHERE id = 1'), [
    { last_open: null },
  ]);
  await openCollection(app);

  assert.deepEqual(await selectorTexts(app), {
    mode: 'Append',
    view: 'Old to New',
    theme: 'Bulleted',
  });
  assert.equal(await pageTitle(app), 'Vellix');
  assert.equal(await focused(app), 'append');
  const file = await waitForSettings(app, (f) => 'collection-views-1' in f, 'held the view record');
  assert.deepEqual(file['collection-views-1'], view());
  await waitForRows(
    app,
    'SELECT last_open FROM collections WHERE id = 1',
    ([row]) => row.last_open !== null,
    'an open time',
  );
});

test('Enter in the append input adds the note at the end; an empty input adds nothing', async () => {
  const app = await launch(apps);
  seedNotes(app, [['First', '2024-01-01 10:00:00']]);
  await openCollection(app, undefined, 1);
  const input = await app.browser.$('.appendInput');

  await app.browser.keys(['Enter']);
  // Blanks alone show nothing: they add nothing either, and stay where they were typed.
  await typeText(app, '  ');
  await app.browser.keys(['Enter']);
  await sleep(500);
  assert.equal(app.sql('SELECT COUNT(*) AS n FROM notes')[0].n, 1);
  assert.deepEqual(await noteTexts(app), ['First']);
  await app.browser.keys(['Control', 'a']);
  await app.browser.keys(['Backspace']);

  await input.addValue('Buy milk');
  await app.browser.keys(['Enter']);
  await waitFor(app, async () => (await noteTexts(app)).length === 2, 'the appended note');
  assert.deepEqual(await noteTexts(app), ['First', 'Buy milk']);
  assert.deepEqual(app.sql('SELECT content, collection_id FROM notes ORDER BY id'), [
    { content: 'First', collection_id: 1 },
    { content: 'Buy milk', collection_id: 1 },
  ]);
  await waitFor(app, async () => (await input.getText()) === '', 'the input to empty');
  assert.equal(await focused(app), 'append');
  assert.equal(await input.getAttribute('data-placeholder'), 'Append new note');
});

/** The append input's markup. */
const appendMarkup = (app) =>
  app.browser.execute(() => document.querySelector('.appendInput').innerHTML);

test('the append input lets go of a note at once: what is typed while it is stored stays', async () => {
  const app = await launch(apps);
  seedNotes(app, [['First', '2024-01-01 10:00:00']]);
  await openCollection(app, undefined, 1);
  assert.equal(await focused(app), 'append');

  // The database is busy: the note waits to be stored while the next one is typed.
  const lock = await holdWriteLock(app);
  await typeText(app, 'Second');
  await app.browser.keys(['Enter']);
  await typeText(app, 'Third');
  assert.equal(await appendMarkup(app), 'Third');
  await lock.release();
  await waitFor(app, async () => (await noteTexts(app)).length === 2, 'the stored note');
  assert.deepEqual(await noteTexts(app), ['First', 'Second']);
  assert.equal(await appendMarkup(app), 'Third');
  assert.equal(await focused(app), 'append');
  assert.deepEqual(app.sql('SELECT content FROM notes ORDER BY id'), [
    { content: 'First' },
    { content: 'Second' },
  ]);
});

test('a note the database refuses comes back into the append input, before what was typed since', async () => {
  const app = await launch(apps);
  await openCollection(app, undefined, 0);
  refuseNotesStartingWith(app, 'Refused');

  await typeText(app, 'Refused alone');
  await app.browser.keys(['Enter']);
  await waitFor(
    app,
    async () => (await appendMarkup(app)) === 'Refused alone',
    'the note to come back',
  );

  await app.browser.keys(['Control', 'a']);
  await app.browser.keys(['Backspace']);
  const lock = await holdWriteLock(app);
  await typeText(app, 'Refused again');
  await app.browser.keys(['Enter']);
  await typeText(app, 'Typed on');
  await lock.release();
  await waitFor(
    app,
    async () => (await appendMarkup(app)) === 'Refused again<br>Typed on',
    'the note back in front',
  );
  assert.deepEqual(app.sql('SELECT content FROM notes'), []);
  assert.deepEqual(await noteTexts(app), []);
});

test('Ctrl+A in the append input selects its text, not the notes', async () => {
  const app = await launch(apps);
  seedNotes(app, [
    ['One', '2024-01-01 10:00:00'],
    ['Two', '2024-01-01 10:00:01'],
  ]);
  await openCollection(app, undefined, 2);
  await typeText(app, 'draft text');
  await app.browser.keys(['Control', 'a']);
  assert.equal(await app.browser.execute(() => String(window.getSelection())), 'draft text');
  await sleep(200);
  assert.deepEqual(await selectedTexts(app), []);
  await typeText(app, 'new');
  assert.equal(await appendMarkup(app), 'new');
});

test('Enter while an input method composes does not append', async () => {
  const app = await launch(apps);
  await openCollection(app, undefined, 0);
  await typeText(app, 'kana');
  for (const how of ['isComposing', 'keyCode 229']) {
    assert.equal(
      await composingKeydown(app, 'Enter', how),
      false,
      `Enter (${how}) kept its default`,
    );
  }
  await sleep(500);
  assert.deepEqual(app.sql('SELECT content FROM notes'), []);
  assert.equal(await appendMarkup(app), 'kana');
  await app.browser.keys(['Enter']);
  await waitFor(
    app,
    async () => (await noteTexts(app)).join() === 'kana',
    'the note appended by a plain Enter',
  );
});

test('the date orders re-sort the held notes without reading them again; reopening keeps the order', async () => {
  const app = await launch(apps);
  // Two notes made in the same second: they keep their relative order in every re-sort.
  seedNotes(app, [
    ['A', '2024-01-01 10:00:00', '2024-01-05 10:00:00'],
    ['B', '2024-01-01 10:00:05', '2024-01-03 10:00:00'],
    ['C', '2024-01-01 10:00:05', '2024-01-06 10:00:00'],
    ['D', '2024-01-01 10:00:09', '2024-01-04 10:00:00'],
  ]);
  await openCollection(app, undefined, 4);
  assert.deepEqual(await noteTexts(app), ['A', 'B', 'C', 'D']);

  // A note the page has not read: it only shows up when the notes are read again.
  seedNotes(app, [['E', '2024-01-02 00:00:00']]);
  await chooseFromMenu(app, 'View', 'New to Old', 0);
  assert.deepEqual(await noteTexts(app), ['D', 'B', 'C', 'A']);
  await chooseFromMenu(app, 'View', 'Old to New', 1);
  assert.deepEqual(await noteTexts(app), ['B', 'D', 'A', 'C']);
  await chooseFromMenu(app, 'View', 'New to Old', 1);
  assert.deepEqual(await noteTexts(app), ['C', 'A', 'D', 'B']);
  // B and C tie again; each re-sort keeps the order they have now, C before B.
  await chooseFromMenu(app, 'View', 'New to Old', 0);
  assert.deepEqual(await noteTexts(app), ['D', 'C', 'B', 'A']);
  assert.equal((await selectorTexts(app)).view, 'New to Old');
  const file = await waitForSettings(
    app,
    (f) => f['collection-views-1']?.viewModeId === 2,
    'stored the new view',
  );
  assert.deepEqual(file['collection-views-1'], view({ viewCategoryId: 1, viewModeId: 2 }));

  // The same folders again: this app's own close would remove them, so the next one does.
  apps.splice(apps.indexOf(app), 1);
  await app.close();
  const again = new VellixApp(app.home);
  apps.push(again);
  await again.start();
  await again.browser.waitUntil(() => again.browser.execute(() => !!window.__vellixTestHooks));
  await openCollection(again, undefined, 5);
  assert.equal((await selectorTexts(again)).view, 'New to Old');
  assert.equal((await noteTexts(again))[0], 'E');
});

test('Read-Only: notes are not editable, there is no append input, and the selection is cleared', async () => {
  const app = await launch(apps, { 'page-width': 600 });
  seedNotes(app, [
    ['One', '2024-01-01 10:00:00'],
    ['Two', '2024-01-01 10:00:01'],
    ['Three', '2024-01-01 10:00:02'],
  ]);
  await openCollection(app, undefined, 3);
  await waitFor(
    app,
    () =>
      app.browser.execute(
        () => getComputedStyle(document.querySelector('.noteCollection')).maxWidth === '600px',
      ),
    'the page width setting',
  );

  await ctrlClick(app, await note(app, 0));
  await ctrlClick(app, await note(app, 2));
  const selected = () =>
    app.browser.execute(() =>
      [...document.querySelectorAll('.noteContent')].map((n) =>
        n.classList.contains('noteSelected'),
      ),
    );
  assert.deepEqual(await selected(), [true, false, true]);

  await chooseFromMenu(app, 'Edit mode', 'Read-Only');
  assert.deepEqual(await selected(), [false, false, false]);
  assert.equal((await selectorTexts(app)).mode, 'Read-Only');
  assert.equal(await app.browser.$('.appendInput').isExisting(), false);
  assert.deepEqual(
    await app.browser.execute(() =>
      [...document.querySelectorAll('.noteContent')].map((n) => n.isContentEditable),
    ),
    [false, false, false],
  );
  await waitForSettings(app, (f) => f['collection-views-1']?.editModeId === 3, 'stored Read-Only');

  await chooseFromMenu(app, 'Edit mode', 'Append');
  await waitFor(
    app,
    async () => (await focused(app)) === 'append',
    'the append input to take the focus',
  );
});

/** Opens a rename dialog from the options menu and gives its name field. */
async function openRenameDialog(app, entry = 'Rename Collection') {
  await chooseFromMenu(app, 'Options', entry);
  const field = await app.browser.$('[role="dialog"] input');
  await field.waitForExist();
  return field;
}

const dialogShown = (app) => app.browser.$('[role="dialog"]').isExisting();
const errorLine = (app) => app.browser.$('[role="dialog"] .errorLine').getText();

test('renaming the collection: the rules of the name field, then the new name in the database and title', async () => {
  const app = await launch(apps);
  runSql(app, "INSERT INTO collections (name) VALUES ('Work');");
  await openCollection(app);

  let field = await openRenameDialog(app);
  assert.equal(await app.browser.$('[role="dialog"] h2').getText(), 'Rename Collection:');
  assert.equal(await field.getValue(), 'Vellix');
  assert.equal(await field.isFocused(), true);
  // The collection's own name is not taken.
  await app.browser.keys(['Enter']);
  await waitFor(app, async () => !(await dialogShown(app)), 'the dialog to close');
  assert.deepEqual(app.sql('SELECT name FROM collections ORDER BY id'), [
    { name: 'Vellix' },
    { name: 'Work' },
  ]);

  field = await openRenameDialog(app);
  for (const [name, error] of [
    ['Work', 'A collection with this name already exists.'],
    ['', 'Collection requires a name.'],
    ['x'.repeat(31), 'Collection name cannot exceed 30 characters.'],
    ['work', ''],
  ]) {
    await field.setValue(name === '' ? 'x' : name);
    if (name === '') await app.browser.keys(['Backspace']);
    assert.equal(await errorLine(app), error, `name "${name}"`);
  }
  await field.setValue('x'.repeat(31));
  await app.browser.$('[role="dialog"] button.renameButton').click();
  assert.equal(await dialogShown(app), true);
  assert.equal(app.sql('SELECT name FROM collections WHERE id = 1')[0].name, 'Vellix');

  await field.setValue('y'.repeat(30));
  await app.browser.$('[role="dialog"] button.renameButton').click();
  await waitForRows(
    app,
    'SELECT name FROM collections WHERE id = 1',
    ([row]) => row.name === 'y'.repeat(30),
    'the 30-character name',
  );
  await waitFor(app, async () => (await pageTitle(app)) === 'y'.repeat(30), 'the new title');

  // Escape closes without renaming.
  field = await openRenameDialog(app);
  await field.setValue('Not this');
  await app.browser.keys(['Escape']);
  await waitFor(app, async () => !(await dialogShown(app)), 'the dialog to close');
  assert.equal(app.sql('SELECT name FROM collections WHERE id = 1')[0].name, 'y'.repeat(30));
});

test('deleting the collection asks first, removes it with its notes and goes home; another opens in place', async () => {
  const app = await launch(apps);
  runSql(app, "INSERT INTO collections (id, name) VALUES (2, 'Doomed');");
  seedNotes(app, [['Kept', '2024-01-01 10:00:00']]);
  seedNotes(app, [['Gone', '2024-01-01 10:00:00']], 2);
  await openCollection(app, undefined, 1);
  await openCollection(app, { id: 2, name: 'Doomed' }, 1);
  assert.deepEqual(await noteTexts(app), ['Gone']);
  assert.equal(await pageTitle(app), 'Doomed');

  const openDelete = async () => {
    await chooseFromMenu(app, 'Options', 'Delete Collection');
    await app.browser.$('[role="dialog"]').waitForExist();
  };
  await openDelete();
  assert.equal(
    await app.browser.$('[role="dialog"] h2').getText(),
    'Are you sure you want to delete collection "Doomed"?',
  );
  assert.match(
    await app.browser.$('[role="dialog"]').getText(),
    /Undo \(Ctrl\+Z\) brings it back\./,
  );
  await app.browser.$('[role="dialog"] button[aria-label="Close"]').click();
  assert.equal(await dialogShown(app), false);
  assert.equal(app.sql('SELECT COUNT(*) AS n FROM collections WHERE id = 2')[0].n, 1);

  await openDelete();
  await app.browser.$('[role="dialog"] button.deleteButton').click();
  await waitFor(app, () => app.browser.execute(() => location.pathname === '/'), 'the home page');
  assert.deepEqual(app.sql('SELECT id FROM collections ORDER BY id'), [{ id: 1 }]);
  assert.deepEqual(app.sql('SELECT content FROM notes'), [{ content: 'Kept' }]);
  assert.ok('collection-views-2' in app.settings());
});

/** Calls the settings store of the host directly: `command` with `args`; gives its answer. */
async function store(app, command, args) {
  const answer = await app.invoke(`plugin:store|${command}`, { path: '.settings.dat', ...args });
  assert.ok('ok' in answer, `${command} failed: ${answer.rejected}`);
  return answer.ok;
}

const GONE = 'This collection no longer exists.';

test('Back after deleting a collection says it is gone, and reads, shows and stores nothing of it', async () => {
  const app = await launch(apps);
  runSql(app, "INSERT INTO collections (id, name) VALUES (2, 'Doomed');");
  seedNotes(app, [['Gone', '2024-01-01 10:00:00']], 2);
  await openCollection(app, { id: 2, name: 'Doomed' }, 1);
  await chooseFromMenu(app, 'Options', 'Delete Collection');
  await app.browser.$('[role="dialog"] button.deleteButton').click();
  await waitFor(app, () => app.browser.execute(() => location.pathname === '/'), 'the home page');
  // Without its view record, a page built again for the collection would write a new one.
  assert.equal(await store(app, 'delete', { key: 'collection-views-2' }), true);

  await app.browser.$('button.back').click();
  await waitFor(
    app,
    () => app.browser.execute(() => location.pathname === '/collection'),
    'the collection page',
  );
  await waitFor(
    app,
    async () => (await pageTitle(app)) === GONE,
    'the page to say the collection is gone',
  );
  const shown = await app.browser.execute(() => ({
    text: document
      .querySelector('[data-page="collection"]')
      .textContent.replace(/\s+/g, ' ')
      .trim(),
    toolbar: !!document.querySelector('.toolbar'),
    notes: document.querySelectorAll('.noteContent').length,
    append: !!document.querySelector('.appendInput'),
  }));
  assert.deepEqual(shown, { text: `${GONE} Home`, toolbar: false, notes: 0, append: false });
  await sleep(500);
  assert.equal(await store(app, 'get', { key: 'collection-views-2' }), null);
  assert.deepEqual(app.sql('SELECT id FROM collections ORDER BY id'), [{ id: 1 }]);

  await app.browser.$('[data-page="collection"] button.homeButton').click();
  await waitFor(app, () => app.browser.execute(() => location.pathname === '/'), 'the home page');
});

test('a rename or delete that changes no row says so and changes nothing shown', async () => {
  const app = await launch(apps);
  runSql(app, "INSERT INTO collections (id, name) VALUES (2, 'Doomed');");
  await openCollection(app, { id: 2, name: 'Doomed' });
  // Deleted behind the page's back: the UPDATE and DELETE find no row.
  runSql(app, 'DELETE FROM collections WHERE id = 2;');

  const field = await openRenameDialog(app);
  await field.setValue('Renamed');
  await app.browser.keys(['Enter']);
  await waitFor(app, async () => (await errorLine(app)) === GONE, "the rename's failure");
  assert.equal(await dialogShown(app), true);
  assert.equal(await pageTitle(app), 'Doomed');
  assert.deepEqual(app.sql('SELECT name FROM collections ORDER BY id'), [{ name: 'Vellix' }]);
  await app.browser.keys(['Escape']);
  await waitFor(app, async () => !(await dialogShown(app)), 'the dialog to close');

  await chooseFromMenu(app, 'Options', 'Delete Collection');
  await app.browser.$('[role="dialog"] button.deleteButton').click();
  const deleteError = () =>
    app.browser.execute(
      () => document.querySelector('[role="dialog"] .errorLine')?.textContent ?? null,
    );
  await waitFor(app, async () => (await deleteError()) === GONE, "the deletion's failure");
  assert.equal(await app.browser.execute(() => location.pathname), '/collection');
});

test('after a rename, Home then Back shows the stored name in the title and the rename field', async () => {
  const app = await launch(apps);
  await openCollection(app);
  const field = await openRenameDialog(app);
  await field.setValue('Journal');
  await app.browser.keys(['Enter']);
  await waitFor(app, async () => (await pageTitle(app)) === 'Journal', 'the new title');

  await app.browser.$('button.logo').click();
  await waitFor(app, async () => (await pageTitle(app)) === 'Home', 'the home page');
  await app.browser.$('button.back').click();
  await waitFor(app, async () => (await selectorTexts(app)).view !== '', 'the collection page');
  await waitFor(
    app,
    async () => (await pageTitle(app)) === 'Journal',
    'the stored name in the title',
  );
  assert.equal(
    await app.browser.execute(() => document.querySelector('header .title').textContent),
    'Journal',
  );
  assert.equal(await (await openRenameDialog(app)).getValue(), 'Journal');
});

test('a shown positional is renamed and deleted (with its notes) from the options menu', async () => {
  const app = await launch(apps);
  runSql(
    app,
    `INSERT INTO collections (id, name) VALUES (2, 'Other');
     INSERT INTO positionals (id, name, collection_id) VALUES (5, 'Plan', 1), (6, 'Taken', 2);
     INSERT INTO notes (id, content, collection_id) VALUES (1, 'placed', 1), (2, 'loose', 1);
     INSERT INTO positioned_notes VALUES (5, 1, 0, 0);`,
  );
  await hook(app, 'settings', 'setCollectionView', view({ viewCategoryId: 3, viewModeId: 5 }));
  await openCollection(app, undefined, 1);
  assert.equal((await selectorTexts(app)).view, 'Plan');

  const field = await openRenameDialog(app, 'Rename Positional');
  assert.equal(await app.browser.$('[role="dialog"] h2').getText(), 'Rename Positional:');
  await field.setValue('Taken');
  assert.equal(await errorLine(app), 'A positional with this name already exists.');
  await field.setValue('Route');
  await app.browser.keys(['Enter']);
  await waitFor(app, async () => (await selectorTexts(app)).view === 'Route', 'the new name');
  assert.equal(app.sql('SELECT name FROM positionals WHERE id = 5')[0].name, 'Route');

  await chooseFromMenu(app, 'Options', 'Delete Positional');
  assert.equal(
    await app.browser.$('[role="dialog"] h2').getText(),
    'Are you sure you want to delete positional "Route"?',
  );
  await waitFor(
    app,
    async () => await app.browser.$('[role="dialog"] .noteCount').isExisting(),
    'the count of notes',
  );
  assert.equal(
    await app.browser.$('[role="dialog"] .noteCount').getText(),
    'This deletes 1 note from the collection and every positional.',
  );
  await app.browser.$('[role="dialog"] button.deleteButton').click();
  await waitFor(
    app,
    async () => (await selectorTexts(app)).view === 'Old to New',
    'the first date order',
  );
  assert.deepEqual(await noteTexts(app), ['loose']);
  assert.deepEqual(app.sql('SELECT id FROM positionals'), [{ id: 6 }]);
  await waitForSettings(
    app,
    (f) => f['collection-views-1']?.viewCategoryId === 0,
    'stored the ids 0 and 0',
  );
});

test('screenshots of each mode in both colour sets', async () => {
  for (const dark of [true, false]) {
    const app = await launch(apps, { 'color-mode': dark });
    seedNotes(app, [
      ['Pack the <b>tent</b> and the stove', '2024-01-01 10:00:00'],
      [
        'Book the ferry for Friday morning, and ask whether bicycles travel free on the early crossing',
        '2024-01-01 10:00:01',
      ],
      ['Call <i>Anna</i> about the keys', '2024-01-01 10:00:02'],
    ]);
    await openCollection(app, undefined, 3);
    const shade = dark ? 'dark' : 'light';
    for (const [mode, colour] of [
      ['Append', 'rgb(52, 190, 123)'],
      ['Free-Edit', 'rgb(52, 190, 123)'],
      ['Read-Only', 'rgb(223, 126, 121)'],
    ]) {
      await chooseFromMenu(app, 'Edit mode', mode);
      if (mode === 'Free-Edit') await (await note(app, 1)).click();
      const shown = await app.browser.execute(
        () =>
          getComputedStyle(document.querySelector('button[aria-label="Edit mode"] .selectorText'))
            .color,
      );
      assert.equal(shown, colour, mode);
      await screenshot(app, `/tmp/vellix-shots/collection-${mode.toLowerCase()}-${shade}.png`);
    }
    await app.browser.$('button[aria-label="View"]').click();
    await screenshot(app, `/tmp/vellix-shots/collection-view-menu-${shade}.png`);
  }
});
