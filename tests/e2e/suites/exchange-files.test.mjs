// Export and import through the real dialogs and the real GTK file dialogs: a collection file
// with its positionals, placements and a theme going out and coming back, plain-text export, and
// the files an import must refuse without adding anything.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Key } from 'webdriverio';
import { answerFileDialog, cancelFileDialog } from '../harness/file-dialog.mjs';
import {
  click,
  clickText,
  data,
  eventually,
  execute,
  exists,
  goTo,
  launch,
  settle,
  shutDown,
  storeValue,
  textOf,
  typeKeys,
  waitForPage,
  waitForText,
} from './frame-support.mjs';
import {
  choose,
  chosen,
  openEditor,
  storedThemes,
  storedThemesWhen,
} from './themes-exchange-support.mjs';

const EXPORT = '[role="dialog"][aria-label="Export As..."]';
const IMPORT = '[role="dialog"][aria-label="Import"]';
const COLLECTION_INPUT = `${IMPORT} #importCollectionName`;
const THEME_INPUT = `${IMPORT} input[aria-label="Theme name"]`;
const IMPORT_BUTTON = `${IMPORT} .importButton`;

const folder = mkdtempSync(join(tmpdir(), 'vellix-exchange-'));
const MINE = {
  id: 30,
  system: false,
  name: 'Mine',
  maxIndents: 3,
  default: { fontColor: '#abcdef' },
  noteThemes: [{ marginLeft: 8 }],
};

let app;
let trip;
let plan;
before(async () => {
  app = await launch();
  trip = (await data(app, 'insertCollection', 'Trip')).lastInsertId;
  const contents = ['third&nbsp;note', '<b>first</b> line<br>next', '<div>second</div>'];
  const ids = [];
  for (const content of contents)
    ids.push((await data(app, 'insertNote', content, trip)).lastInsertId);
  // Added out of id order, so "oldest first" is told apart from table order.
  for (const [id, day] of [
    [ids[0], 3],
    [ids[1], 1],
    [ids[2], 2],
  ]) {
    await execute(app, 'UPDATE notes SET created_at = $1 WHERE id = $2', [
      `2024-01-0${day} 10:00:00`,
      id,
    ]);
  }
  plan = (await data(app, 'insertPositional', 'Plan', trip)).lastInsertId;
  await data(app, 'insertPositionedNote', plan, ids[2], 0, 0);
  await data(app, 'insertPositionedNote', plan, ids[0], 1, 1);
  // A second collection, without positionals, opened last so it is listed first.
  const empty = (await data(app, 'insertCollection', 'Empty')).lastInsertId;
  await data(app, 'insertNote', '<i>only</i> note', empty);
  await data(app, 'touchCollection', empty);
  await app.browser.executeAsync((mine, done) => {
    const { settings } = window.__vellixTestHooks;
    settings
      .getThemeList()
      .then((list) => settings.setThemeList([...list, mine]))
      .then(() => done());
  }, MINE);
  await storedThemesWhen(app, (list) => list.length === 4, 'the user theme was not stored');
});
after(() => shutDown(app));

async function openDialog(key, selector) {
  await goTo(app, '/');
  await app.browser.keys([Key.Ctrl, key]);
  await eventually(() => exists(app, selector), Boolean, `${selector} did not open`);
}

const OUTCOME = `${EXPORT} .outcome`;

/** Opens the Export dialog, makes the choices of `prepare` and presses Export. */
async function startExport(prepare) {
  await openDialog('e', EXPORT);
  await eventually(
    () => chosen(app, 'Collection to Export'),
    (c) => c !== null,
    'no collection was listed',
  );
  await prepare();
  await click(app, `${EXPORT} .exportButton`);
}

/**
 * Exports with the choices made by `prepare` into `name` in the test folder: the dialog stays open
 * and names the file written. Gives the path.
 */
async function exportTo(name, prepare) {
  await startExport(prepare);
  const path = join(folder, name);
  await answerFileDialog('Export To', path);
  await waitForText(app, OUTCOME, `Exported to ${name}.`);
  assert.equal(await app.browser.$(OUTCOME).getAttribute('data-outcome'), 'done');
  assert.ok(existsSync(path), `${path} was not written`);
  await click(app, `${EXPORT} button[aria-label="Close"]`);
  await eventually(
    () => exists(app, EXPORT),
    (shown) => !shown,
    'the dialog did not close',
  );
  return path;
}

/** Opens the Import dialog and chooses the file at `path` in the open dialog. */
async function chooseImportFile(path) {
  await openDialog('i', IMPORT);
  await clickText(app, `${IMPORT} button`, 'Choose File');
  await answerFileDialog('Import', path);
  await waitForText(app, `${IMPORT} .fileName`, path.split('/').pop());
}

/** Writes `content` (a record as JSON, or raw text or bytes) to a file in the test folder. */
function fileWith(name, content) {
  const path = join(folder, name);
  writeFileSync(
    path,
    typeof content === 'object' && !Buffer.isBuffer(content) ? JSON.stringify(content) : content,
  );
  return path;
}

async function fillField(selector, text) {
  await app.browser.execute((selector) => {
    const field = document.querySelector(selector);
    field.value = '';
    field.dispatchEvent(new Event('input', { bubbles: true }));
    field.focus();
  }, selector);
  await typeKeys(app, text);
}

const collectionNames = () =>
  app.sql('SELECT name FROM collections ORDER BY id').map((r) => r.name);
const record = (overrides = {}) => ({
  version: '0.1.0',
  collection: { id: 9, name: 'Imported', note_count: 1, last_open: null, favorite: 0 },
  notes: [
    {
      id: 5,
      content: 'hello',
      created_at: '2024-01-01 10:00:00',
      updated_at: '2024-01-01 10:00:00',
      collection_id: 9,
    },
  ],
  positionals: [],
  positionedNotes: [],
  ...overrides,
});

test('export lists collections most recently opened first and only user themes', async () => {
  await openDialog('e', EXPORT);
  await eventually(
    () => chosen(app, 'Collection to Export'),
    (c) => c === 'Empty',
    'the last opened collection is not chosen',
  );
  assert.equal(await chosen(app, 'File Type'), 'Vellix (.vellix)');
  assert.equal(await chosen(app, 'Include Theme'), '-');
  await click(app, 'button[data-choice="Include Theme"]');
  assert.equal(await textOf(app, '[role="listbox"][aria-label="Include Theme"]'), '- Mine');
  await app.browser.keys([Key.Escape]);
  assert.equal(await exists(app, 'button[data-choice="Positional to Export"]'), false);
  await choose(app, 'File Type', 'Text (.txt)');
  assert.equal(
    await exists(app, 'button[data-choice="Include Theme"]'),
    false,
    'Text offers no theme',
  );
  assert.equal(await chosen(app, 'Positional to Export'), '- Entire Collection -');
  await choose(app, 'Collection to Export', 'Trip');
  await eventually(
    () => chosen(app, 'Positional to Export'),
    (p) => p === 'Plan',
    "Trip's first positional is not chosen",
  );
  await choose(app, 'Collection to Export', 'Empty');
  assert.equal(await chosen(app, 'Positional to Export'), '- Entire Collection -');
  await click(app, `${EXPORT} button[aria-label="Close"]`);
});

/** Text as the type and Trip as the collection, once Trip's first positional is chosen. */
async function chooseTextOfTrip() {
  await choose(app, 'File Type', 'Text (.txt)');
  await choose(app, 'Collection to Export', 'Trip');
  await eventually(
    () => chosen(app, 'Positional to Export'),
    (p) => p === 'Plan',
    'no positional',
  );
}

test('a Text export writes the notes oldest first, tags removed and entities kept', async () => {
  const whole = await exportTo('trip.txt', async () => {
    await chooseTextOfTrip();
    await choose(app, 'Positional to Export', '- Entire Collection -');
  });
  assert.equal(readFileSync(whole, 'utf8'), 'first linenext\n\nsecond\n\nthird&nbsp;note');

  const positional = await exportTo('plan.txt', async () => {
    await chooseTextOfTrip();
  });
  assert.equal(readFileSync(positional, 'utf8'), 'second\n\nthird&nbsp;note');

  // Switching to a collection without positionals exports that collection, not the positional.
  const other = await exportTo('other.txt', async () => {
    await chooseTextOfTrip();
    await choose(app, 'Collection to Export', 'Empty');
    assert.equal(await chosen(app, 'Positional to Export'), '- Entire Collection -');
  });
  assert.equal(readFileSync(other, 'utf8'), 'only note');
});

test('a cancelled save and a failed write say so in the dialog, which stays open for another try', async () => {
  await startExport(async () => choose(app, 'Collection to Export', 'Trip'));
  await cancelFileDialog('Export To');
  await waitForText(app, OUTCOME, 'Export requires a file to export to.');
  assert.equal(await app.browser.$(OUTCOME).getAttribute('data-outcome'), 'failed');

  // The kernel's folder takes no new files, not even from root: the write itself fails.
  await click(app, `${EXPORT} .exportButton`);
  await eventually(
    () => exists(app, OUTCOME),
    (shown) => !shown,
    'the last outcome stayed while exporting',
  );
  await answerFileDialog('Export To', '/proc/vellix-export.vellix');
  const failed = await eventually(
    () => textOf(app, OUTCOME),
    (t) => t !== null,
    'no outcome was shown',
  );
  assert.match(failed, /^Export failed: .*\/proc\/vellix-export\.vellix/);
  assert.equal(await app.browser.$(OUTCOME).getAttribute('data-outcome'), 'failed');
  assert.ok(await exists(app, EXPORT), 'the dialog stays open');

  // Another choice clears what the last attempt said.
  await choose(app, 'File Type', 'Text (.txt)');
  assert.equal(await exists(app, OUTCOME), false);
  await click(app, `${EXPORT} button[aria-label="Close"]`);
});

test("a name typed without an extension is written with the chosen type's, so Import lists it", async () => {
  const vellix = await exportTo('backup.vellix', async () =>
    choose(app, 'Collection to Export', 'Trip'),
  );
  // exportTo typed the full name; now only the bare one.
  await startExport(async () => choose(app, 'Collection to Export', 'Trip'));
  await answerFileDialog('Export To', join(folder, 'bare'));
  await waitForText(app, OUTCOME, 'Exported to bare.vellix.');
  assert.equal(existsSync(join(folder, 'bare')), false, 'a file without extension was written');
  assert.equal(readFileSync(join(folder, 'bare.vellix'), 'utf8'), readFileSync(vellix, 'utf8'));
  await click(app, `${EXPORT} button[aria-label="Close"]`);

  await startExport(async () => {
    await choose(app, 'File Type', 'Text (.txt)');
    await choose(app, 'Collection to Export', 'Empty');
  });
  await answerFileDialog('Export To', join(folder, 'only'));
  await waitForText(app, OUTCOME, 'Exported to only.txt.');
  assert.equal(readFileSync(join(folder, 'only.txt'), 'utf8'), 'only note');
  await click(app, `${EXPORT} button[aria-label="Close"]`);

  // The completed name must not replace a file unasked: the dialog comes back with that name, and
  // its own question decides. Cancelled there, the file is left as it was.
  const kept = fileWith('kept.vellix', 'keep me');
  await startExport(async () => choose(app, 'Collection to Export', 'Trip'));
  await answerFileDialog('Export To', join(folder, 'kept'));
  await settle(800);
  await cancelFileDialog('Export To');
  await waitForText(app, OUTCOME, 'Export requires a file to export to.');
  assert.equal(readFileSync(kept, 'utf8'), 'keep me');
  assert.equal(existsSync(join(folder, 'kept')), false);
  await click(app, `${EXPORT} button[aria-label="Close"]`);
});

test('a collection file goes out with its theme and comes back as a mirrored collection', async () => {
  const path = await exportTo('trip.vellix', async () => {
    await choose(app, 'Collection to Export', 'Trip');
    await choose(app, 'Include Theme', 'Mine');
  });
  const text = readFileSync(path, 'utf8');
  const written = JSON.parse(text);
  assert.equal(text, JSON.stringify(written), 'the file is compact JSON');
  assert.deepEqual(Object.keys(written), [
    'version',
    'collection',
    'notes',
    'positionals',
    'positionedNotes',
    'theme',
  ]);
  assert.equal(written.version, '0.1.0');
  assert.deepEqual(written.collection, {
    id: trip,
    name: 'Trip',
    note_count: 3,
    last_open: null,
    favorite: 0,
  });
  assert.equal(written.notes.length, 3);
  assert.deepEqual(
    written.positionals.map((p) => p.name),
    ['Plan'],
  );
  assert.equal(written.positionedNotes.length, 2);
  assert.deepEqual(written.theme, MINE);

  await chooseImportFile(path);
  await waitForText(
    app,
    `${IMPORT} [data-error="collection"]`,
    'A collection with this name already exists.',
  );
  assert.equal(await exists(app, IMPORT_BUTTON), false, 'a taken name hides Import');
  assert.equal(
    await app.browser.execute(
      (s) => document.activeElement === document.querySelector(s),
      COLLECTION_INPUT,
    ),
    true,
  );
  await fillField(COLLECTION_INPUT, 'Trip copy');
  await eventually(() => exists(app, IMPORT_BUTTON), Boolean, 'a free name does not show Import');

  assert.equal(await textOf(app, `${IMPORT} .themeNote`), 'File includes theme "Mine"...');
  await click(app, `${IMPORT} input[type="checkbox"]`);
  await waitForText(
    app,
    `${IMPORT} [data-error="theme"]`,
    'A theme with this name already exists.',
  );
  assert.equal(await exists(app, IMPORT_BUTTON), false, 'a taken theme name hides Import');
  await fillField(THEME_INPUT, 'Mine 2');
  await eventually(
    () => exists(app, IMPORT_BUTTON),
    Boolean,
    'a free theme name does not show Import',
  );
  await click(app, IMPORT_BUTTON);

  await waitForPage(app, 'collection');
  await eventually(
    () => storeValue(app, 'pageTitle'),
    (t) => t === 'Trip copy',
    'the new collection is not shown',
  );
  assert.equal(await exists(app, IMPORT), false);
  const [copy] = app.sql("SELECT id FROM collections WHERE name = 'Trip copy'");
  const notesOf = (id) =>
    app
      .sql(`SELECT content FROM notes WHERE collection_id = ${id} ORDER BY id`)
      .map((n) => n.content);
  assert.deepEqual(notesOf(copy.id), notesOf(trip));
  const placementsOf = (id) =>
    app.sql(
      `SELECT p.name, n.content, pn.position, pn.indents FROM positioned_notes pn JOIN positionals p ON p.id = pn.positional_id JOIN notes n ON n.id = pn.note_id WHERE p.collection_id = ${id} ORDER BY pn.position`,
    );
  assert.deepEqual(placementsOf(copy.id), placementsOf(trip));
  assert.equal(placementsOf(copy.id).length, 2);
  const themes = await storedThemesWhen(
    app,
    (list) => list.length === 5,
    'the theme was not added',
  );
  // Its id was taken by the original, so it gets the next free one.
  assert.deepEqual(themes[4], { ...MINE, id: 31, name: 'Mine 2' });
});

test("an imported theme keeps a free id, and the editor's next theme comes after it", async () => {
  const path = fileWith(
    'forty.vellix',
    record({ collection: { id: 1, name: 'Forty' }, theme: { ...MINE, id: 40, name: 'Forty' } }),
  );
  await chooseImportFile(path);
  await click(app, `${IMPORT} input[type="checkbox"]`);
  await eventually(() => exists(app, IMPORT_BUTTON), Boolean, 'Import is not offered');
  await click(app, IMPORT_BUTTON);
  await waitForPage(app, 'collection');
  const themes = await storedThemesWhen(
    app,
    (list) => list.length === 6,
    'the theme was not added',
  );
  assert.equal(themes[5].id, 40);

  await openEditor(app);
  await clickText(app, 'button', 'Create Theme');
  await typeKeys(app, 'After');
  await app.browser.keys([Key.Enter]);
  const list = await storedThemesWhen(app, (l) => l.length === 7, 'the theme was not created');
  assert.deepEqual([list[6].id, list[6].name], [41, 'After']);
});

test('a theme named like a built-in one is refused once ticked; left clear, the collection comes alone', async () => {
  const before = storedThemes(app);
  const path = fileWith(
    'bubbly.vellix',
    record({ collection: { id: 1, name: 'With Bubbly' }, theme: { ...MINE, name: 'Bubbly' } }),
  );
  await chooseImportFile(path);
  await eventually(() => exists(app, IMPORT_BUTTON), Boolean, 'Import is not offered');
  await click(app, `${IMPORT} input[type="checkbox"]`);
  await waitForText(
    app,
    `${IMPORT} [data-error="theme"]`,
    'A theme with this name already exists.',
  );
  assert.equal(await exists(app, IMPORT_BUTTON), false);
  await click(app, `${IMPORT} input[type="checkbox"]`);
  await eventually(
    () => exists(app, IMPORT_BUTTON),
    Boolean,
    'clearing the box does not offer Import',
  );
  await click(app, IMPORT_BUTTON);
  await waitForPage(app, 'collection');
  await eventually(
    () => storeValue(app, 'pageTitle'),
    (t) => t === 'With Bubbly',
    'the collection is not shown',
  );
  await settle();
  assert.deepEqual(storedThemes(app), before);
});

test('a file from another version adds nothing, not even its ticked theme', async () => {
  const before = {
    names: collectionNames(),
    themes: storedThemes(app),
    notes: app.sql('SELECT COUNT(*) n FROM notes')[0].n,
  };
  const path = fileWith(
    'old.vellix',
    record({
      version: '0.0.9',
      collection: { id: 1, name: 'Old' },
      theme: { ...MINE, name: 'Old theme' },
    }),
  );
  await chooseImportFile(path);
  await click(app, `${IMPORT} input[type="checkbox"]`);
  await eventually(() => exists(app, IMPORT_BUTTON), Boolean, 'Import is not offered');
  await click(app, IMPORT_BUTTON);
  await waitForText(
    app,
    `${IMPORT} [data-error="import"]`,
    'Import version does not match app version.',
  );
  assert.ok(await exists(app, IMPORT), 'the dialog stays open');
  await settle();
  assert.deepEqual(collectionNames(), before.names);
  assert.deepEqual(storedThemes(app), before.themes);
  assert.equal(app.sql('SELECT COUNT(*) n FROM notes')[0].n, before.notes);
  await click(app, `${IMPORT} button[aria-label="Close"]`);
});

test('a file with a note placed left of its outline is refused, naming the entry, and adds nothing', async () => {
  const before = { names: collectionNames(), notes: app.sql('SELECT COUNT(*) n FROM notes')[0].n };
  const path = fileWith(
    'negative.vellix',
    record({
      collection: { id: 9, name: 'Leftward' },
      notes: [
        { id: 5, content: 'fine', collection_id: 9 },
        { id: 6, content: 'off the left edge', collection_id: 9 },
      ],
      positionals: [{ id: 2, name: 'Lean', created_at: '2024-01-01 10:00:00' }],
      positionedNotes: [
        { positional_id: 2, note_id: 5, position: 0, indents: 0 },
        { positional_id: 2, note_id: 6, position: 1, indents: -4 },
      ],
    }),
  );
  await chooseImportFile(path);
  await eventually(() => exists(app, IMPORT_BUTTON), Boolean, 'Import is not offered');
  await click(app, IMPORT_BUTTON);
  await waitForText(
    app,
    `${IMPORT} [data-error="import"]`,
    'Import record member "positionedNotes" entry 2 (note 6 in positional 2) has a negative "indents".',
  );
  assert.ok(await exists(app, IMPORT), 'the dialog stays open');
  await settle();
  assert.deepEqual(collectionNames(), before.names);
  assert.equal(app.sql('SELECT COUNT(*) n FROM notes')[0].n, before.notes);
  await click(app, `${IMPORT} button[aria-label="Close"]`);
});

test('files that are not collection files are refused with a short error and no Import', async () => {
  const before = collectionNames();
  const cases = [
    [
      'latin1.vellix',
      Buffer.from([0x7b, 0x22, 0xe9, 0xff, 0xfe, 0x22, 0x7d]),
      'This file could not be read as text.',
    ],
    ['words.vellix', 'just some words', 'This is not a Vellix collection file.'],
    [
      'nocollection.vellix',
      JSON.stringify({ version: '0.1.0', notes: [] }),
      'This is not a Vellix collection file.',
    ],
  ];
  for (const [name, content, error] of cases) {
    await chooseImportFile(fileWith(name, content));
    await waitForText(app, `${IMPORT} .fileError`, error);
    assert.equal(await exists(app, COLLECTION_INPUT), false, `${name}: no name input`);
    assert.equal(await exists(app, IMPORT_BUTTON), false, `${name}: no Import`);
    // Clearing the choice offers "Choose File" again.
    await click(app, `${IMPORT} button[aria-label="Clear file choice"]`);
    assert.equal(await textOf(app, `${IMPORT} .chooseFile`), 'Choose File');
    await click(app, `${IMPORT} button[aria-label="Close"]`);
  }
  assert.deepEqual(collectionNames(), before);
});

test('a note with a script in its markup is imported as data and runs nothing', async () => {
  const hostile = '<img src=x onerror="window.__pwned = 1">Safe<script>window.__pwned = 2</script>';
  const path = fileWith(
    'hostile.vellix',
    record({
      collection: { id: 1, name: "Hostile'); DROP TABLE notes;--" },
      notes: [{ id: 5, content: hostile }],
    }),
  );
  await chooseImportFile(path);
  await eventually(() => exists(app, IMPORT_BUTTON), Boolean, 'Import is not offered');
  await click(app, IMPORT_BUTTON);
  await waitForPage(app, 'collection');
  await eventually(
    () => textOf(app, '.noteContent'),
    (t) => t === 'Safe',
    'the note is not shown',
  );
  await settle(800);
  assert.equal(
    await app.browser.execute(() => window.__pwned ?? null),
    null,
    'a script from the file ran',
  );
  assert.equal(
    await app.browser.execute(() => document.querySelector('.noteContent [onerror]')),
    null,
  );
  const [stored] = app.sql(
    "SELECT n.content FROM notes n JOIN collections c ON c.id = n.collection_id WHERE c.name LIKE 'Hostile%'",
  );
  assert.equal(stored.content, hostile, 'the content is stored as it came');
  assert.ok(
    app.sql('SELECT COUNT(*) n FROM notes')[0].n > 1,
    'the name went in as a value, not as SQL',
  );
});
