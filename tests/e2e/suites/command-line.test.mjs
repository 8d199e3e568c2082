// The command line: --help and --version, what is refused, and a collection file named to
// import, both when it starts the program and when the program already runs on the data folder.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { binary } from '../harness/vellix-app.mjs';
import { click, eventually, launch, shutDown, textOf, waitForText } from './frame-support.mjs';

const IMPORT = '[role="dialog"][aria-label="Import"]';
const FILE_NAME = `${IMPORT} .fileName`;
const COLLECTION_INPUT = `${IMPORT} #importCollectionName`;

const folder = mkdtempSync(join(tmpdir(), 'vellix-command-line-'));
after(() => rmSync(folder, { recursive: true, force: true }));

/** Writes a collection file of this version holding `notes` (texts) into the test folder. */
function collectionFile(name, collection, notes) {
  const path = join(folder, name);
  const record = {
    version: '0.1.0',
    collection: { id: 5, name: collection },
    notes: notes.map((content, i) => ({ id: i + 1, content })),
    positionals: [],
    positionedNotes: [],
  };
  writeFileSync(path, JSON.stringify(record));
  return path;
}

/** Runs the executable itself with `args`; gives its exit status and output. */
function run(args, env = {}) {
  const child = spawn(binary, args, {
    cwd: folder,
    env: { ...process.env, ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let stdout = '';
  let stderr = '';
  child.stdout.on('data', (chunk) => (stdout += chunk));
  child.stderr.on('data', (chunk) => (stderr += chunk));
  // A start that opens a window of its own would run on: it is ended after a while.
  const timer = setTimeout(() => child.kill('SIGKILL'), 20000);
  return new Promise((resolve) =>
    child.once('exit', (code, signal) => {
      clearTimeout(timer);
      resolve({ code, signal, stdout, stderr });
    }),
  );
}

test('--help and --version answer on stdout; other command lines get the usage on stderr and 2', async () => {
  const usage = /^Usage: vellix \[FILE\]\n/;
  const help = await run(['--help']);
  assert.deepEqual({ code: help.code, stderr: help.stderr }, { code: 0, stderr: '' });
  assert.match(help.stdout, usage);
  assert.deepEqual(await run(['--version']), {
    code: 0,
    signal: null,
    stdout: 'Vellix 0.1.0\n',
    stderr: '',
  });
  for (const [args, problem] of [
    [['--bogus'], 'unknown option: --bogus'],
    [['--display=:0'], 'unknown option: --display=:0'],
    [['a.vellix', 'b.vellix'], 'only one file can be given'],
    [[''], 'the file name is empty'],
  ]) {
    const refused = await run(args);
    assert.equal(refused.code, 2, `${JSON.stringify(args)}: ${refused.stderr}`);
    assert.equal(refused.stdout, '');
    assert.match(refused.stderr, new RegExp(`^vellix: ${problem}\n`));
    assert.match(refused.stderr.slice(refused.stderr.indexOf('\n') + 1), usage);
  }
});

let app;
before(async () => {
  const started = collectionFile('road trip ✓.vellix', 'Road Trip', ['pack the tent', 'fuel up']);
  app = await launch({ args: [started] });
});
after(() => shutDown(app));

test('a file named at start opens the Import dialog with it chosen, and it imports', async () => {
  await waitForText(app, FILE_NAME, 'road trip ✓.vellix');
  await eventually(
    () => app.browser.$(COLLECTION_INPUT).getValue(),
    (name) => name === 'Road Trip',
    'the collection name was not read from the file',
  );
  assert.equal(app.sql("SELECT count(*) AS n FROM collections WHERE name = 'Road Trip'")[0].n, 0);
  await click(app, `${IMPORT} .importButton`);
  await eventually(
    () =>
      app.sql(
        "SELECT n.content FROM notes n JOIN collections c ON c.id = n.collection_id WHERE c.name = 'Road Trip' ORDER BY n.content",
      ),
    (rows) => rows.length === 2,
    'the notes were not imported',
  );
  assert.equal(await textOf(app, IMPORT), null, 'the dialog closed');
});

test('a later start hands its file to the running window and exits 0', async () => {
  const later = collectionFile('later.vellix', 'Later', ['one']);
  const env = { XDG_DATA_HOME: app.dataHome, XDG_CACHE_HOME: app.cacheHome };
  // Relative to the later start's own folder, which the running program does not share.
  const handed = await run(['later.vellix'], env);
  assert.deepEqual(
    { code: handed.code, signal: handed.signal, stderr: handed.stderr },
    { code: 0, signal: null, stderr: '' },
  );
  await waitForText(app, FILE_NAME, 'later.vellix');
  await eventually(
    () => app.browser.$(COLLECTION_INPUT).getValue(),
    (name) => name === 'Later',
    'the handed file was not read',
  );
  assert.ok(later.endsWith('later.vellix'));

  // A file that is not there: the dialog's own error, and the program runs on.
  const missing = await run([join(folder, 'nowhere', 'gone.vellix')], env);
  assert.equal(missing.code, 0, missing.stderr);
  await waitForText(app, FILE_NAME, 'gone.vellix');
  await waitForText(app, `${IMPORT} .fileError`, 'This file could not be read as text.');
  assert.deepEqual(await app.core('App', { cmd: 'getAppVersion' }), {
    ok: '0.1.0',
  });
});
