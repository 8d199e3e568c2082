// The data access layer through the real bridge on a real notes.db: every operation is called in
// the page and the rows are read back with the sqlite3 client.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { VellixApp } from '../harness/vellix-app.mjs';

let app;
before(async () => {
  app = await VellixApp.launch();
  await app.browser.waitUntil(() => app.browser.execute(() => !!window.__vellixTestHooks), {
    timeout: 20000,
    timeoutMsg: 'the page did not expose its test hooks',
  });
});
after(async () => app?.close({ remove: true }));

/**
 * Runs data operation `name` in the page; resolves {ok} (null for an operation that resolved
 * nothing, with `nothing` set) or {rejected} (an Error's message or the rejection text), and the
 * console.log lines written meanwhile. Results cross as JSON text, which keeps member order (the
 * driver's own conversion does not). Not "error": WebdriverIO takes a result with a member of that
 * name for a failed command.
 */
async function data(name, ...args) {
  const outcome = await app.browser.executeAsync(
    (name, args, done) => {
      const logged = [];
      const log = console.log;
      console.log = (...parts) => logged.push(parts.join(' '));
      Promise.resolve()
        .then(() => window.__vellixTestHooks.data[name](...args))
        .then(
          (ok) => ({ json: JSON.stringify(ok ?? null), nothing: ok === undefined }),
          (error) => ({ rejected: error instanceof Error ? error.message : String(error) }),
        )
        .then((outcome) => {
          console.log = log;
          done({ ...outcome, logged });
        });
    },
    name,
    args,
  );
  if ('rejected' in outcome) return outcome;
  const { json, ...rest } = outcome;
  return { ok: JSON.parse(json), ...rest };
}

/** Runs an operation that must succeed and gives its result. */
async function ok(name, ...args) {
  const outcome = await data(name, ...args);
  assert.ok(!('rejected' in outcome), `${name} failed: ${outcome.rejected}`);
  return outcome.ok;
}

const ids = (rows) => rows.map((row) => row.id);
const count = (table) => app.sql(`SELECT COUNT(*) AS n FROM ${table}`)[0].n;
const tableCounts = () =>
  Object.fromEntries(
    ['collections', 'notes', 'positionals', 'positioned_notes'].map((t) => [t, count(t)]),
  );

async function newCollection(name) {
  return (await ok('insertCollection', name)).lastInsertId;
}

async function newNote(collectionId, content) {
  return (await ok('insertNote', content, collectionId)).lastInsertId;
}

async function newPositional(collectionId, name) {
  return (await ok('insertPositional', name, collectionId)).lastInsertId;
}

test('a fresh database holds the seed collection, and no collection was ever opened', async () => {
  assert.deepEqual(
    (await ok('getAllCollections')).map(({ id, name, last_open, favorite }) => ({
      id,
      name,
      last_open,
      favorite,
    })),
    [{ id: 1, name: 'Vellix', last_open: null, favorite: 0 }],
  );
  assert.deepEqual(await ok('getLastOpenedCollection'), []);
});

test('names and contents with quotes, semicolons, SQL and markup are stored as given', async () => {
  const name = `Bob's "list"; DROP TABLE notes; --`;
  const content = `<b>it's</b> <script>alert(1)</script> '); DELETE FROM notes WHERE (1=1`;
  const collectionId = await newCollection(name);
  const noteId = await newNote(collectionId, content);
  const positionalId = await newPositional(collectionId, `x' OR '1'='1`);

  assert.equal(app.sql(`SELECT name FROM collections WHERE id = ${collectionId}`)[0].name, name);
  assert.equal(app.sql(`SELECT content FROM notes WHERE id = ${noteId}`)[0].content, content);
  assert.equal(
    app.sql(`SELECT name FROM positionals WHERE id = ${positionalId}`)[0].name,
    `x' OR '1'='1`,
  );
  const [note] = await ok('getCollectionNotes', collectionId, 0);
  assert.equal(note.content, content);
});

test('collections: rename, favourites, a taken name refused, delete with everything in it', async () => {
  const id = await newCollection('Groceries');
  assert.deepEqual(await ok('renameCollection', id, 'Shopping'), {
    rowsAffected: 1,
    lastInsertId: id,
  });
  assert.equal(app.sql(`SELECT name FROM collections WHERE id = ${id}`)[0].name, 'Shopping');

  const taken = await data('insertCollection', 'Shopping');
  assert.match(
    taken.rejected,
    /^error returned from database: .*UNIQUE constraint failed: collections\.name/,
  );

  await ok('setCollectionFavorite', id, true);
  assert.deepEqual(ids(await ok('getFavoriteCollections')), [id]);
  await ok('setCollectionFavorite', id, false);
  assert.equal(app.sql(`SELECT favorite FROM collections WHERE id = ${id}`)[0].favorite, 0);
  assert.deepEqual(await ok('getFavoriteCollections'), []);

  const noteId = await newNote(id, 'milk');
  const positionalId = await newPositional(id, 'Route');
  await ok('insertPositionedNote', positionalId, noteId, 0, 0);
  await ok('deleteCollection', id);
  assert.deepEqual(app.sql(`SELECT id FROM collections WHERE id = ${id}`), []);
  assert.deepEqual(app.sql(`SELECT id FROM notes WHERE collection_id = ${id}`), []);
  assert.deepEqual(app.sql(`SELECT id FROM positionals WHERE collection_id = ${id}`), []);
  assert.deepEqual(
    app.sql(`SELECT * FROM positioned_notes WHERE positional_id = ${positionalId}`),
    [],
  );
});

test('collections with counts: most recently opened first, never opened last, empty ones count 0', async () => {
  const opened = await newCollection('Opened now');
  const openedBefore = await newCollection('Opened before');
  const neverOpened = await newCollection('Never opened');
  await newNote(opened, 'one');
  await newNote(opened, 'two');
  await newNote(openedBefore, 'three');
  await ok('touchCollection', opened);
  app.sql(`UPDATE collections SET last_open = '2001-02-03 04:05:06' WHERE id = ${openedBefore}`);

  const rows = await ok('getCollectionsWithCounts');
  const openedRows = rows.filter((row) => row.last_open !== null);
  assert.deepEqual(ids(openedRows).slice(0, 2), [opened, openedBefore]);
  const firstNeverOpened = rows.findIndex((row) => row.last_open === null);
  assert.ok(
    rows.slice(firstNeverOpened).every((row) => row.last_open === null),
    'never-opened rows come last',
  );
  const byId = Object.fromEntries(rows.map((row) => [row.id, row]));
  assert.deepEqual(
    [byId[opened].note_count, byId[openedBefore].note_count, byId[neverOpened].note_count],
    [2, 1, 0],
  );
  assert.deepEqual(Object.keys(byId[neverOpened]).sort(), [
    'favorite',
    'id',
    'last_open',
    'name',
    'note_count',
  ]);

  const last = await ok('getLastOpenedCollection');
  assert.deepEqual(ids(last), [opened]);
  assert.match(last[0].last_open, /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
});

test('getCollectionNotes orders by date added or modified, both ways', async () => {
  const id = await newCollection('Sorted');
  const [a, b, c] = [await newNote(id, 'a'), await newNote(id, 'b'), await newNote(id, 'c')];
  // Inserts within one second share their dates; give each note its own.
  for (const [note, created, updated] of [
    [a, '2020-01-01 10:00:00', '2020-03-01 10:00:00'],
    [b, '2020-01-02 10:00:00', '2020-01-05 10:00:00'],
    [c, '2020-01-03 10:00:00', '2020-02-01 10:00:00'],
  ]) {
    app.sql(
      `UPDATE notes SET created_at = '${created}', updated_at = '${updated}' WHERE id = ${note}`,
    );
  }
  for (const [sort, expected] of [
    [0, [a, b, c]],
    [1, [c, b, a]],
    [2, [b, c, a]],
    [3, [a, c, b]],
  ]) {
    const notes = await ok('getCollectionNotes', id, sort);
    assert.deepEqual(ids(notes), expected, `sort ${sort}`);
    assert.ok(notes.every((note) => note.isPositioned === 0 && note.collection_id === id));
  }
  const spliced = await data('getCollectionNotes', id, 'created_at; DROP TABLE notes');
  assert.match(spliced.rejected, /^Unknown sort order/);
  assert.equal(app.sql(`SELECT COUNT(*) AS n FROM notes WHERE collection_id = ${id}`)[0].n, 3);
});

test('updateNoteContent changes the content and updated_at, not created_at', async () => {
  const id = await newCollection('Edited');
  const note = await newNote(id, 'before');
  app.sql(
    `UPDATE notes SET created_at = '2000-01-01 00:00:00', updated_at = '2000-01-01 00:00:00' WHERE id = ${note}`,
  );
  await ok('updateNoteContent', note, '<i>after</i>');
  const [row] = app.sql(`SELECT content, created_at, updated_at FROM notes WHERE id = ${note}`);
  assert.equal(row.content, '<i>after</i>');
  assert.equal(row.created_at, '2000-01-01 00:00:00');
  assert.notEqual(row.updated_at, '2000-01-01 00:00:00');
});

test('the stamped insert and update answer the id and times they stored; an update of no note answers null', async () => {
  const id = await newCollection('Stamped');
  const inserted = await ok('insertNoteStamped', '<b>new</b>', id);
  const [row] = app.sql(
    `SELECT id, created_at, updated_at FROM notes WHERE content = '<b>new</b>'`,
  );
  assert.deepEqual(inserted, row);

  app.sql(
    `UPDATE notes SET created_at = '2000-01-01 00:00:00', updated_at = '2000-01-01 00:00:00' WHERE id = ${row.id}`,
  );
  const updated = await ok('updateNoteContentStamped', row.id, '<i>changed</i>');
  assert.deepEqual(app.sql(`SELECT id, created_at, updated_at FROM notes WHERE id = ${row.id}`), [
    updated,
  ]);
  assert.equal(updated.created_at, '2000-01-01 00:00:00');
  assert.notEqual(updated.updated_at, '2000-01-01 00:00:00');
  assert.equal(
    app.sql(`SELECT content FROM notes WHERE id = ${row.id}`)[0].content,
    '<i>changed</i>',
  );

  assert.equal(await ok('updateNoteContentStamped', 999999, 'nowhere'), null);
  assert.equal(app.sql("SELECT COUNT(*) AS n FROM notes WHERE content = 'nowhere'")[0].n, 0);
});

test('moveNoteToCollection removes every placement and keeps created_at', async () => {
  const from = await newCollection('Move from');
  const to = await newCollection('Move to');
  const note = await newNote(from, 'travelling');
  const stays = await newNote(from, 'staying');
  const first = await newPositional(from, 'First');
  const second = await newPositional(from, 'Second');
  await ok('insertPositionedNote', first, note, 0, 0);
  await ok('insertPositionedNote', first, stays, 1, 0);
  await ok('insertPositionedNote', second, note, 0, 1);
  app.sql(
    `UPDATE notes SET created_at = '2000-01-01 00:00:00', updated_at = '2000-01-01 00:00:00' WHERE id = ${note}`,
  );

  const result = await ok('moveNoteToCollection', { id: note, content: 'travelling' }, to);
  assert.equal(result.rowsAffected, 1);
  const [row] = app.sql(
    `SELECT collection_id, created_at, updated_at FROM notes WHERE id = ${note}`,
  );
  assert.equal(row.collection_id, to);
  assert.equal(row.created_at, '2000-01-01 00:00:00');
  assert.notEqual(row.updated_at, '2000-01-01 00:00:00');
  assert.deepEqual(app.sql(`SELECT * FROM positioned_notes WHERE note_id = ${note}`), []);
  assert.deepEqual(app.sql(`SELECT note_id FROM positioned_notes WHERE positional_id = ${first}`), [
    { note_id: stays },
  ]);
});

test('copyNoteToCollection makes a new note with the same content and no placements', async () => {
  const from = await newCollection('Copy from');
  const to = await newCollection('Copy to');
  const note = await newNote(from, '<u>twice</u>');
  const positional = await newPositional(from, 'Placed');
  await ok('insertPositionedNote', positional, note, 0, 0);

  const copy = (await ok('copyNoteToCollection', { id: note, content: '<u>twice</u>' }, to))
    .lastInsertId;
  assert.notEqual(copy, note);
  assert.deepEqual(
    app.sql(`SELECT content, collection_id FROM notes WHERE id IN (${note}, ${copy}) ORDER BY id`),
    [
      { content: '<u>twice</u>', collection_id: from },
      { content: '<u>twice</u>', collection_id: to },
    ],
  );
  assert.deepEqual(app.sql(`SELECT * FROM positioned_notes WHERE note_id = ${copy}`), []);
});

test('positionals: list, rename, place, renumber, remove', async () => {
  const id = await newCollection('Outline');
  const other = await newCollection('Other outline');
  const [n1, n2] = [await newNote(id, 'n1'), await newNote(id, 'n2')];
  const p = await newPositional(id, 'Plan');
  await newPositional(other, 'Elsewhere');
  await ok('renamePositional', p, 'Plan B');

  const listed = await ok('getCollectionPositionals', id);
  assert.deepEqual(
    listed.map(({ id, name, last_open }) => ({ id, name, last_open })),
    [{ id: p, name: 'Plan B', last_open: null }],
  );
  assert.deepEqual(Object.keys(listed[0]).sort(), ['created_at', 'id', 'last_open', 'name']);
  const all = await ok('getAllPositionals');
  assert.ok(
    all.some((row) => row.collection_id === other) &&
      all.some((row) => row.id === p && row.is_subset === 0),
  );

  await ok('insertPositionedNote', p, n1, 5, 0);
  await ok('insertPositionedNote', p, n2, 2, 1);
  let placed = await ok('getPositionedNotes', p);
  assert.deepEqual(
    placed.map((row) => [
      row.id,
      row.note_id,
      row.position,
      row.indents,
      row.isPositioned,
      row.content,
    ]),
    [
      [n2, n2, 2, 1, 1, 'n2'],
      [n1, n1, 5, 0, 1, 'n1'],
    ],
  );

  await ok('updatePositionedNote', p, n1, 0, 2);
  placed = await ok('getPositionedNotes', p);
  assert.deepEqual(
    placed.map((row) => [row.id, row.position, row.indents]),
    [
      [n1, 0, 2],
      [n2, 2, 1],
    ],
  );

  await ok('removeNoteFromPositional', p, n2);
  assert.deepEqual(app.sql(`SELECT note_id FROM positioned_notes WHERE positional_id = ${p}`), [
    { note_id: n1 },
  ]);
  assert.equal(app.sql(`SELECT COUNT(*) AS n FROM notes WHERE id = ${n2}`)[0].n, 1);
});

test('appendNoteToPositional places at the end, and refuses a note already placed, unchanged', async () => {
  const id = await newCollection('Appended');
  const [n1, n2] = [await newNote(id, 'n1'), await newNote(id, 'n2')];
  const p = await newPositional(id, 'List');

  const firstAppend = await data('appendNoteToPositional', p, n1);
  assert.equal(firstAppend.ok.rowsAffected, 1);
  await ok('appendNoteToPositional', p, n2);
  await ok('updatePositionedNote', p, n1, 0, 3);
  const placements = () =>
    app.sql(
      `SELECT note_id, position, indents FROM positioned_notes WHERE positional_id = ${p} ORDER BY note_id`,
    );
  assert.deepEqual(placements(), [
    { note_id: n1, position: 0, indents: 3 },
    { note_id: n2, position: 1, indents: 0 },
  ]);

  const duplicate = await data('appendNoteToPositional', p, n1);
  assert.deepEqual(duplicate, {
    ok: null,
    nothing: true,
    logged: ['Rejected duplicate note in positional.'],
  });
  assert.deepEqual(placements(), [
    { note_id: n1, position: 0, indents: 3 },
    { note_id: n2, position: 1, indents: 0 },
  ]);
});

test('deletePositional with notes deletes them everywhere; without, the notes stay', async () => {
  const id = await newCollection('Positional deletes');
  const [n1, n2, n3] = [await newNote(id, 'n1'), await newNote(id, 'n2'), await newNote(id, 'n3')];
  const withNotes = await newPositional(id, 'With notes');
  const withoutNotes = await newPositional(id, 'Without notes');
  const keeper = await newPositional(id, 'Keeper');
  await ok('insertPositionedNote', withNotes, n1, 0, 0);
  await ok('insertPositionedNote', withNotes, n2, 1, 0);
  await ok('insertPositionedNote', withoutNotes, n3, 0, 0);
  await ok('insertPositionedNote', keeper, n1, 0, 0);
  await ok('insertPositionedNote', keeper, n3, 1, 0);

  assert.equal((await ok('deletePositional', withNotes, true)).rowsAffected, 1);
  assert.deepEqual(ids(app.sql(`SELECT id FROM notes WHERE collection_id = ${id} ORDER BY id`)), [
    n3,
  ]);
  assert.deepEqual(
    app.sql(`SELECT note_id FROM positioned_notes WHERE positional_id = ${keeper}`),
    [{ note_id: n3 }],
  );

  await ok('deletePositional', withoutNotes, false);
  assert.deepEqual(ids(app.sql(`SELECT id FROM notes WHERE collection_id = ${id} ORDER BY id`)), [
    n3,
  ]);
  assert.deepEqual(
    app.sql(`SELECT * FROM positioned_notes WHERE positional_id = ${withoutNotes}`),
    [],
  );
  assert.deepEqual(ids(app.sql(`SELECT id FROM positionals WHERE collection_id = ${id}`)), [
    keeper,
  ]);
});

/** A collection with two notes in two positionals, exported as the export dialog lists it. */
async function exportedCollection(name) {
  const id = await newCollection(name);
  const [a, b] = [await newNote(id, '<b>alpha</b>'), await newNote(id, "beta's")];
  const p1 = await newPositional(id, 'One');
  const p2 = await newPositional(id, 'Two');
  await ok('insertPositionedNote', p1, b, 0, 0);
  await ok('insertPositionedNote', p1, a, 1, 1);
  await ok('insertPositionedNote', p2, a, 0, 0);
  const row = (await ok('getCollectionsWithCounts')).find((candidate) => candidate.id === id);
  return { id, row, record: await ok('exportCollection', row) };
}

/** A collection's contents without ids: notes, positionals and placements by content and name. */
function contentsOf(collectionId) {
  return {
    notes: app.sql(`SELECT content FROM notes WHERE collection_id = ${collectionId} ORDER BY id`),
    positionals: app.sql(
      `SELECT name FROM positionals WHERE collection_id = ${collectionId} ORDER BY id`,
    ),
    placements: app.sql(
      `SELECT p.name, n.content, pn.position, pn.indents FROM positioned_notes pn
       JOIN positionals p ON p.id = pn.positional_id JOIN notes n ON n.id = pn.note_id
       WHERE p.collection_id = ${collectionId} ORDER BY p.name, pn.position`,
    ),
  };
}

test('export builds the record; importing it makes a mirrored collection with new ids', async () => {
  const { id, row, record } = await exportedCollection('Exported');
  assert.deepEqual(Object.keys(record), [
    'version',
    'collection',
    'notes',
    'positionals',
    'positionedNotes',
  ]);
  assert.equal(record.version, '0.1.0');
  assert.deepEqual(record.collection, row);
  assert.equal(record.notes.length, 2);
  assert.deepEqual(
    record.positionals.map((p) => Object.keys(p).sort()),
    [
      ['created_at', 'id', 'name'],
      ['created_at', 'id', 'name'],
    ],
  );
  assert.deepEqual(
    record.positionedNotes.map((p) => p.positional_id),
    [record.positionals[0].id, record.positionals[0].id, record.positionals[1].id],
  );

  // As the import dialog does: a new name; plus placements naming rows the record lacks.
  const file = JSON.parse(JSON.stringify(record));
  file.collection.name = 'Imported';
  file.positionedNotes.push(
    { positional_id: record.positionals[0].id, note_id: 999999, position: 9, indents: 0 },
    { positional_id: 999999, note_id: record.notes[0].id, position: 9, indents: 0 },
  );
  const imported = await ok('importCollection', file);
  assert.equal(imported.name, 'Imported');
  assert.notEqual(imported.id, id);

  assert.deepEqual(contentsOf(imported.id), contentsOf(id));
  const newNoteIds = ids(app.sql(`SELECT id FROM notes WHERE collection_id = ${imported.id}`));
  assert.ok(newNoteIds.every((noteId) => !record.notes.some((note) => note.id === noteId)));
  const [made] = app.sql(
    `SELECT name, favorite, last_open FROM collections WHERE id = ${imported.id}`,
  );
  assert.deepEqual(made, { name: 'Imported', favorite: 0, last_open: null });
});

test('an import whose version differs in any way adds nothing', async () => {
  const { record } = await exportedCollection('Versioned');
  const before = tableCounts();
  for (const version of ['0.2.0', 0.1, '0.1.0 ', null]) {
    const outcome = await data('importCollection', {
      ...record,
      version,
      collection: { ...record.collection, name: 'V2' },
    });
    assert.equal(
      outcome.rejected,
      'Import version does not match app version.',
      `version ${version}`,
    );
  }
  assert.deepEqual(tableCounts(), before);
});

test('a malformed import record is refused with a clear error and adds nothing', async () => {
  const { record } = await exportedCollection('Malformed source');
  const before = tableCounts();
  for (const [file, message] of [
    ['not a record', /^Import record is not an object\.$/],
    [{ ...record, collection: undefined }, /^Import record has no "collection" object\.$/],
    [
      { ...record, collection: { name: 'M' }, notes: [{ id: '1', content: 'x' }] },
      /"notes" must be a list/,
    ],
    [
      { ...record, collection: { name: 'M' }, positionedNotes: [{ positional_id: 1 }] },
      /"positionedNotes" must be a list/,
    ],
  ]) {
    assert.match((await data('importCollection', file)).rejected, message);
  }
  assert.deepEqual(tableCounts(), before);
});

test('an import failing part-way leaves nothing behind', async () => {
  const { record } = await exportedCollection('Fails later');
  const before = tableCounts();
  // A trigger stands in for a failure after the collection and its notes are in.
  app.sql(
    `CREATE TRIGGER refuse_import BEFORE INSERT ON positionals WHEN NEW.name = 'Two'
     BEGIN SELECT RAISE(ABORT, 'refused by test trigger'); END`,
  );
  try {
    const outcome = await data('importCollection', {
      ...record,
      collection: { ...record.collection, name: 'Half' },
    });
    assert.match(outcome.rejected, /refused by test trigger/);
  } finally {
    app.sql('DROP TRIGGER refuse_import');
  }
  assert.deepEqual(tableCounts(), before);
  assert.deepEqual(app.sql(`SELECT id FROM collections WHERE name = 'Half'`), []);
});

test('SQL through the bridge reaches no file but notes.db: ATTACH and VACUUM INTO are refused', async () => {
  const outside = join(app.home, 'outside');
  mkdirSync(outside);
  const refused =
    'error returned from database: not authorized: ATTACH and VACUUM INTO cannot open or write other database files';
  for (const [cmd, query] of [
    ['execute', `ATTACH DATABASE '${join(outside, 'other.db')}' AS other`],
    ['select', `attach '${join(outside, 'other.db')}' as other`],
    ['execute', `VACUUM INTO '${join(outside, 'copy.db')}'`],
    ['select', `SELECT 1; vacuum into '${join(outside, 'copy.db')}'`],
  ]) {
    const outcome = await app.invoke(`plugin:sql|${cmd}`, {
      db: 'sqlite:notes.db',
      query,
      values: [],
    });
    assert.deepEqual(outcome, { rejected: refused }, query);
  }
  assert.deepEqual(readdirSync(outside), []);
  assert.deepEqual(
    app.sql('PRAGMA database_list').map((row) => row.name),
    ['main'],
  );
});

test('a batch is stored whole or not at all, and its statements use the ids earlier ones made', async () => {
  const before = tableCounts();
  const note = (content, collection) => ({
    query: 'INSERT INTO notes (content, collection_id) VALUES ($1, $2)',
    values: [content, collection],
  });
  const failed = await app.invoke('plugin:sql|batch', {
    db: 'sqlite:notes.db',
    statements: [
      { query: 'INSERT INTO collections (name) VALUES ($1)', values: ['Batched'] },
      note('kept only with the rest', { insertIdOf: 0 }),
      note('no such collection', 999999),
    ],
  });
  assert.deepEqual(failed, {
    rejected: 'error returned from database: FOREIGN KEY constraint failed',
  });
  assert.deepEqual(tableCounts(), before);

  const stored = await app.invoke('plugin:sql|batch', {
    db: 'sqlite:notes.db',
    statements: [
      { query: 'INSERT INTO collections (name) VALUES ($1)', values: ['Batched'] },
      note('first', { insertIdOf: 0 }),
      note('second', { insertIdOf: 0 }),
    ],
  });
  const [collection] = app.sql("SELECT id FROM collections WHERE name = 'Batched'");
  const notes = app.sql(
    `SELECT id, content FROM notes WHERE collection_id = ${collection.id} ORDER BY id`,
  );
  assert.deepEqual(
    notes.map((row) => row.content),
    ['first', 'second'],
  );
  assert.deepEqual(stored, {
    ok: [
      [1, collection.id],
      [1, notes[0].id],
      [1, notes[1].id],
    ],
  });
});

test('a note copied into a positional that lost a note elsewhere lands last, at a position of its own', async () => {
  const id = await newCollection('Gaps');
  const notes = [];
  for (const content of ['n1', 'n2', 'n3', 'n4', 'n5']) notes.push(await newNote(id, content));
  const [n1, n2, n3, n4, n5] = notes;
  const p = await newPositional(id, 'With a gap');
  for (const note of [n1, n2, n3]) await ok('appendNoteToPositional', p, note);
  // Deleted from a date view: its placement goes, the others keep 1 and 2.
  await ok('deleteNote', n1);
  // Two copies sent at once (reaching the page in either order) do not tie either.
  await Promise.all([ok('appendNoteToPositional', p, n4), ok('appendNoteToPositional', p, n5)]);
  const placed = app.sql(
    `SELECT note_id, position FROM positioned_notes WHERE positional_id = ${p} ORDER BY position`,
  );
  assert.deepEqual(placed.slice(0, 2), [
    { note_id: n2, position: 1 },
    { note_id: n3, position: 2 },
  ]);
  assert.deepEqual(
    placed.slice(2).map((row) => row.position),
    [3, 4],
  );
  assert.deepEqual(
    placed
      .slice(2)
      .map((row) => row.note_id)
      .sort((a, b) => a - b),
    [n4, n5],
  );
});

test('storePositions stores a renumbering of every moved note at once', async () => {
  const id = await newCollection('Renumbered');
  const notes = [];
  for (const content of ['a', 'b', 'c', 'd']) notes.push(await newNote(id, content));
  const p = await newPositional(id, 'Order');
  for (const note of notes) await ok('appendNoteToPositional', p, note);
  // "a" dragged from the top to the bottom; "b" to "d" move up one each.
  const moved = [...notes.slice(1), notes[0]].map((noteId, position) => ({
    noteId,
    position,
    indents: position % 2,
  }));
  assert.equal((await ok('storePositions', p, moved)).rowsAffected, 4);
  assert.deepEqual(
    app.sql(`SELECT content, position, indents FROM positioned_notes JOIN notes ON notes.id = note_id
             WHERE positional_id = ${p} ORDER BY position`),
    [
      { content: 'b', position: 0, indents: 0 },
      { content: 'c', position: 1, indents: 1 },
      { content: 'd', position: 2, indents: 0 },
      { content: 'a', position: 3, indents: 1 },
    ],
  );
});

test('an import stores positions 0, 1, 2, … in each positional, even from a file with ties', async () => {
  const { record } = await exportedCollection('Tied source');
  const file = JSON.parse(JSON.stringify(record));
  file.collection.name = 'Tied';
  for (const placement of file.positionedNotes) placement.position = 7;
  const imported = await ok('importCollection', file);
  const positions = app.sql(
    `SELECT p.name, pn.position FROM positioned_notes pn JOIN positionals p ON p.id = pn.positional_id
     WHERE p.collection_id = ${imported.id} ORDER BY p.name, pn.position`,
  );
  assert.deepEqual(positions, [
    { name: 'One', position: 0 },
    { name: 'One', position: 1 },
    { name: 'Two', position: 0 },
  ]);
});

test('an import with a negative position or depth is refused, naming the entry, and adds nothing', async () => {
  const { record } = await exportedCollection('Negative source');
  const before = tableCounts();
  const placed = record.positionedNotes[1];
  for (const key of ['position', 'indents']) {
    const file = JSON.parse(JSON.stringify(record));
    file.collection.name = `Negative ${key}`;
    file.positionedNotes[1][key] = -2;
    assert.equal(
      (await data('importCollection', file)).rejected,
      `Import record member "positionedNotes" entry 2 (note ${placed.note_id} in positional ${placed.positional_id}) has a negative "${key}".`,
    );
  }
  assert.deepEqual(tableCounts(), before);
});
