// The stored files as other programs see them: notes.db through the sqlite3 client and Python,
// .settings.dat through Python's json module, both written by the running program.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { VellixApp } from '../harness/vellix-app.mjs';

let app;
before(async () => {
  app = await VellixApp.launch();
});
after(async () => app?.close({ remove: true }));

test('the page loads notes.db through the bridge and reads the seed collection back', async () => {
  const result = await app.browser.executeAsync(async (done) => {
    const invoke = window.__VELLIX__.invoke;
    const db = await invoke('plugin:sql|load', { db: 'sqlite:notes.db' });
    const rows = await invoke('plugin:sql|select', {
      db,
      query: 'SELECT * FROM collections WHERE id = $1',
      values: [1],
    });
    const count = await invoke('plugin:sql|select', {
      db,
      query: 'SELECT COUNT(*) FROM collections',
      values: [],
    });
    done({ db, rows, count });
  });
  assert.equal(result.db, 'sqlite:notes.db');
  assert.equal(result.rows.length, 1);
  const [seed] = result.rows;
  assert.equal(seed.id, 1);
  assert.equal(seed.name, 'Vellix');
  assert.equal(seed.favorite, 0);
  assert.equal(seed.last_open, null);
  assert.match(seed.created_at, /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
  assert.deepEqual(result.count, [{ 'COUNT(*)': 1 }]);
});

test('the sqlite3 client sees a WAL database with the schema and a bookkeeping row per migration', () => {
  const db = join(app.appDir, 'notes.db');
  const mode = execFileSync('sqlite3', [db, 'PRAGMA journal_mode;'], { encoding: 'utf8' }).trim();
  assert.equal(mode, 'wal');
  const tables = app
    .sql("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")
    .map((r) => r.name);
  for (const t of ['collections', 'notes', 'positionals', 'positioned_notes'])
    assert.ok(tables.includes(t), t);
  const bookkeeping = tables.find(
    (t) =>
      !['collections', 'notes', 'positionals', 'positioned_notes', 'sqlite_sequence'].includes(t),
  );
  assert.ok(bookkeeping, 'a migration bookkeeping table exists');
  const rows = app.sql(
    `SELECT version, description, success, length(checksum) AS checksum_bytes, execution_time FROM "${bookkeeping}" ORDER BY version`,
  );
  assert.deepEqual(
    rows.map((r) => [r.version, r.description]),
    [
      [1, 'Initial DB implementation.'],
      [2, 'Indexes for lookups by note and by collection.'],
      [3, "Indexes for reading a view's notes a page at a time."],
      [4, "Full-text search index of the notes' visible text."],
    ],
  );
  for (const row of rows) {
    assert.equal(row.success, 1);
    assert.equal(row.checksum_bytes, 48);
    assert.ok(row.execution_time >= 0);
  }
  const indexes = app
    .sql("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%'")
    .map((r) => r.name);
  assert.equal(indexes.length, 6, `the lookup and view order indexes: ${indexes}`);
});

test('settings saved by the page are a compact JSON object Python can read', async () => {
  await app.browser.executeAsync(async (done) => {
    const invoke = window.__VELLIX__.invoke;
    await invoke('plugin:store|set', { path: '.settings.dat', key: 'page-width', value: 900 });
    await invoke('plugin:store|save', { path: '.settings.dat' });
    done();
  });
  const parsed = JSON.parse(
    execFileSync(
      'python3',
      [
        '-c',
        'import json,sys; print(json.dumps(json.load(open(sys.argv[1]))))',
        app.settingsPath(),
      ],
      {
        encoding: 'utf8',
      },
    ),
  );
  assert.equal(parsed['page-width'], 900);
  const raw = execFileSync('cat', [app.settingsPath()], { encoding: 'utf8' });
  assert.ok(raw.includes('"page-width":900'));
  assert.ok(!/\s/.test(raw), 'no white space in the settings file');
});

test('a value set but not saved is still stored when the window closes', async () => {
  await app.browser.executeAsync(async (done) => {
    await window.__VELLIX__.invoke('plugin:store|set', {
      path: '.settings.dat',
      key: 'color-mode',
      value: false,
    });
    done();
  });
  app.core('Window', { cmd: 'manage', data: { cmd: { type: 'close' } } }).catch(() => {});
  assert.equal(await app.exitStatus(), 0);
  assert.equal(app.settings()['color-mode'], false);
});
